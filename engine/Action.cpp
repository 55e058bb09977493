// Base action plumbing and the Speed wrapper.
#include "Action.h"
#include "ActionInterval.h"
#include "Node.h"

namespace engine {

Action::Action() = default;
Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    m_pOriginalTarget = m_pTarget = target;
}

// Leaves m_pOriginalTarget set, so the node is still known after the action has stopped.
void Action::stop() { m_pTarget = nullptr; }

Speed* Speed::create(ActionInterval* action, float speed) {
    Speed* s = new Speed();
    if (s->initWithAction(action, speed)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    // Keeps the inner action alive as long as the wrapper; the destructor releases it.
    action->retain();
    m_pInner = action;
    m_fSpeed = speed;
    return true;
}

Speed::~Speed() { ENGINE_SAFE_RELEASE(m_pInner); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void Speed::stop() {
    // The inner action may have no target, as before the start, and is then not stopped again.
    if (m_pInner->getTarget()) m_pInner->stop();
    Action::stop();
}

// Scales time, not the action: at speed 2 a step of 0.016 s advances the inner action by 0.032 s.
void Speed::step(float dt) { m_pInner->step(dt * m_fSpeed); }

bool Speed::isDone() const { return m_pInner->isDone(); }

}  // namespace engine
