// Level selection: the 5 x 5 grid of the current story's levels. For now an empty layer.
#include "LevelLayer.h"
#include "engine/Scene.h"

engine::Scene* LevelLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LevelLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LevelLayer* LevelLayer::create() {
    LevelLayer* layer = new LevelLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LevelLayer::init() { return engine::Layer::init(); }
