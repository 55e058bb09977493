// Sequence, spawn, repeat, repeat-forever and reverse-time: actions made of
// other actions. They drive their children through update(t) so that easings
// wrapped around a combinator still work.
#include <algorithm>
#include <cstdarg>
#include "ActionInterval.h"
#include "Node.h"

namespace engine {

namespace {
// Builds actions out of child actions and passes time down to them. Init retains the children and
// derives the duration from theirs, startWithTarget resets the progress, update turns t back into
// seconds with t * m_fDuration and works out each child's own share, and stop ends children that
// still have a target. Except in RepeatForever, which steps its body, children get only update
// calls, so their own elapsed time stays at 0. A child's update may stop the whole action, so
// targets are checked again after it.
std::vector<FiniteTimeAction*> collectVarargs(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) list.push_back(a);
    return list;
}

// Init runs before autorelease, so an object whose init fails has no pending release and can be
// deleted directly.
template <class T>
T* makeCombo(const std::vector<FiniteTimeAction*>& actions) {
    T* a = new T();
    if (a->initWithActions(actions)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

// Needed because an easing around a combinator can pass t below 0, which would give a child a
// negative share.
float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
}  // namespace

// ---- Sequence ------------------------------------------------------------

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    // The arguments must end with a null FiniteTimeAction pointer, since the collecting loop stops
    // only there. A null first argument gives an empty list.
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> list = collectVarargs(first, args);
    va_end(args);
    return makeCombo<Sequence>(list);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeCombo<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return makeCombo<Sequence>({one, two});
}

// Null entries are skipped, so createWithTwoActions also works with one action. m_vStarts holds
// the second at which each child begins: durations 1, 0 and 2 give starts 0, 1, 1 and a total of
// 3.
bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        m_vActions.push_back(a);
        m_vStarts.push_back(total);
        total += a->getDuration();
    }
    return ActionInterval::initWithDuration(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_vActions) a->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_uCurrent = 0;
    m_bCurrentStarted = false;
}

// Only the current child can be running: earlier ones were stopped as they finished and later ones
// have not been started.
void Sequence::stop() {
    if (m_bCurrentStarted && m_uCurrent < m_vActions.size() && m_vActions[m_uCurrent]->getTarget())
        m_vActions[m_uCurrent]->stop();
    m_bCurrentStarted = false;
    ActionInterval::stop();
}

// With durations 1, 0 and 2, a jump to t = 0.5 gives now = 1.5. The first two children finish in
// this call and the third gets (1.5 - 1) / 2 = 0.25. m_uCurrent only moves forward, so time that
// runs back never reopens a finished child.
void Sequence::update(float t) {
    float now = t * m_fDuration;
    while (m_pTarget && m_uCurrent < m_vActions.size()) {
        FiniteTimeAction* a = m_vActions[m_uCurrent];
        float start = m_vStarts[m_uCurrent];
        float d = a->getDuration();
        if (!m_bCurrentStarted) {
            // Reached when eased time lies before the child's start; the child then waits and its
            // start values are not captured yet.
            if (now + kActionTimeEpsilon < start) break;
            a->startWithTarget(m_pTarget);
            m_bCurrentStarted = true;
        }
        // t >= 1 finishes every remaining child, whatever rounding has crept into the summed start
        // times.
        if (t >= 1.f || now + kActionTimeEpsilon >= start + d) {
            // Finished: the next action (and every instant one after it) runs
            // in this same frame.
            a->update(1.f);
            // If the update already caused this sequence to stop, the child was stopped with it
            // and has no target; the check prevents a second stop.
            if (a->getTarget()) a->stop();
            ++m_uCurrent;
            m_bCurrentStarted = false;
            continue;
        }
        a->update(d > 0.f ? clamp01((now - start) / d) : 1.f);
        break;
    }
}

// Children are reversed one by one and put in the opposite order. A single child without a reverse
// makes the whole result nullptr, because dropping it would change the timing.
Action* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_vActions.rbegin(); it != m_vActions.rend(); ++it) {
        auto* r = dynamic_cast<FiniteTimeAction*>((*it)->reverse());
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

// ---- Spawn ---------------------------------------------------------------

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> list = collectVarargs(first, args);
    va_end(args);
    return makeCombo<Spawn>(list);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeCombo<Spawn>(actions);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return makeCombo<Spawn>({one, two});
}

// The duration is that of the longest child; an empty list gives 0.
bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        m_vActions.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    m_vFinished.assign(m_vActions.size(), false);
    return ActionInterval::initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_vActions) a->release();
}

// All children start in the same call, so each captures the target's state before any of them has
// changed it.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_vFinished.assign(m_vActions.size(), false);
    for (FiniteTimeAction* a : m_vActions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < m_vActions.size(); ++i)
        if (!m_vFinished[i] && m_vActions[i]->getTarget()) m_vActions[i]->stop();
    ActionInterval::stop();
}

// Each child runs on its own duration. With children of 1 and 4 seconds, t = 0.5 means now = 2:
// the first is finished and the second gets 0.5.
void Spawn::update(float t) {
    float now = t * m_fDuration;
    for (size_t i = 0; i < m_vActions.size() && m_pTarget; ++i) {
        if (m_vFinished[i]) continue;
        FiniteTimeAction* a = m_vActions[i];
        float d = a->getDuration();
        if (t >= 1.f || now + kActionTimeEpsilon >= d) {
            // Set before the update, so that a stop() triggered from inside it skips this child
            // and leaves it to the check below, which stops it once.
            m_vFinished[i] = true;
            a->update(1.f);
            if (a->getTarget()) a->stop();
        } else {
            a->update(d > 0.f ? clamp01(now / d) : 1.f);
        }
    }
}

// ---- Repeat --------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    Repeat* r = new Repeat();
    if (r->initWithAction(action, times)) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

// A count of 0 is raised to 1, so the action runs at least once.
bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    action->retain();
    m_pInner = action;
    m_uTimes = std::max(1u, times);
    return ActionInterval::initWithDuration(action->getDuration() * (float)m_uTimes);
}

Repeat::~Repeat() { ENGINE_SAFE_RELEASE(m_pInner); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_uDone = 0;
    m_pInner->startWithTarget(target);
}

void Repeat::stop() {
    if (m_pInner->getTarget()) m_pInner->stop();
    ActionInterval::stop();
}

// With a 1 second body and 3 passes, t = 0.5 gives now = 1.5: one pass is completed and the next
// gets 0.5. A long frame can complete several passes, each receiving its final update(1) before
// the next begins.
void Repeat::update(float t) {
    float d = m_pInner->getDuration();
    float now = t * m_fDuration;
    while (m_pTarget && m_uDone < m_uTimes &&
           (t >= 1.f || now + kActionTimeEpsilon >= d * (float)(m_uDone + 1))) {
        m_pInner->update(1.f);
        if (m_pInner->getTarget()) m_pInner->stop();
        ++m_uDone;
        // No restart after the last pass, so the body is not left running. Restarting lets the
        // body capture its start values anew, which makes relative moves add up.
        if (m_uDone < m_uTimes && m_pTarget) m_pInner->startWithTarget(m_pTarget);
    }
    if (m_pTarget && m_uDone < m_uTimes && d > 0.f)
        m_pInner->update(clamp01((now - d * (float)m_uDone) / d));
}

// The pass count is needed when a parent drives this action through update: the elapsed time then
// stays at 0 and could not show the end.
bool Repeat::isDone() const { return m_uDone >= m_uTimes || ActionInterval::isDone(); }

// ---- RepeatForever -------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    RepeatForever* r = new RepeatForever();
    if (r->initWithAction(action)) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    m_pInner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() { ENGINE_SAFE_RELEASE(m_pInner); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_pInner->getTarget()) m_pInner->stop();
    ActionInterval::stop();
}

// The base step is not called, so this action's own elapsed time stays at 0 and the body keeps the
// time. At most one restart happens per call.
void RepeatForever::step(float dt) {
    m_pInner->step(dt);
    if (!m_pTarget || !m_pInner->isDone()) return;
    // Time beyond the end goes to the next pass, so loops do not drift: a 1 second body at 1.2
    // restarts and advances by 0.2. It must be read before the restart, which resets the elapsed
    // time.
    float carry = m_pInner->getElapsed() - m_pInner->getDuration();
    if (m_pInner->getTarget()) m_pInner->stop();
    m_pInner->startWithTarget(m_pTarget);
    // A zero-length body would loop forever within one frame; it runs once a frame.
    if (m_pInner->getDuration() > 0.f) m_pInner->step(carry);
}

// ---- ReverseTime ---------------------------------------------------------

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    ReverseTime* r = new ReverseTime();
    if (r->initWithAction(action)) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

bool ReverseTime::initWithAction(FiniteTimeAction* action) {
    if (!action) return false;
    action->retain();
    m_pInner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

ReverseTime::~ReverseTime() { ENGINE_SAFE_RELEASE(m_pInner); }

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void ReverseTime::stop() {
    if (m_pInner->getTarget()) m_pInner->stop();
    ActionInterval::stop();
}

// The body captures its start values as usual but is played from its end: t = 0.25 gives it 0.75,
// and t = 1 gives it 0, its starting state.
void ReverseTime::update(float t) {
    if (m_pTarget) m_pInner->update(1.f - t);
}

}  // namespace engine
