// The title screen's class, which also carries the native event bridge to the
// host activity. For now the title screen itself is an empty layer.
#pragma once
#include <functional>
#include <string>
#include "engine/Layer.h"

namespace engine {
class Scene;
}

class StartLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static StartLayer* create();
    bool init() override;

    // Tells the host which screen shows or that play paused/resumed, through the
    // installed native event sink. Without one the host has no such method.
    static void notifyUI(int code, std::string text);

    // Test seam: sees every event before it goes to the host; empty = none.
    static void setNotifyObserver(std::function<void(int, const std::string&)> observer);

    static bool isFirstIn;
};
