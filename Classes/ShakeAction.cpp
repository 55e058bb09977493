// Random jitter around the start position, scaled by the action's progress.
#include "ShakeAction.h"
#include "engine/Node.h"
#include "engine/Random.h"

using namespace engine;

// Each update puts the target at its recorded start position plus a newly drawn offset, so offsets
// never add up. startWithTarget has to run before update or stop, because both work from the
// position it records.
ShakeAction* ShakeAction::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

ShakeAction* ShakeAction::createWithStrength(float duration, float strengthX, float strengthY) {
    ShakeAction* action = new ShakeAction();
    // On success the pool takes over the creation reference, so a caller that keeps the action
    // must retain it.
    if (action->initWithDuration(duration, strengthX, strengthY)) {
        action->autorelease();
        return action;
    }
    action->release();
    return nullptr;
}

bool ShakeAction::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_fStrengthX = strengthX;
    m_fStrengthY = strengthY;
    return true;
}

void ShakeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fInitialX = target->getPositionX();
    m_fInitialY = target->getPositionY();
}

void ShakeAction::update(float t) {
    // rand() × 2^-31 lies in [0, 1), so each offset stays within ±strength × t.
    const float r1 = (float)engine::rand() * 4.656612873077393e-10f;
    const float r2 = (float)engine::rand() * 4.656612873077393e-10f;
    // 2 × r1 - 1 turns [0, 1) into [-1, 1): r1 = 0.75, t = 0.5 and strength 10 give 2.5.
    const float dx = t * (2.f * r1 - 1.f) * m_fStrengthX;
    const float dy = t * (2.f * r2 - 1.f) * m_fStrengthY;
    if (getTarget()) getTarget()->setPosition(m_fInitialX + dx, m_fInitialY + dy);
}

void ShakeAction::stop() {
    // The last update can leave the node off its place, so this line is what brings it back.
    if (getTarget()) getTarget()->setPosition(m_fInitialX, m_fInitialY);
    ActionInterval::stop();
}
