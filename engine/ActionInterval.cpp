// Interval actions that change one property of the target over time.
#include "ActionInterval.h"
#include <algorithm>
#include <cmath>
#include "Node.h"

namespace engine {

namespace {
// Changes one property of a node over a fixed time. create stores the wanted change,
// startWithTarget captures the node's current value, and update computes start + change * t and
// writes it to the node. Elapsed time is kept in the base class, whose step turns it into t, while
// combinators and easings may call update directly. Since values are computed from the captured
// start and not added up per frame, rounding does not build up, but changes made to that property
// elsewhere during the run are overwritten.
template <class T, class... Args>
T* makeInterval(Args&&... args) {
    T* a = new T();
    if (a->initWithDuration(static_cast<Args&&>(args)...)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

// The clamp is needed for easings that overshoot: 200 to 255 at t = 1.1 gives 260.5, which does
// not fit a byte. Fractions are cut off, so halfway from 0 to 255 is 127.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    float v = (float)from + ((float)to - (float)from) * t;
    return (uint8_t)std::clamp(v, 0.f, 255.f);
}
}  // namespace

// ---- ActionInterval ------------------------------------------------------

bool ActionInterval::initWithDuration(float d) {
    // A negative duration becomes 0, which makes the action finish in its first step.
    m_fDuration = std::max(0.f, d);
    m_fElapsed = 0.f;
    return true;
}

// The same tolerance test as in step, so the step that sends t = 1 is also the one after which the
// action is done.
bool ActionInterval::isDone() const { return m_fElapsed + kActionTimeEpsilon >= m_fDuration; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_fElapsed = 0.f;
}

void ActionInterval::step(float dt) {
    m_fElapsed += dt;
    // Stays 1 for a zero duration, which avoids the division, and for the last step, so the end
    // value is hit exactly even if the frame ran past it. With duration 1, an elapsed 0.75 gives t
    // = 0.75.
    float t = 1.f;
    if (m_fDuration > 0.f && m_fElapsed + kActionTimeEpsilon < m_fDuration)
        t = std::max(0.f, m_fElapsed / m_fDuration);
    update(t);
}

// ---- moves ---------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return makeInterval<MoveBy>(duration, delta);
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    m_obDelta = delta;
    return ActionInterval::initWithDuration(duration);
}

// The position is read at start and not at creation, so a move inside a sequence begins where the
// previous one ended.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_obStart = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_pTarget) m_pTarget->setPosition(m_obStart + m_obDelta * t);
}

Action* MoveBy::reverse() const { return MoveBy::create(m_fDuration, -m_obDelta); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return makeInterval<MoveTo>(duration, position);
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    m_obEnd = position;
    return ActionInterval::initWithDuration(duration);
}

// The base start must run first because it fills m_obStart. From x = 10 to x = 30 the delta
// becomes 20, and MoveBy::update does the rest. A restart works out a new delta.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_obDelta = m_obEnd - m_obStart;
}

// ---- scales --------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float s) { return makeInterval<ScaleTo>(duration, s, s); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return makeInterval<ScaleTo>(duration, sx, sy);
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    m_fEndX = sx;
    m_fEndY = sy;
    return ActionInterval::initWithDuration(duration);
}

// Turns the absolute end scale into a difference from the current one, separately for each axis.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fStartX = target->getScaleX();
    m_fStartY = target->getScaleY();
    m_fDeltaX = m_fEndX - m_fStartX;
    m_fDeltaY = m_fEndY - m_fStartY;
}

void ScaleTo::update(float t) {
    if (!m_pTarget) return;
    m_pTarget->setScaleX(m_fStartX + m_fDeltaX * t);
    m_pTarget->setScaleY(m_fStartY + m_fDeltaY * t);
}

ScaleBy* ScaleBy::create(float duration, float s) { return makeInterval<ScaleBy>(duration, s, s); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return makeInterval<ScaleBy>(duration, sx, sy);
}

// Here m_fEndX and m_fEndY are factors, not end values. The base start captures the current scale,
// then its deltas are replaced: scale 2 with factor 1.5 gives a delta of 1 and ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_fDeltaX = m_fStartX * m_fEndX - m_fStartX;
    m_fDeltaY = m_fStartY * m_fEndY - m_fStartY;
}

// Undoes the scaling with reciprocal factors, so 2 becomes 0.5. A factor of 0 has no reciprocal
// and therefore no reverse.
Action* ScaleBy::reverse() const {
    if (m_fEndX == 0.f || m_fEndY == 0.f) return nullptr;
    return ScaleBy::create(m_fDuration, 1.f / m_fEndX, 1.f / m_fEndY);
}

// ---- rotations -----------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return makeInterval<RotateTo>(duration, degrees);
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    m_fDst = degrees;
    return ActionInterval::initWithDuration(duration);
}

// Takes the short way round by correcting the difference by one turn. From 350 to 10 the raw
// difference is -340, which becomes 20, so the node ends at 370, the same direction as 10. The
// turn is at most 180 degrees if the raw difference lies within 540.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fStart = std::fmod(target->getRotation(), 360.f);
    m_fDiff = m_fDst - m_fStart;
    if (m_fDiff > 180.f) m_fDiff -= 360.f;
    if (m_fDiff < -180.f) m_fDiff += 360.f;
}

void RotateTo::update(float t) {
    if (m_pTarget) m_pTarget->setRotation(m_fStart + m_fDiff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return makeInterval<RotateBy>(duration, degrees);
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    m_fAngle = degrees;
    return ActionInterval::initWithDuration(duration);
}

// The angle is not wrapped, so RotateBy with 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fStart = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_pTarget) m_pTarget->setRotation(m_fStart + m_fAngle * t);
}

Action* RotateBy::reverse() const { return RotateBy::create(m_fDuration, -m_fAngle); }

// ---- opacity and colour --------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return makeInterval<FadeTo>(duration, opacity);
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    m_uTo = opacity;
    return ActionInterval::initWithDuration(duration);
}

// Fades from whatever opacity the node has now, so an interrupted fade can continue without a
// jump.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_uFrom = target->getOpacity();
}

void FadeTo::update(float t) {
    if (m_pTarget) m_pTarget->setOpacity(lerpByte(m_uFrom, m_uTo, t));
}

// The end opacity is fixed, so the FadeTo init is called by name with 255 instead of going through
// makeInterval.
FadeIn* FadeIn::create(float duration) {
    FadeIn* a = new FadeIn();
    a->FadeTo::initWithDuration(duration, 255);
    a->autorelease();
    return a;
}

Action* FadeIn::reverse() const { return FadeOut::create(m_fDuration); }

FadeOut* FadeOut::create(float duration) {
    FadeOut* a = new FadeOut();
    a->FadeTo::initWithDuration(duration, 0);
    a->autorelease();
    return a;
}

Action* FadeOut::reverse() const { return FadeIn::create(m_fDuration); }

// Fixed end points: FadeIn starts from transparent, FadeOut from opaque.
void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow the base start, which has just stored the node's current opacity in m_uFrom.
    m_uFrom = 0;
}

void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    m_uFrom = 255;
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeInterval<TintTo>(duration, r, g, b);
}

bool TintTo::initWithDuration(float duration, uint8_t r, uint8_t g, uint8_t b) {
    m_tTo = Color3B(r, g, b);
    return ActionInterval::initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_tFrom = target->getColor();
}

// Each channel is interpolated and clamped on its own.
void TintTo::update(float t) {
    if (!m_pTarget) return;
    m_pTarget->setColor(Color3B(lerpByte(m_tFrom.r, m_tTo.r, t), lerpByte(m_tFrom.g, m_tTo.g, t),
                                lerpByte(m_tFrom.b, m_tTo.b, t)));
}

// ---- blink ---------------------------------------------------------------

Blink* Blink::create(float duration, unsigned int blinks) {
    return makeInterval<Blink>(duration, blinks);
}

bool Blink::initWithDuration(float duration, unsigned int blinks) {
    // At least one blink, because update divides by this count.
    m_uTimes = std::max(1u, blinks);
    return ActionInterval::initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_bOriginalVisible = target->isVisible();
}

// Each blink takes one slice of the time, hidden in the first half and visible in the second. With
// 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.4 visible. At the end the visibility found at
// the start returns.
void Blink::update(float t) {
    if (!m_pTarget) return;
    float slice = 1.f / (float)m_uTimes;
    float m = std::fmod(t, slice);
    m_pTarget->setVisible(t >= 1.f ? m_bOriginalVisible : m > slice / 2.f);
}

// Restores the visibility when the blink is cut short in a hidden phase. This must come before the
// base stop, which clears the target.
void Blink::stop() {
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalVisible);
    ActionInterval::stop();
}

// ---- jumps ---------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned int jumps) {
    return makeInterval<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height,
                              unsigned int jumps) {
    m_obDelta = delta;
    m_fHeight = height;
    m_uJumps = std::max(1u, jumps);
    return ActionInterval::initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_obStart = target->getPosition();
}

// frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola that is 0
// at both ends and 1 in the middle. With 2 jumps, height 40 and delta (100, 0), t = 0.25 gives
// frac 0.5 and an offset of (25, 40).
void JumpBy::update(float t) {
    if (!m_pTarget) return;
    float frac = std::fmod(t * (float)m_uJumps, 1.f);
    // Keeps the end on the ground: an easing that overshoots 1 would otherwise begin another jump.
    if (t >= 1.f) frac = 0.f;
    float y = m_fHeight * 4.f * frac * (1.f - frac) + m_obDelta.y * t;
    m_pTarget->setPosition(m_obStart + Vec2(m_obDelta.x * t, y));
}

// Only the delta is negated; the height keeps its sign so the way back arcs to the same side.
Action* JumpBy::reverse() const {
    return JumpBy::create(m_fDuration, -m_obDelta, m_fHeight, m_uJumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned int jumps) {
    JumpTo* a = new JumpTo();
    a->JumpBy::initWithDuration(duration, position, height, jumps);
    // The absolute end is kept apart from m_obDelta, which each start overwrites with the offset
    // from the current position.
    a->m_obEnd = position;
    a->autorelease();
    return a;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_obDelta = m_obEnd - m_obStart;
}

// ---- Bezier paths --------------------------------------------------------

namespace {
// Cubic curve through a and d, pulled towards b and c. The weights add up to 1; at t = 0.5 they
// are 0.125, 0.375, 0.375 and 0.125.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1.f - t;
    return u * u * u * a + 3.f * t * u * u * b + 3.f * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return makeInterval<BezierBy>(duration, config);
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    m_tConfig = config;
    return ActionInterval::initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_obStart = target->getPosition();
}

// The config holds offsets from the start position, so the first curve point is 0 and the result
// is added to m_obStart.
void BezierBy::update(float t) {
    if (!m_pTarget) return;
    const BezierConfig& c = m_tConfig;
    float x = bezierAt(0.f, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, t);
    float y = bezierAt(0.f, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, t);
    m_pTarget->setPosition(m_obStart + Vec2(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    BezierTo* a = new BezierTo();
    a->BezierBy::initWithDuration(duration, config);
    a->m_tAbsolute = config;
    a->autorelease();
    return a;
}

// Converts the absolute points to the offsets BezierBy::update expects, after the base start has
// captured m_obStart. Reading from m_tAbsolute keeps a restart from subtracting the start position
// twice.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    m_tConfig.controlPoint_1 = m_tAbsolute.controlPoint_1 - m_obStart;
    m_tConfig.controlPoint_2 = m_tAbsolute.controlPoint_2 - m_obStart;
    m_tConfig.endPosition = m_tAbsolute.endPosition - m_obStart;
}

// ---- delay ---------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return makeInterval<DelayTime>(duration); }

// A wait is the same in both directions. Returning one matters because a sequence can be reversed
// only if each child can.
Action* DelayTime::reverse() const { return DelayTime::create(m_fDuration); }

}  // namespace engine
