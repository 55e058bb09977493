// Level selection: the 5 x 5 grid of the current story's levels.
#pragma once
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class LevelLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static LevelLayer* create();
    bool init() override;
};
