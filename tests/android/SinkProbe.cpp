// Test library: sends the game's native events from a thread that native code
// starts and the VM does not know, as the events travel on Android when the
// sender is not a Java thread.
#include <jni.h>
#include <string>
#include <thread>
#include "NativeEventSink.h"

extern "C" JNIEXPORT jboolean JNICALL Java_com_lyt_game_SinkProbe_sendTwiceFromNativeThread(JNIEnv* env, jclass,
                                                                                            jint code, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string message = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    bool delivered = false;
    // Twice on one thread: the second call must reuse the first one's attachment.
    std::thread sender([&] {
        NativeEventSink* sink = getNativeEventSink();
        delivered = sink && sink->onNativeEvent(code, message) && sink->onNativeEvent(code, message);
    });
    sender.join();
    return delivered ? JNI_TRUE : JNI_FALSE;
}
