// Easing curves over an inner interval action.
#include "ActionEase.h"
#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Runs an inner interval action on a bent time curve. The wrapper takes over the inner duration
// and keeps the clock; each update passes ease(t) to the inner action's update, whose own step is
// not called. Starting and stopping are forwarded, so the inner action has the same target while
// it runs. The curves return exactly 1 for t >= 1, so the inner action ends on its exact end value
// despite float rounding.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

// Calls the initWithAction of the concrete class, so extra arguments such as a period or rate are
// stored before the object is handed out. A null action makes init fail and the result nullptr.
template <class T, class... Args>
T* makeEase(ActionInterval* action, Args... args) {
    T* e = new T();
    if (e->initWithAction(action, args...)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

// Four parabolas with the same factor, 7.5625 = 2.75 * 2.75. Each is shifted to its own centre and
// raised so that neighbours meet at 1; the low points between hits are 0.75, 0.9375 and 0.984375.
// The tests must stay in ascending order.
float bounceTime(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

// The inner action is retained here and released in the destructor. The other methods use m_pInner
// unchecked, so they need a successful init.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_pInner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() { ENGINE_SAFE_RELEASE(m_pInner); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_pInner->getTarget()) m_pInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_pTarget) m_pInner->update(ease(t));
}

// For curves without parameters; those with a period or rate have their own create.
#define ENGINE_DEFINE_EASE(NAME) \
    NAME* NAME::create(ActionInterval* action) { return makeEase<NAME>(action); }

ENGINE_DEFINE_EASE(EaseSineIn)
ENGINE_DEFINE_EASE(EaseSineOut)
ENGINE_DEFINE_EASE(EaseSineInOut)
ENGINE_DEFINE_EASE(EaseBackIn)
ENGINE_DEFINE_EASE(EaseBackOut)
ENGINE_DEFINE_EASE(EaseBackInOut)
ENGINE_DEFINE_EASE(EaseExponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut)
ENGINE_DEFINE_EASE(EaseBounceOut)
#undef ENGINE_DEFINE_EASE

float EaseSineIn::ease(float t) const { return t >= 1.f ? 1.f : 1.f - std::cos(t * kPi / 2.f); }
float EaseSineOut::ease(float t) const { return t >= 1.f ? 1.f : std::sin(t * kPi / 2.f); }
float EaseSineInOut::ease(float t) const {
    return t >= 1.f ? 1.f : -0.5f * (std::cos(kPi * t) - 1.f);
}

float EaseBackIn::ease(float t) const {
    const float o = kBackOvershoot;
    return t >= 1.f ? 1.f : t * t * ((o + 1.f) * t - o);
}
// EaseBackIn mirrored: it passes the end and comes back, for example 1.088 at t = 0.5.
float EaseBackOut::ease(float t) const {
    const float o = kBackOvershoot;
    if (t >= 1.f) return 1.f;
    t -= 1.f;
    return t * t * ((o + 1.f) * t + o) + 1.f;
}
float EaseBackInOut::ease(float t) const {
    const float o = kBackOvershoot * 1.525f;
    if (t >= 1.f) return 1.f;
    t *= 2.f;
    if (t < 1.f) return (t * t * ((o + 1.f) * t - o)) / 2.f;
    t -= 2.f;
    return (t * t * ((o + 1.f) * t + o)) / 2.f + 1.f;
}

// The bare power would give 2^-10, about 0.001, at t = 0, so the start is set explicitly.
float EaseExponentialIn::ease(float t) const {
    if (t <= 0.f) return 0.f;
    return t >= 1.f ? 1.f : std::pow(2.f, 10.f * (t - 1.f));
}
float EaseExponentialOut::ease(float t) const {
    return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
}
float EaseBounceOut::ease(float t) const { return t >= 1.f ? 1.f : bounceTime(t); }

// A period of 0 or less is replaced, since the curves divide by it.
bool EaseElastic::initWithAction(ActionInterval* action, float period) {
    m_fPeriod = period > 0.f ? period : 0.3f;
    return ActionEase::initWithAction(action);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticOut>(action, period);
}
float EaseElasticOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    float s = m_fPeriod / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * kPi * 2.f / m_fPeriod) + 1.f;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticIn>(action, period);
}
float EaseElasticIn::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    float s = m_fPeriod / 4.f;
    t -= 1.f;
    return -std::pow(2.f, 10.f * t) * std::sin((t - s) * kPi * 2.f / m_fPeriod);
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    m_fRate = rate;
    return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return makeEase<EaseIn>(action, rate);
}
// Negative t, possible under another easing, is raised to 0 because pow of a negative base with a
// fractional exponent is NaN. Rate 2 maps 0.5 to 0.25.
float EaseIn::ease(float t) const { return t >= 1.f ? 1.f : std::pow(std::max(t, 0.f), m_fRate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return makeEase<EaseOut>(action, rate);
}
// Uses the inverse exponent: rate 2 maps 0.25 to 0.5. Rate 0 would divide by zero, so it stays
// linear.
float EaseOut::ease(float t) const {
    if (t >= 1.f) return 1.f;
    return m_fRate == 0.f ? t : std::pow(std::max(t, 0.f), 1.f / m_fRate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return makeEase<EaseInOut>(action, rate);
}
// The halves meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    if (t >= 1.f) return 1.f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(std::max(t, 0.f), m_fRate);
    return 1.f - 0.5f * std::pow(2.f - t, m_fRate);
}

}  // namespace engine
