// An interval action that jitters its node around where it stood when the
// action started; the jitter grows from nothing to full strength and the node
// ends exactly where it began (the bomb prop shakes the background with it).
#pragma once
#include "engine/ActionInterval.h"

class ShakeAction : public engine::ActionInterval {
public:
    static ShakeAction* create(float duration, float strength);
    static ShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    float m_fInitialX = 0.f;
    float m_fInitialY = 0.f;
    float m_fStrengthX = 0.f;
    float m_fStrengthY = 0.f;
};
