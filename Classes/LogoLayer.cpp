// The logo scene: the logo over a white background while the sprite sheets and the user data load, then the title screen. For now an empty layer.
#include "LogoLayer.h"
#include "engine/Scene.h"

engine::Scene* LogoLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LogoLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LogoLayer* LogoLayer::create() {
    LogoLayer* layer = new LogoLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LogoLayer::init() { return engine::Layer::init(); }
