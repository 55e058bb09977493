// Story selection: the paging view of the six stories. For now an empty layer.
#include "RoomLayer.h"
#include "engine/Scene.h"

engine::Scene* RoomLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (RoomLayer* layer = create()) scene->addChild(layer);
    return scene;
}

RoomLayer* RoomLayer::create() {
    RoomLayer* layer = new RoomLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RoomLayer::init() { return engine::Layer::init(); }
