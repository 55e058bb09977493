// onNativeEvent(int, String) on com.lyt.game.BubbleActivity, looked up on every
// call: the activity may be gone and back between two events.
#include "android/JniEventSink.h"

namespace {
const char* const kHostClass = "com/lyt/game/BubbleActivity";
const char* const kHostMethod = "onNativeEvent";
const char* const kHostSignature = "(ILjava/lang/String;)V";

// The engine's thread is attached to the VM by the host; no attaching here.
JNIEnv* currentEnv(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return nullptr;
    return env;
}
}  // namespace

bool JniEventSink::onNativeEvent(int code, const std::string& text) {
    JNIEnv* env = currentEnv(m_pJavaVM);
    if (!env) return false;
    jclass cls = env->FindClass(kHostClass);
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, kHostMethod, kHostSignature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    jstring jtext = env->NewStringUTF(text.c_str());
    if (!jtext) {
        // Out of memory in the VM: nothing can be delivered this time.
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return false;
    }
    env->CallStaticVoidMethod(cls, method, static_cast<jint>(code), jtext);
    // Fire and forget: whatever the host threw stays on its side.
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(jtext);
    env->DeleteLocalRef(cls);
    return true;
}
