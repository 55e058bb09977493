// The one installed native event sink.
#include "NativeEventSink.h"

namespace {
// Holds the host's sink pointer and a said-once flag; installing a sink or resetting clears the
// flag, so the notice can be taken again.
NativeEventSink* s_pSink = nullptr;
bool s_bNoSinkSaid = false;
}  // namespace

void setNativeEventSink(NativeEventSink* sink) {
    s_pSink = sink;
    s_bNoSinkSaid = false;
}
NativeEventSink* getNativeEventSink() { return s_pSink; }

bool takeNoSinkNotice() {
    if (s_bNoSinkSaid) return false;
    s_bNoSinkSaid = true;
    return true;
}

void resetNativeEventNotice() { s_bNoSinkSaid = false; }
