// Native events to the host activity through a static Java method.
#include "StartLayer.h"
#include "engine/Log.h"
#if defined(__ANDROID__)
#include <jni.h>
#endif

bool StartLayer::isFirstIn = true;

namespace {
void* s_pJavaVM = nullptr;
std::function<void(int, const std::string&)> s_fnObserver;
const char* kHostClass = "com/lyt/game/BubbleActivity";
const char* kHostMethod = "onNativeEvent";
const char* kHostSignature = "(ILjava/lang/String;)V";

// Calls the host's static method; false when there is no VM or no such method.
bool callHost(int code, const std::string& text) {
#if defined(__ANDROID__)
    JavaVM* vm = static_cast<JavaVM*>(s_pJavaVM);
    if (!vm) return false;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) return false;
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
    engine::log("jni:Yes, Go On");
    jstring jtext = env->NewStringUTF(text.c_str());
    env->CallStaticVoidMethod(cls, method, static_cast<jint>(code), jtext);
    env->DeleteLocalRef(jtext);
    env->DeleteLocalRef(cls);
    return true;
#else
    (void)code;
    (void)text;
    (void)kHostClass;
    (void)kHostMethod;
    (void)kHostSignature;
    return false;
#endif
}
}  // namespace

void StartLayer::notifyUI(int code, std::string text) {
    if (s_fnObserver) s_fnObserver(code, text);
    if (!callHost(code, text)) engine::log("jni:No This Method");
}

void StartLayer::setJavaVM(void* vm) { s_pJavaVM = vm; }

void StartLayer::setNotifyObserver(std::function<void(int, const std::string&)> observer) {
    s_fnObserver = std::move(observer);
}
