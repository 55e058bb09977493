// The Java references the game's library keeps from its load to the end of the
// process: the VM, the host activity's class and its event method. Looked up once
// on the loading thread, because a lookup by name on a thread that native code
// attached finds only the system's classes.
#pragma once
#include <jni.h>

struct JniRefs {
    JavaVM* vm = nullptr;
    jclass hostClass = nullptr;       // a global reference
    jmethodID onNativeEvent = nullptr;
};

// Fills refs from the class "com/lyt/game/BubbleActivity" and its static
// "onNativeEvent" "(ILjava/lang/String;)V"; the VM is kept even when the class or
// the method is missing (then false, a log line, and no pending exception).
bool cacheJniRefs(JavaVM* vm, JniRefs& refs);
// The environment of the calling thread. A thread the VM does not know is
// attached once and stays attached until it ends (it is detached then), so
// every later call on it reuses the same environment. nullptr without a VM.
JNIEnv* envForThisThread(JavaVM* vm);
