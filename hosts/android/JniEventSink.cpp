// onNativeEvent(int, String) on com.lyt.game.BubbleActivity through the class
// and method cached at load: no lookup by name here, which on a thread attached
// from native code would not find the activity's class.
#include "android/JniEventSink.h"

bool JniEventSink::onNativeEvent(int code, const std::string& text) {
    if (!m_tRefs.hostClass || !m_tRefs.onNativeEvent) return false;
    JNIEnv* env = envForThisThread(m_tRefs.vm);
    if (!env) return false;
    jstring jtext = env->NewStringUTF(text.c_str());
    if (!jtext) {
        // Out of memory in the VM: nothing can be delivered this time.
        env->ExceptionClear();
        return false;
    }
    env->CallStaticVoidMethod(m_tRefs.hostClass, m_tRefs.onNativeEvent, static_cast<jint>(code), jtext);
    // Fire and forget: whatever the host threw stays on its side.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(jtext);
    return true;
}
