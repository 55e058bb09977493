// Caching the host activity's references at load, and the one-time attach of
// native threads to the VM.
#include "android/JniRefs.h"
#include "engine/Log.h"

namespace {
const char* const kHostClass = "com/lyt/game/BubbleActivity";
const char* const kHostMethod = "onNativeEvent";
const char* const kHostSignature = "(ILjava/lang/String;)V";

// Detaches the thread this native code attached, when that thread ends: a thread
// that leaves attached keeps the VM from shutting down.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    ~ThreadAttachment() {
        if (vm && env) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// The attach call takes JNIEnv** in the NDK's jni.h and void** in the desktop
// JDK's: the member's own type picks the cast, whichever header is in use.
template <typename Env>
jint attachThread(JavaVM* vm, JNIEnv** env, jint (JavaVM::*)(Env**, void*)) {
    return vm->AttachCurrentThread(reinterpret_cast<Env**>(env), nullptr);
}
}  // namespace

bool cacheJniRefs(JavaVM* vm, JniRefs& refs) {
    refs = JniRefs();
    refs.vm = vm;
    JNIEnv* env = envForThisThread(vm);
    if (!env) {
        engine::log("jni: no environment on the loading thread; native events stay here");
        return false;
    }
    jclass local = env->FindClass(kHostClass);
    if (!local) {
        env->ExceptionClear();
        engine::log("jni: class %s not found; native events stay here", kHostClass);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(local, kHostMethod, kHostSignature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(local);
        engine::log("jni: %s.%s%s not found; native events stay here", kHostClass, kHostMethod, kHostSignature);
        return false;
    }
    refs.hostClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!refs.hostClass) {
        env->ExceptionClear();
        return false;
    }
    refs.onNativeEvent = method;
    return true;
}

JNIEnv* envForThisThread(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) return nullptr;
    jint attached = attachThread(vm, &env, &JavaVM::AttachCurrentThread);
    if (attached != JNI_OK || !env) {
        engine::log("jni: cannot attach this thread to the VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    t_attachment.env = env;
    return t_attachment.env;
}
