// Native events to the host activity: fire and forget, a log line either way.
#include "StartLayer.h"
#include "NativeEventSink.h"
#include "engine/Log.h"
#include "engine/Scene.h"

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

engine::Scene* StartLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (StartLayer* layer = create()) scene->addChild(layer);
    return scene;
}

StartLayer* StartLayer::create() {
    StartLayer* layer = new StartLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StartLayer::init() { return engine::Layer::init(); }
