// Scene-graph node: hierarchy, transforms, colour cascade, life cycle, and the
// node's share of the director's action manager and scheduler.
#include "Node.h"
#include <cmath>
#include <algorithm>
#include "ActionManager.h"
#include "Director.h"
#include "Log.h"
#include "Scheduler.h"
#include "Touch.h"

namespace engine {

namespace {
// Every node draws from this one counter in insertChild, so among siblings with equal z the larger
// number is the later arrival.
unsigned int s_uGlobalOrderOfArrival = 1;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// Children are visited, entered and cleaned up through a retained copy so that a
// child may remove itself or a sibling meanwhile.
std::vector<Node*> retainedCopy(const std::vector<Node*>& children) {
    // Each retain here must be paired with a releaseAll on the same copy once the loop ends.
    // Looping over m_vChildren itself would fail as soon as a hook added or removed a child,
    // because that invalidates the vector's iterators.
    std::vector<Node*> copy(children);
    for (Node* c : copy) c->retain();
    return copy;
}
void releaseAll(std::vector<Node*>& nodes) {
    for (Node* n : nodes) n->release();
}
}  // namespace

Node::Node() {
    m_pScheduler = scheduler();
    m_pActionManager = actionManager();
}

Node::~Node() {
    // A child that someone else still retains outlives this node, so its parent pointer is cleared
    // before the release; otherwise it would point at freed memory. No exit hook or cleanup runs
    // from here.
    for (Node* child : m_vChildren) {
        child->m_pParent = nullptr;
        child->release();
    }
    m_vChildren.clear();
    ENGINE_SAFE_RELEASE_NULL(m_pUserObject);
}

Node* Node::create() {
    Node* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// ---- hierarchy -----------------------------------------------------------

void Node::addChild(Node* child) {
    // The two short overloads fill in the child's stored z-order and tag, then go through the
    // three-argument one. They read the child's fields, so null has to be stopped here, and it is
    // dropped without a log line.
    if (child) addChild(child, child->m_iZOrder, child->m_iTag);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->m_iTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    // Moving a node to another parent takes a removal first, with cleanup false if its actions and
    // selectors are to survive the move.
    if (child->m_pParent) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    // The child is linked in before its colours are computed and its hooks run, so onEnter can
    // already use getParent() and the displayed values.
    child->m_iTag = tag;
    insertChild(child, zOrder);
    if (m_bCascadeColor) child->updateDisplayedColor(m_tDisplayedColor);
    if (m_bCascadeOpacity) child->updateDisplayedOpacity(m_uDisplayedOpacity);
    // Under a running parent the child has missed the enter pass, so both hooks are fired at once.
    // Otherwise they come when this node itself enters.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    // This retain is the parent's single reference to the child; detachChild or the destructor
    // gives it back.
    child->retain();
    child->m_pParent = this;
    child->m_iZOrder = z;
    child->m_uOrderOfArrival = s_uGlobalOrderOfArrival++;
    // The newest arrival goes after every child with the same or a lower z.
    auto pos = std::upper_bound(m_vChildren.begin(), m_vChildren.end(), z,
                                [](int zz, const Node* n) { return zz < n->m_iZOrder; });
    // The list stays sorted by z, which both upper_bound and the two loops in visit() rely on.
    // With z values 0, 0, 5, a new child with z 0 goes in at index 2, before the 5.
    m_vChildren.insert(pos, child);
}

void Node::sortAllChildren() {
    // insertChild also renews the arrival number on a reorder, so a reordered child counts as the
    // newest among its equals.
    std::stable_sort(m_vChildren.begin(), m_vChildren.end(), [](const Node* a, const Node* b) {
        if (a->m_iZOrder != b->m_iZOrder) return a->m_iZOrder < b->m_iZOrder;
        return a->m_uOrderOfArrival < b->m_uOrderOfArrival;
    });
    m_bReorderDirty = false;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_pParent != this) return;
    auto it = std::find(m_vChildren.begin(), m_vChildren.end(), child);
    if (it == m_vChildren.end()) return;
    // The erase drops only the pointer, not the parent's reference, so the child stays alive while
    // unlinked. No exit or enter hook runs and its actions go on undisturbed. Even an unchanged z
    // moves the child behind its equals.
    m_vChildren.erase(it);
    child->m_pParent = nullptr;
    insertChild(child, zOrder);
    child->release();  // insertChild retained it again
}

void Node::setZOrder(int z) {
    // Under a parent the child must change place in the sorted list, so writing the field alone
    // would break the order. Without a parent the value simply waits for addChild(child) to use
    // it.
    if (m_pParent) m_pParent->reorderChild(this, z);
    else m_iZOrder = z;
}

Node* Node::getChildByTag(int tag) const {
    // Only direct children are searched, and with duplicate tags the first in drawing order wins.
    // Untagged nodes carry -1, so asking for -1 finds the first of them.
    for (Node* c : m_vChildren)
        if (c->m_iTag == tag) return c;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_pParent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool doCleanup) {
    child->retain();  // keep it alive through its own onExit
    // The exit hooks and cleanup run while the child is still linked, so they can still reach the
    // parent.
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup) child->cleanup();
    // A hook may already have removed the child, so its place is looked up again and the parent
    // link rechecked. Without this the parent's reference could be released twice.
    auto it = std::find(m_vChildren.begin(), m_vChildren.end(), child);
    if (it != m_vChildren.end() && child->m_pParent == this) {
        m_vChildren.erase(it);
        child->m_pParent = nullptr;
        // White and 255 are the neutral factors: the child's displayed values fall back to its own
        // colour and opacity.
        if (m_bCascadeColor) child->updateDisplayedColor(Color3B::WHITE);
        if (m_bCascadeOpacity) child->updateDisplayedOpacity(255);
        child->release();  // the parent's reference
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> copy = retainedCopy(m_vChildren);
    // The parent check skips children that an earlier child's exit hook has already taken out.
    for (Node* c : copy)
        if (c->m_pParent == this) removeChild(c, cleanup);
    releaseAll(copy);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed inside the call, so the caller
    // must not touch it afterwards without a reference of its own.
    if (m_pParent) m_pParent->removeChild(this, cleanup);
}

void Node::setUserObject(Ref* object) {
    // Retaining first matters when the same object is set again: releasing first could destroy it
    // before it is stored.
    ENGINE_SAFE_RETAIN(object);
    ENGINE_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = object;
}

// ---- geometry ------------------------------------------------------------

void Node::setPosition(const Vec2& pos) { m_obPosition = pos; }

void Node::setAnchorPoint(const Vec2& anchor) { m_obAnchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    // In unscaled local units: an anchor of (0.5, 0.5) on a 100 by 40 node gives (50, 20).
    return Vec2(m_obAnchorPoint.x * m_obContentSize.width,
                m_obAnchorPoint.y * m_obContentSize.height);
}

void Node::ignoreAnchorPointForPosition(bool ignore) { m_bIgnoreAnchorPointForPosition = ignore; }

void Node::setContentSize(const Size& size) { m_obContentSize = size; }

Rect Node::boundingBox() const {
    // Only the node's own content size counts; children that stick out of it are not included.
    return nodeToParentTransform().applyToRect(
        Rect(0, 0, m_obContentSize.width, m_obContentSize.height));
}

void Node::setScale(float s) { m_fScaleX = m_fScaleY = s; }
void Node::setScaleX(float s) { m_fScaleX = s; }
void Node::setScaleY(float s) { m_fScaleY = s; }
void Node::setRotation(float degrees) { m_fRotationX = degrees; }
void Node::setRotationY(float degrees) { m_fRotationY = degrees; }

// ---- colour and opacity --------------------------------------------------

void Node::setColor(const Color3B& color) {
    m_tColor = color;
    // m_tColor keeps the node's own colour and is never overwritten by the cascade, so the
    // displayed colour can be recomputed at any time. White stands in when no parent cascades.
    Color3B parent = Color3B::WHITE;
    if (m_pParent && m_pParent->m_bCascadeColor) parent = m_pParent->m_tDisplayedColor;
    updateDisplayedColor(parent);
}

void Node::setOpacity(uint8_t opacity) {
    m_uOpacity = opacity;
    uint8_t parent = 255;
    if (m_pParent && m_pParent->m_bCascadeOpacity) parent = m_pParent->m_uDisplayedOpacity;
    updateDisplayedOpacity(parent);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // The product is computed as int, so it cannot overflow 8 bits, and the division rounds down:
    // 200 under a parent value of 128 gives 25600 / 255 = 100.
    m_tDisplayedColor.r = (uint8_t)(m_tColor.r * parentColor.r / 255);
    m_tDisplayedColor.g = (uint8_t)(m_tColor.g * parentColor.g / 255);
    m_tDisplayedColor.b = (uint8_t)(m_tColor.b * parentColor.b / 255);
    if (m_bCascadeColor)
        for (Node* c : m_vChildren) c->updateDisplayedColor(m_tDisplayedColor);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_uDisplayedOpacity = (uint8_t)(m_uOpacity * parentOpacity / 255);
    // The walk down stops at a node that does not cascade, and its descendants keep the values
    // they had.
    if (m_bCascadeOpacity)
        for (Node* c : m_vChildren) c->updateDisplayedOpacity(m_uDisplayedOpacity);
}

// ---- life cycle ----------------------------------------------------------

void Node::onEnter() {
    std::vector<Node*> copy = retainedCopy(m_vChildren);
    for (Node* c : copy)
        if (c->m_pParent == this) c->onEnter();
    releaseAll(copy);
    // Actions and selectors added before the node was running were registered as paused; this
    // starts them. An override of onEnter that leaves out the base call would leave them paused
    // and m_bRunning false.
    resumeSchedulerAndActions();
    m_bRunning = true;
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> copy = retainedCopy(m_vChildren);
    for (Node* c : copy)
        if (c->m_pParent == this) c->onEnterTransitionDidFinish();
    releaseAll(copy);
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> copy = retainedCopy(m_vChildren);
    for (Node* c : copy)
        if (c->m_pParent == this) c->onExitTransitionDidStart();
    releaseAll(copy);
}

void Node::onExit() {
    // The reverse order of onEnter: this node pauses and stops running before its children exit. A
    // child that removes itself in its onExit during this pass therefore does not get the exit
    // hooks again from detachChild. Actions are paused, not removed, so a later onEnter resumes
    // them.
    pauseSchedulerAndActions();
    m_bRunning = false;
    std::vector<Node*> copy = retainedCopy(m_vChildren);
    for (Node* c : copy)
        if (c->m_pParent == this) c->onExit();
    releaseAll(copy);
}

void Node::cleanup() {
    // This removes where onExit only pauses, so a node that is added again later must have its
    // actions run and its selectors scheduled anew.
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> copy = retainedCopy(m_vChildren);
    for (Node* c : copy) c->cleanup();
    releaseAll(copy);
}

// ---- transforms ----------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = m_obPosition.x, y = m_obPosition.y;
    if (m_bIgnoreAnchorPointForPosition) {
        // Adding the anchor offset cancels the subtraction at the end for an unscaled, unrotated
        // node, so its origin lands on its position. Scale and rotation still pivot on the anchor:
        // width 100, anchor 0.5, position 0 and scale 2 cover -50 to 150.
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise degrees; a y-rotation folds the node about its vertical axis,
    // which at 180 degrees is a left-right mirror.
    float c = 1.f, s = 0.f;
    // Skipping the trigonometry at zero keeps b and c exactly 0, which snapToGrid tests for.
    if (m_fRotationX != 0.f) {
        // The minus sign turns clockwise degrees into the counter-clockwise angle of a y-up space:
        // at 90 degrees the local x axis points down.
        float rad = -m_fRotationX * kDegToRad;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    float sx = m_fScaleX, sy = m_fScaleY;
    if (m_fRotationY != 0.f) {
        float cy = std::cos(m_fRotationY * kDegToRad);
        // In floats the cosine of 90 degrees comes out as a tiny non-zero number; it is forced to
        // 0 so that an edge-on node has exactly no width.
        if (std::fabs(cy) < 1e-6f) cy = 0.f;
        sx *= cy;
    }
    AffineTransform t;
    t.a = c * sx;
    t.b = s * sx;
    t.c = -s * sy;
    t.d = c * sy;
    // The translation is chosen so that the anchor point lands on (x, y). Size 100 by 40, anchor
    // (0.5, 0.5), position (200, 100) and scale 2 give tx = 200 - 2 * 50 = 100 and ty = 100 - 2 *
    // 20 = 60.
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Built afresh from the current positions up to the root, so it is right even before the first
    // visit() and contains no pixel snapping, unlike m_tWorldTransform.
    for (const Node* p = m_pParent; p; p = p->m_pParent) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // The whole parent chain is walked and inverted on each call; for many points, fetch
    // worldToNodeTransform() once and apply it to each.
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// ---- actions -------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    // The last argument registers the action as paused while the node is not running; onEnter
    // resumes it. The scheduling calls below follow the same rule.
    actionManager()->addAction(action, this, !m_bRunning);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) { return actionManager()->getActionByTag(tag, this); }
unsigned int Node::numberOfRunningActions() {
    return actionManager()->numberOfRunningActionsInTarget(this);
}

// ---- scheduling ----------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdateForTarget(this); }

void Node::update(float dt) {}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f, kRepeatForever, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kRepeatForever, 0.f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    scheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { scheduler()->unscheduleSelector(selector, this); }

void Node::unscheduleAllSelectors() { scheduler()->unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

// ---- drawing -------------------------------------------------------------

namespace {
float s_fGridX = 0.f, s_fGridY = 0.f;

// Where on the grid a coordinate is drawn: it keeps the fraction of a pixel it
// had when first drawn and moves in whole pixels from there. Nodes that move
// together (a board's bubbles) then step on the same frame, however their
// fractions differ, and a node at rest is drawn exactly where it is.
float snapAxis(float t, float grid, float& phase, bool& known) {
    // With grid 2 and a first t of 10.3, px is 20.6 and the phase 0.6, so the result is 10.3
    // again. At 10.5 it is still (20 + 0.6) / 2 = 10.3, and at 10.6 it steps to (21 + 0.6) / 2 =
    // 10.8.
    const float px = t * grid;
    if (!known) {
        // Using floor keeps the phase in 0 to 1 for negative coordinates too: -3.25 gives 0.75.
        phase = px - std::floor(px);
        known = true;
    }
    return (std::floor(px - phase + 0.5f) + phase) / grid;
}
}  // namespace

void Node::setDrawPixelGrid(float pixelsPerUnitX, float pixelsPerUnitY) {
    s_fGridX = pixelsPerUnitX;
    s_fGridY = pixelsPerUnitY;
}

void Node::snapToGrid(AffineTransform& t) {
    // The transform passed in by visit() is the world one, so a rotated ancestor switches snapping
    // off for this node as well.
    if (s_fGridX <= 0.f || s_fGridY <= 0.f || t.b != 0.f || t.c != 0.f) return;
    if (m_fGridX != s_fGridX || m_fGridY != s_fGridY) m_bGridPhaseKnown = false;  // another window scale
    m_fGridX = s_fGridX;
    m_fGridY = s_fGridY;
    // One flag serves both axes, and the first snapAxis call sets it. The y axis needs the earlier
    // value, or it would never record its own phase.
    bool knownY = m_bGridPhaseKnown;
    t.tx = snapAxis(t.tx, s_fGridX, m_fGridPhaseX, m_bGridPhaseKnown);
    t.ty = snapAxis(t.ty, s_fGridY, m_fGridPhaseY, knownY);
}

void Node::visit() {
    // A hidden node hides its whole subtree, and the cached world transforms in it stay as they
    // were at the last visit.
    if (!m_bVisible) return;
    AffineTransform local = nodeToParentTransform();
    // This relies on the parent having been visited first in the same frame. The parent's cached
    // transform is already snapped, so the children move with it.
    m_tWorldTransform = m_pParent ? m_pParent->m_tWorldTransform.concat(local) : local;
    snapToGrid(m_tWorldTransform);
    // The index runs on from the first loop into the second, so the sorted list is split once, at
    // the first child with z 0 or more, and draw() falls between the two parts.
    size_t i = 0;
    // Drawing does not change the tree, so no copy of the child list here.
    for (; i < m_vChildren.size() && m_vChildren[i]->m_iZOrder < 0; ++i) m_vChildren[i]->visit();
    draw();
    for (; i < m_vChildren.size(); ++i) m_vChildren[i]->visit();
}

void Node::draw() {}

}  // namespace engine
