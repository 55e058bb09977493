// The one installed native event sink.
#include "NativeEventSink.h"

namespace {
NativeEventSink* s_pSink = nullptr;
}

void setNativeEventSink(NativeEventSink* sink) { s_pSink = sink; }
NativeEventSink* getNativeEventSink() { return s_pSink; }
