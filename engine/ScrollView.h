// A window onto a larger container node: the finger drags the container, a
// release lets it glide to a stop, and the view clips its children to the window.
// Offsets can also be set at once or over a duration (paging is built on that).
#pragma once
#include <vector>
#include "Layer.h"

namespace engine {

class ScrollView;

// Told whenever the content offset or zoom changes (also during and at the end
// of an animated offset and of the glide after a release).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

enum class ScrollViewDirection { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

class ScrollView : public Layer {
public:
    // Tag of the container's move while the offset is animated.
    static constexpr int kAnimatedScrollTag = 0x5c011;

    // container may be null: an empty layer is made. The view starts with touch
    // input on, both directions, bounceable, clipping to its window.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);
    ~ScrollView() override;

    // ---- offset ------------------------------------------------------------
    // The container's position. Without bouncing the offset is held between the
    // minimum and maximum; animated = a short glide.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // Moves there over dt seconds, telling the delegate every frame; the last
    // report comes with the offset exactly at the target.
    void setContentOffsetInDuration(const Vec2& offset, float dt);
    bool isAnimatingOffset() const { return m_bAnimating; }
    // Most negative and most positive offset that still fills the window.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // ---- zoom --------------------------------------------------------------
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float s) { m_fMinScale = s; }
    void setMaxScale(float s) { m_fMaxScale = s; }

    // ---- geometry --------------------------------------------------------
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_obViewSize; }
    Node* getContainer() const { return m_pContainer; }
    void setContainer(Node* container);
    // Content size is the container's.
    void setContentSize(const Size& size) override;
    void setDirection(ScrollViewDirection direction) { m_eDirection = direction; }
    ScrollViewDirection getDirection() const { return m_eDirection; }
    void setBounceable(bool on) { m_bBounceable = on; }
    bool isBounceable() const { return m_bBounceable; }
    void setClippingToBounds(bool on) { m_bClippingToBounds = on; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    // The window in world (design) coordinates.
    Rect getViewRect() const;

    void setDelegate(ScrollViewDelegate* delegate) { m_pDelegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_pDelegate; }

    // ---- touch -------------------------------------------------------------
    // Off: no dragging at all (the current drag is dropped); on again: next touch.
    void setTouchEnabled(bool enabled) override;
    // Off the stage the handler goes, and with it the fingers it was following.
    void onExit() override;
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    // A targeted handler that claims touches inside the window and never swallows,
    // so buttons and layers below still see them.
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;

    void visit() override;

protected:
    ScrollView() = default;
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* node);
    void relocateContainer(bool animated);
    void notifyScroll();
    Vec2 clampOffset(const Vec2& offset, float slack) const;
    void endDrag();

    Node* m_pContainer = nullptr;  // child; also retained here
    Size m_obViewSize;
    ScrollViewDirection m_eDirection = ScrollViewDirection::BOTH;
    bool m_bBounceable = true;
    bool m_bClippingToBounds = true;
    ScrollViewDelegate* m_pDelegate = nullptr;  // not retained

    bool m_bDragging = false;
    bool m_bTouchMoved = false;
    std::vector<Touch*> m_vTouches;  // claimed, not retained (the dispatcher owns them)
    Vec2 m_obTouchPoint;             // last finger position, in this node's space
    Vec2 m_obScrollDistance;         // last move per frame: the glide's start speed

    bool m_bAnimating = false;
    Vec2 m_obAnimatedTarget;
    float m_fMinScale = 0.5f, m_fMaxScale = 2.f;
};

}  // namespace engine
