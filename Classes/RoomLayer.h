// Story selection: the paging view of the six stories.
#pragma once
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class RoomLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static RoomLayer* create();
    bool init() override;
};
