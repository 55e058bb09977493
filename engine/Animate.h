// The action that plays an Animation on a sprite: frame i is shown during
// [i * delay, (i + 1) * delay) of each loop; the duration is frames x delay x loops.
#pragma once
#include "ActionInterval.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    Animate() = default;
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return m_pAnimation; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:

    Animation* m_pAnimation = nullptr;     // retained
    SpriteFrame* m_pOriginFrame = nullptr;  // retained while running, for restoreOriginalFrame
    int m_iLastFrame = -1;
};

}  // namespace engine
