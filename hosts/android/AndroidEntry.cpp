// What loading the game's library on Android does: the VM, the host activity's
// class and its event method are cached, and the game's native events go to the
// activity through them; the Java side's sound players, when there, become the
// engine's sound at launch.
#include <jni.h>
#include "android/AndroidHost.h"
#include "android/JniAudioBackend.h"
#include "android/JniEventSink.h"

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniRefs refs;
    cacheJniRefs(vm, refs);
    // Lives as long as the library: the game may send events until the process ends.
    static JniEventSink s_sink(refs);
    setNativeEventSink(&s_sink);
    if (cacheGameSound(vm)) androidSetAudioBackendMaker(createJniAudioBackend);
    return JNI_VERSION_1_4;
}
