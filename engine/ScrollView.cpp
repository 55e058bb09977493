// Scroll view: dragging, the glide after a release, animated offsets, clipping.
#include "ScrollView.h"
#include <algorithm>
#include <cmath>
#include "ActionInstant.h"
#include "ActionInterval.h"
#include "Director.h"
#include "render/Renderer.h"

namespace engine {
namespace {

// Per 1/60 s the glide keeps 95 % of its speed and ends below 1 point per frame.
constexpr float kDecelRate = 0.95f;
// Compared with the speed after each slowdown: a glide that starts at 10 points per frame needs 45
// frames at 60 fps to fall below 1, unless it meets an edge first.
constexpr float kDecelStopDistance = 1.f;
// How far past its edge (as a fraction of the window) a bounceable view may go.
constexpr float kBounceSlack = 0.2f;
// Used for each animated setContentOffset(), including the return from beyond an edge.
constexpr float kBounceBackDuration = 0.15f;

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    ScrollView* sv = new ScrollView();
    if (sv->initWithViewSize(viewSize, container)) {
        // Hands the initial reference to the pool; the caller must retain the view or add it to a
        // parent to keep it past the next drain.
        sv->autorelease();
        return sv;
    }
    delete sv;
    return nullptr;
}

ScrollView* ScrollView::create() { return create(Size(200.f, 200.f), nullptr); }

bool ScrollView::init() { return initWithViewSize(Size(200.f, 200.f), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) {
        container = Layer::create();
        if (!container) return false;
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2());
        container->setPosition(Vec2());
    }
    // Comes after the default container is made, since setContainer() ignores null and the view
    // would be left without content.
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    m_eDirection = ScrollViewDirection::BOTH;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    return true;
}

ScrollView::~ScrollView() {
    if (m_pContainer) {
        m_pContainer->stopActionByTag(kAnimatedScrollTag);
        // Balances the retain in setContainer(), which is separate from the reference held through
        // the child list.
        m_pContainer->release();
    }
}

// ---- geometry ------------------------------------------------------------

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_pContainer) return;
    // The view's own reference keeps m_pContainer valid even if the container is removed from the
    // child list elsewhere.
    container->retain();
    if (m_pContainer) {
        removeChild(m_pContainer, true);
        m_pContainer->release();
    }
    m_pContainer = container;
    m_pContainer->ignoreAnchorPointForPosition(false);
    m_pContainer->setAnchorPoint(Vec2());
    addChild(m_pContainer);
    // The base version is called on purpose: the override would write the size straight back into
    // the container.
    Node::setContentSize(m_pContainer->getContentSize());
}

// The content size belongs to the container and is mirrored on this node; the visible window is
// m_obViewSize and does not change here.
void ScrollView::setContentSize(const Size& size) {
    if (m_pContainer) m_pContainer->setContentSize(size);
    Node::setContentSize(size);
}

void ScrollView::setViewSize(const Size& size) { m_obViewSize = size; }

Rect ScrollView::getViewRect() const {
    // In world coordinates, so that touch locations can be tested against it directly.
    return nodeToWorldTransform().applyToRect(Rect(0, 0, m_obViewSize.width, m_obViewSize.height));
}

// At offset zero the container's origin meets the window's origin, the furthest it goes in the
// positive direction without slack.
Vec2 ScrollView::maxContainerOffset() const { return Vec2(); }

// A window 200 wide over content 500 wide at scale 1 gives -300, and at scale 2 gives -800.
// Content only 100 wide gives +100, which is above the maximum of 0.
Vec2 ScrollView::minContainerOffset() const {
    if (!m_pContainer) return Vec2();
    const Size& cs = m_pContainer->getContentSize();
    return Vec2(m_obViewSize.width - cs.width * m_pContainer->getScaleX(),
                m_obViewSize.height - cs.height * m_pContainer->getScaleY());
}

// Only the axes the view scrolls along are held; a content smaller than the
// window sits at the minimum (its top edge at the window's top).
Vec2 ScrollView::clampOffset(const Vec2& offset, float slack) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 r = offset;
    bool h = m_eDirection == ScrollViewDirection::HORIZONTAL || m_eDirection == ScrollViewDirection::BOTH;
    bool v = m_eDirection == ScrollViewDirection::VERTICAL || m_eDirection == ScrollViewDirection::BOTH;
    if (h) {
        float s = m_obViewSize.width * slack;
        // The lower bound is applied last so that it wins when the content is smaller than the
        // window. With lo 100 and hi 0, an offset of 30 first becomes 0 and then 100. For content
        // 500 in a window of 200, a slack of 0.2 widens the range from -300..0 to -340..40.
        r.x = std::max(std::min(r.x, hi.x + s), lo.x - s);
    }
    if (v) {
        float s = m_obViewSize.height * slack;
        r.y = std::max(std::min(r.y, hi.y + s), lo.y - s);
    }
    return r;
}

// ---- offset ----------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const {
    return m_pContainer ? m_pContainer->getPosition() : Vec2();
}

void ScrollView::notifyScroll() {
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!m_pContainer) return;
    if (animated) {
        setContentOffsetInDuration(offset, kBounceBackDuration);
        return;
    }
    // A bounceable view takes the offset as given, even beyond the edges; relocateContainer()
    // brings it back inside. The animated path above does not clamp either.
    Vec2 target = m_bBounceable ? offset : clampOffset(offset, 0.f);
    m_pContainer->setPosition(target);
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float dt) {
    if (!m_pContainer) return;
    // Only one animated move may run at a time, or two would set the container's position in turn.
    m_pContainer->stopActionByTag(kAnimatedScrollTag);
    // Written as a negation so that NaN lands here along with zero and negative durations.
    if (!(dt > 0.f)) {
        // Nothing to animate: land at once (a page snap of less than a point).
        m_bAnimating = false;
        unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
        m_pContainer->setPosition(offset);
        notifyScroll();
        return;
    }
    m_bAnimating = true;
    m_obAnimatedTarget = offset;
    FiniteTimeAction* move = MoveTo::create(dt, offset);
    // Not retained by the step: the destructor stops the move before this goes away.
    FiniteTimeAction* done = CallFuncN::create([this](Node* node) { stoppedAnimatedScroll(node); });
    Action* seq = Sequence::createWithTwoActions(move, done);
    // The tag sits on the whole sequence, so stopping it by tag also drops the final call-back,
    // and performedAnimatedScroll() can tell from the tag whether the move is still running.
    seq->setTag(kAnimatedScrollTag);
    m_pContainer->runAction(seq);
    // The move itself tells the delegate nothing; this per-frame step reports the positions in
    // between.
    schedule(schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::performedAnimatedScroll(float dt) {
    // Someone stopped the container's actions (a pager taking over): no more reports.
    if (!m_pContainer || !m_pContainer->getActionByTag(kAnimatedScrollTag)) {
        m_bAnimating = false;
        unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
        return;
    }
    // During a drag ccTouchMoved() sends the reports itself.
    if (m_bDragging) return;
    notifyScroll();
}

void ScrollView::stoppedAnimatedScroll(Node* node) {
    // Stopped first so that the report below, made at the exact target, is the last one of this
    // animation.
    unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
    m_bAnimating = false;
    // The move's float arithmetic may end a hair off: pages must line up exactly.
    if (m_pContainer) m_pContainer->setPosition(m_obAnimatedTarget);
    notifyScroll();
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 now = getContentOffset();
    Vec2 inside = clampOffset(now, 0.f);
    // Nothing is set or reported when the offset is already in range, so callers may use this
    // after any gesture.
    if (inside != now) setContentOffset(inside, animated);
}

void ScrollView::deaccelerateScrolling(float dt) {
    if (m_bDragging || !m_pContainer) {
        // A new drag takes over from the glide, which must not move the container under the
        // finger.
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        return;
    }
    // Frame-rate independent: the speed is per 1/60 s.
    float frames = dt * 60.f;
    Vec2 wanted = getContentOffset() + m_obScrollDistance * frames;
    Vec2 held = clampOffset(wanted, m_bBounceable ? kBounceSlack : 0.f);
    m_pContainer->setPosition(held);
    notifyScroll();
    // The decay is raised to the number of frames to match the distance moved: at dt 1/30 a speed
    // of 10 moves 20 points and drops to 10 * 0.95 * 0.95 = 9.025.
    m_obScrollDistance = m_obScrollDistance * std::pow(kDecelRate, frames);
    // A difference between held and wanted means the edge, with its slack, was reached. The glide
    // ends there even at high speed, and the container is animated back inside if it lies beyond
    // the range.
    if (held != wanted || m_obScrollDistance.length() <= kDecelStopDistance) {
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

// ---- zoom ------------------------------------------------------------------

void ScrollView::setZoomScale(float scale) {
    if (!m_pContainer) return;
    // The minimum is applied last and wins if the two limits cross.
    scale = std::max(m_fMinScale, std::min(m_fMaxScale, scale));
    if (scale == m_pContainer->getScale()) return;
    m_pContainer->setScale(scale);
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    // The lowest offset depends on the scale, so the offset is set again once the new scale is in
    // place.
    setContentOffset(getContentOffset());
}

float ScrollView::getZoomScale() const { return m_pContainer ? m_pContainer->getScale() : 1.f; }

// ---- touch -----------------------------------------------------------------

void ScrollView::registerWithTouchDispatcher() {
    if (TouchDispatcher* d = Director::getInstance()->getTouchDispatcher())
        d->addTargetedDelegate(this, getTouchPriority(), false);
}

void ScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    if (!enabled) {
        // These are raw pointers to touches whose end may not be delivered here any more; a
        // leftover one would count against the limit in ccTouchBegan().
        m_vTouches.clear();
        endDrag();
    }
}

void ScrollView::onExit() {
    m_vTouches.clear();
    // Clears the drag state so that the view can take a new touch after it re-enters; a leftover
    // m_bTouchMoved would refuse it.
    endDrag();
    Layer::onExit();
}

void ScrollView::endDrag() {
    m_bDragging = false;
    m_bTouchMoved = false;
}

bool ScrollView::ccTouchBegan(Touch* touch, Event* event) {
    if (!m_bTouchEnabled || !m_pContainer) return false;
    // A visible view under a hidden ancestor is not on screen, so the whole parent chain is
    // checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // A second finger is accepted only while the first has not moved, and a third never.
    if (m_vTouches.size() >= 2 || m_bTouchMoved) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    m_vTouches.push_back(touch);
    if (m_vTouches.size() == 1) {
        // The finger catches the content: a glide or an animated offset stops here.
        unschedule(schedule_selector(ScrollView::deaccelerateScrolling));
        if (m_bAnimating) {
            m_pContainer->stopActionByTag(kAnimatedScrollTag);
            unschedule(schedule_selector(ScrollView::performedAnimatedScroll));
            m_bAnimating = false;
        }
        m_obTouchPoint = convertTouchToNodeSpace(touch);
        m_bTouchMoved = false;
        m_bDragging = true;
        // Clears the speed left by an earlier glide, so that only moves of this drag can feed the
        // next one.
        m_obScrollDistance = Vec2();
    }
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch, Event* event) {
    if (std::find(m_vTouches.begin(), m_vTouches.end(), touch) == m_vTouches.end()) return;
    // With two fingers down the content does not move.
    if (m_vTouches.size() != 1 || !m_bDragging || !m_pContainer) return;
    Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 move = point - m_obTouchPoint;
    // Updated even when the move is dropped below, so a finger returning to the window carries on
    // from where it is and the content does not jump.
    m_obTouchPoint = point;
    switch (m_eDirection) {
        case ScrollViewDirection::HORIZONTAL: move.y = 0.f; break;
        case ScrollViewDirection::VERTICAL: move.x = 0.f; break;
        case ScrollViewDirection::NONE: move = Vec2(); break;
        case ScrollViewDirection::BOTH: break;
    }
    if (move == Vec2()) return;
    // Set before the window test, so a drag that ends outside the window still counts as a drag on
    // release.
    m_bTouchMoved = true;
    // A finger that has left the window no longer drags.
    if (!getViewRect().containsPoint(touch->getLocation())) return;
    // The latest move inside the window doubles as the glide's starting speed, in points per 1/60
    // s.
    m_obScrollDistance = move;
    Vec2 wanted = getContentOffset() + move;
    m_pContainer->setPosition(clampOffset(wanted, m_bBounceable ? kBounceSlack : 0.f));
    notifyScroll();
}

void ScrollView::ccTouchEnded(Touch* touch, Event* event) {
    auto it = std::find(m_vTouches.begin(), m_vTouches.end(), touch);
    if (it == m_vTouches.end()) return;
    if (m_vTouches.size() == 1) {
        // The glide runs from a later tick, after endDrag() below has cleared m_bDragging;
        // otherwise its first step would cancel it. A touch without movement may have halted a
        // return from beyond the edge, so that case restarts the return.
        if (m_bTouchMoved) schedule(schedule_selector(ScrollView::deaccelerateScrolling));
        else relocateContainer(true);
    }
    m_vTouches.erase(it);
    if (m_vTouches.empty()) endDrag();
}

void ScrollView::ccTouchCancelled(Touch* touch, Event* event) {
    auto it = std::find(m_vTouches.begin(), m_vTouches.end(), touch);
    if (it == m_vTouches.end()) return;
    m_vTouches.erase(it);
    if (m_vTouches.empty()) {
        endDrag();
        // A cancelled touch starts no glide and only brings the container back into range.
        relocateContainer(true);
    }
}

// ---- drawing ---------------------------------------------------------------

void ScrollView::visit() {
    if (!isVisible()) return;
    Renderer* renderer = Renderer::getInstance();
    // The same flag governs push and pop, which keeps the scissor stack balanced; without a
    // renderer the children are visited unclipped.
    bool clip = m_bClippingToBounds && renderer;
    if (clip) {
        // The parent has been visited this frame; our own world transform is
        // refreshed only inside Layer::visit, so build the current one here.
        AffineTransform world = nodeToParentTransform();
        if (m_pParent) world = m_pParent->getWorldTransform().concat(world);
        // Only the window is clipped, at its own world position, so it stays put while the
        // container moves beneath it.
        renderer->pushScissor(world.applyToRect(Rect(0, 0, m_obViewSize.width, m_obViewSize.height)));
    }
    Layer::visit();
    if (clip) renderer->popScissor();
}

}  // namespace engine
