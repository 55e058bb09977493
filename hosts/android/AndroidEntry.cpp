// What loading the game's library on Android does: the game's native events
// get their way to the host activity through the virtual machine the library
// was loaded into.
#include <jni.h>
#include "android/JniEventSink.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Lives as long as the library: the game may send events until the process ends.
    static JniEventSink s_sink(vm);
    setNativeEventSink(&s_sink);
    return JNI_VERSION_1_4;
}
