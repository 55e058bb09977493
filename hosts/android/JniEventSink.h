// The Android host's native event sink: each event is a call of the host
// activity's static Java method, through the references cached at load.
#pragma once
#include <jni.h>
#include "NativeEventSink.h"
#include "android/JniRefs.h"

class JniEventSink : public NativeEventSink {
public:
    explicit JniEventSink(const JniRefs& refs) : m_tRefs(refs) {}
    // False without a VM or environment, or when the class or its method was
    // missing at load; any Java exception is cleared, so the game goes on as if
    // nothing was sent.
    bool onNativeEvent(int code, const std::string& text) override;

private:
    JniRefs m_tRefs;
};
