// Instant actions: one update(1) on their first step.
#include "ActionInstant.h"
#include "Node.h"
#include "Sprite.h"

namespace engine {

namespace {
// Performs a single change or call-back in update and ignores t. Run on its own, an action gets
// there through step, which also marks it done; inside a sequence or spawn the parent calls
// update(1) directly and the done flag is not touched. The create functions get an autoreleased
// object first and fill in its fields afterwards. Call-back classes share one update that calls
// the virtual execute, so each variant only chooses what to call.
template <class T>
T* makeInstant() {
    T* a = new T();
    a->autorelease();
    return a;
}
}  // namespace

// Clearing the flag lets the same object run again after a restart, for example as the body of a
// repeat.
void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_bDone = false;
}

void ActionInstant::step(float dt) {
    // Set before the update, so the action already counts as done while its effect or call-back
    // runs.
    m_bDone = true;
    update(1.f);
}

Show* Show::create() { return makeInstant<Show>(); }
void Show::update(float t) {
    if (m_pTarget) m_pTarget->setVisible(true);
}
// Reverses to the opposite action rather than to the earlier state: a node that was visible before
// Show still ends hidden.
Action* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return makeInstant<Hide>(); }
void Hide::update(float t) {
    if (m_pTarget) m_pTarget->setVisible(false);
}
Action* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return makeInstant<ToggleVisibility>(); }
// Reads the state at the moment it runs, so a second call undoes the first.
void ToggleVisibility::update(float t) {
    if (m_pTarget) m_pTarget->setVisible(!m_pTarget->isVisible());
}

Place* Place::create(const Vec2& position) {
    Place* a = makeInstant<Place>();
    a->m_obPosition = position;
    return a;
}
void Place::update(float t) {
    if (m_pTarget) m_pTarget->setPosition(m_obPosition);
}

FlipX* FlipX::create(bool flip) {
    FlipX* a = makeInstant<FlipX>();
    a->m_bFlip = flip;
    return a;
}
void FlipX::update(float t) {
    // The cast gives null for a missing target as well as for a node that is not a sprite, so one
    // test covers both.
    if (Sprite* s = dynamic_cast<Sprite*>(m_pTarget)) s->setFlipX(m_bFlip);
}
// Sets the opposite flag, which need not be the flag the sprite had before.
Action* FlipX::reverse() const { return FlipX::create(!m_bFlip); }

FlipY* FlipY::create(bool flip) {
    FlipY* a = makeInstant<FlipY>();
    a->m_bFlip = flip;
    return a;
}
void FlipY::update(float t) {
    if (Sprite* s = dynamic_cast<Sprite*>(m_pTarget)) s->setFlipY(m_bFlip);
}
Action* FlipY::reverse() const { return FlipY::create(!m_bFlip); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = makeInstant<RemoveSelf>();
    a->m_bCleanup = cleanup;
    return a;
}
// Removal can stop the running action, so nothing here uses the target afterwards.
void RemoveSelf::update(float t) {
    if (m_pTarget) m_pTarget->removeFromParentAndCleanup(m_bCleanup);
}

// ---- call-backs ------------------------------------------------------------

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    // With a null target the selector is not called, since execute needs both.
    CallFunc* a = makeInstant<CallFunc>();
    a->setSelectorTarget(target);
    a->m_pfnCallFunc = selector;
    return a;
}

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    CallFunc* a = makeInstant<CallFunc>();
    a->m_fnCallback = fn;
    return a;
}

CallFunc::~CallFunc() { ENGINE_SAFE_RELEASE(m_pSelectorTarget); }

// Retains the new target before releasing the old one. If both are the same object and this holds
// the last reference, the other order would free it.
void CallFunc::setSelectorTarget(Ref* target) {
    ENGINE_SAFE_RETAIN(target);
    ENGINE_SAFE_RELEASE(m_pSelectorTarget);
    m_pSelectorTarget = target;
}

void CallFunc::update(float t) { execute(); }

// The selector pair takes priority. An empty std::function is skipped, as calling it would throw.
void CallFunc::execute() {
    if (m_pSelectorTarget && m_pfnCallFunc) (m_pSelectorTarget->*m_pfnCallFunc)();
    else if (m_fnCallback) m_fnCallback();
}

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    CallFuncN* a = makeInstant<CallFuncN>();
    a->setSelectorTarget(target);
    a->m_pfnCallFuncN = selector;
    return a;
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
    CallFuncN* a = makeInstant<CallFuncN>();
    a->m_fnCallbackN = fn;
    return a;
}

// Replaces the base execute, so only the node-taking call-backs stored in this class are used. The
// node is read at call time, not at creation.
void CallFuncN::execute() {
    if (m_pSelectorTarget && m_pfnCallFuncN) (m_pSelectorTarget->*m_pfnCallFuncN)(m_pTarget);
    else if (m_fnCallbackN) m_fnCallbackN(m_pTarget);
}

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    CallFuncND* a = makeInstant<CallFuncND>();
    a->setSelectorTarget(target);
    a->m_pfnCallFuncND = selector;
    // Only the pointer is kept, so the data must stay valid until the call-back has run.
    a->m_pData = data;
    return a;
}

void CallFuncND::execute() {
    if (m_pSelectorTarget && m_pfnCallFuncND)
        (m_pSelectorTarget->*m_pfnCallFuncND)(m_pTarget, m_pData);
}

}  // namespace engine
