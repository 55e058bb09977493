// Native events to the host activity: fire and forget, a log line either way.
#include "StartLayer.h"
#include "NativeEventSink.h"
#include "engine/Log.h"

bool StartLayer::isFirstIn = true;

namespace {
std::function<void(int, const std::string&)> s_fnObserver;
}

void StartLayer::notifyUI(int code, std::string text) {
    if (s_fnObserver) s_fnObserver(code, text);
    NativeEventSink* sink = getNativeEventSink();
    if (sink && sink->onNativeEvent(code, text))
        engine::log("jni:Yes, Go On");
    else
        engine::log("jni:No This Method");
}

void StartLayer::setNotifyObserver(std::function<void(int, const std::string&)> observer) {
    s_fnObserver = std::move(observer);
}
