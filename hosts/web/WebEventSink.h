// The game's events for its host, handed to the page (web_runtime.js keeps them
// in order and dispatches "bubble-ark-event" on the window).
#pragma once
#include "NativeEventSink.h"

class WebEventSink : public NativeEventSink {
public:
    bool onNativeEvent(int code, const std::string& text) override;
};
