// The animated sky behind story and level selection: the turning celestial body,
// a cloud drifting right to left, and a meteor every 3 s.
#pragma once
#include "engine/Node.h"

class SkyBackground : public engine::Node {
public:
    // Meteors are added to this node at z 0 with `meteorTag`; each flies one
    // Bezier path and is removed when it lands off the left edge.
    static SkyBackground* create(int meteorTag);
    bool initWithMeteorTag(int meteorTag);

    void actionMeteor(float dt);
    void actionFinished(engine::Node* node);

    static constexpr float kMeteorInterval = 3.f;
    static constexpr int kCelestialTag = 1003;
    static constexpr int kCloudTag = 1004;

protected:
    SkyBackground() = default;
    int m_iMeteorTag = 0;
};
