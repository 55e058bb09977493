// Base classes of everything a node can run over time: Action (tag, target,
// step/update), FiniteTimeAction (a known duration) and Speed (time stretch).
#pragma once
#include "Ref.h"

namespace engine {

class Node;
class ActionInterval;

constexpr int kActionTagInvalid = -1;

// Time arithmetic tolerance: with dt = 1/60 the float sum of 42 frames is not
// exactly 0.7, and an action must not finish one frame late because of that.
constexpr float kActionTimeEpsilon = 1e-4f;

class Action : public Ref {
public:
    ~Action() override;

    virtual bool isDone() const { return true; }
    // Called by the action manager before the first step.
    virtual void startWithTarget(Node* target);
    // Called once the action is done or removed; the target is cleared.
    virtual void stop();
    // dt in seconds since the previous step.
    virtual void step(float dt) {}
    // t: 0 at the start, 1 at the end (easings may go outside [0, 1]).
    virtual void update(float t) {}
    // A new action running backwards, or nullptr when the action has none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return m_pTarget; }
    void setTarget(Node* target) { m_pTarget = target; }
    Node* getOriginalTarget() const { return m_pOriginalTarget; }
    int getTag() const { return m_iTag; }
    void setTag(int tag) { m_iTag = tag; }

protected:
    Action();
    Node* m_pTarget = nullptr;
    Node* m_pOriginalTarget = nullptr;
    int m_iTag = kActionTagInvalid;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_fDuration; }
    void setDuration(float d) { m_fDuration = d; }

protected:
    float m_fDuration = 0.f;
};

// Runs an interval action faster (speed > 1) or slower.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool initWithAction(ActionInterval* action, float speed);
    ~Speed() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    float getSpeed() const { return m_fSpeed; }
    void setSpeed(float speed) { m_fSpeed = speed; }
    ActionInterval* getInnerAction() const { return m_pInner; }

private:
    ActionInterval* m_pInner = nullptr;
    float m_fSpeed = 1.f;
};

}  // namespace engine
