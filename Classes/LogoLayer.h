// The logo scene: the logo over a white background while the sprite sheets and the user data load, then the title screen.
#pragma once
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class LogoLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static LogoLayer* create();
    bool init() override;
};
