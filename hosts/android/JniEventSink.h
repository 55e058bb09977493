// The Android host's native event sink: each event is a call of the host
// activity's static Java method, through the virtual machine the library was
// loaded into.
#pragma once
#include <jni.h>
#include "NativeEventSink.h"

class JniEventSink : public NativeEventSink {
public:
    explicit JniEventSink(JavaVM* vm) : m_pJavaVM(vm) {}
    // False without a VM, without an environment on this thread, or when the
    // class or its method is missing; any Java exception is cleared, so the game
    // goes on as if nothing was sent.
    bool onNativeEvent(int code, const std::string& text) override;

private:
    JavaVM* m_pJavaVM;
};
