// Scroll view: animated offsets report every frame and land exactly, a pager can
// take over mid-glide, a drag glides on after release and stays inside its
// bounds, the touch switch and the window decide what is claimed, and the
// children are clipped to the window.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "engine/Sprite.h"
#include "test_widgets_support.h"

using namespace engine;

namespace {

struct Recorder : ScrollViewDelegate {
    std::vector<Vec2> offsets;
    int zooms = 0;
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    void scrollViewDidZoom(ScrollView* view) override { ++zooms; }
};

// A paging view like the story screen's: 540 x 960 window over six pages.
ScrollView* makePager(widgets_test::World& world, Recorder& rec) {
    Layer* container = Layer::create();
    ScrollView* view = ScrollView::create(Size(540.f, 960.f), container);
    view->setContentSize(Size(540.f * 6, 960.f));
    view->setDirection(ScrollViewDirection::HORIZONTAL);
    view->setDelegate(&rec);
    world.scene()->addChild(view);
    return view;
}

// One finger through the dispatcher, a frame between events.
class Finger {
public:
    explicit Finger(widgets_test::World& world) : m_pWorld(&world) { m_pTouch = new Touch(); }
    ~Finger() { m_pTouch->release(); }
    void down(float x, float y) { send(x, y, TOUCH_BEGAN); }
    void move(float x, float y) { send(x, y, TOUCH_MOVED); }
    void up(float x, float y) { send(x, y, TOUCH_ENDED); }

private:
    void send(float x, float y, TouchPhase phase) {
        m_pTouch->setTouchInfo(0, x, y);
        Event event;
        std::vector<Touch*> touches{m_pTouch};
        Director::getInstance()->getTouchDispatcher()->dispatch(touches, &event, phase);
        m_pWorld->frames(1);
    }
    widgets_test::World* m_pWorld;
    Touch* m_pTouch;
};

}  // namespace

TEST(WidgetsScrollView, OffsetOverADurationReportsEveryFrameAndLandsExactly) {
    widgets_test::World world;
    Recorder rec;
    ScrollView* view = makePager(world, rec);
    EXPECT_EQ(view->minContainerOffset(), Vec2(-2700.f, 0.f));

    // Entering on story 4: from 0 to -1620 in 1.0125 s.
    view->setContentOffsetInDuration(Vec2(-1620.f, 0.f), 1620 / 1600.f);
    EXPECT_TRUE(view->isAnimatingOffset());
    world.frames(90);
    ASSERT_FALSE(rec.offsets.empty());
    EXPECT_EQ(rec.offsets.back(), Vec2(-1620.f, 0.f)) << "the last report is the exact target";
    EXPECT_EQ(view->getContentOffset(), Vec2(-1620.f, 0.f));
    EXPECT_FALSE(view->isAnimatingOffset());
    // About one report per frame of the 61-frame glide, always moving towards the target.
    EXPECT_GE(rec.offsets.size(), 60u);
    EXPECT_LE(rec.offsets.size(), 63u);
    for (size_t i = 1; i < rec.offsets.size(); ++i) EXPECT_LE(rec.offsets[i].x, rec.offsets[i - 1].x);
    EXPECT_LT(rec.offsets.front().x, 0.f);
    EXPECT_GT(rec.offsets.front().x, -1620.f);
    size_t reports = rec.offsets.size();
    world.frames(10);
    EXPECT_EQ(rec.offsets.size(), reports) << "nothing after the end";

    // A zero duration lands at once.
    view->setContentOffsetInDuration(Vec2(-540.f, 0.f), 0.f);
    EXPECT_EQ(view->getContentOffset(), Vec2(-540.f, 0.f));
    EXPECT_EQ(rec.offsets.back(), Vec2(-540.f, 0.f));
}

TEST(WidgetsScrollView, APagerCanStopAGlideAndStartAnother) {
    widgets_test::World world;
    Recorder rec;
    ScrollView* view = makePager(world, rec);
    view->setContentOffsetInDuration(Vec2(-1080.f, 0.f), 1.f);
    world.frames(20);
    // What the story screen does when a swipe ends: stop the view's selectors and
    // the container's moves, then glide to the new page.
    view->unscheduleAllSelectors();
    view->getContainer()->stopAllActions();
    Vec2 stoppedAt = view->getContentOffset();
    world.frames(5);
    EXPECT_EQ(view->getContentOffset(), stoppedAt);
    view->setContentOffsetInDuration(Vec2(-540.f, 0.f), 0.2f);
    world.frames(20);
    EXPECT_EQ(view->getContentOffset(), Vec2(-540.f, 0.f));
    EXPECT_EQ(rec.offsets.back(), Vec2(-540.f, 0.f));
}

TEST(WidgetsScrollView, DragThenReleaseGlidesAndStaysInBounds) {
    widgets_test::World world;
    struct Case {
        float startOffset;
        float step;           // finger movement per frame
        bool bounceable;
        float minEnd, maxEnd;  // where the glide must come to rest
    } cases[] = {
        // a fling in the middle: glides on well past where the finger let go
        {-1080.f, -30.f, true, -2700.f, -1080.f - 150.f - 100.f},
        // a fling towards the last page ends exactly at the edge
        {-2500.f, -40.f, true, -2700.f, -2700.f},
        // a fling back towards the first page, no bouncing
        {-200.f, 40.f, false, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "start " << c.startOffset << " step " << c.step);
        Recorder rec;
        ScrollView* view = makePager(world, rec);
        view->setBounceable(c.bounceable);
        view->setContentOffset(Vec2(c.startOffset, 0.f));
        Finger finger(world);
        float x = 270.f;
        finger.down(x, 480.f);
        EXPECT_TRUE(view->isDragging());
        for (int i = 0; i < 5; ++i) finger.move(x += c.step, 480.f);
        EXPECT_TRUE(view->isTouchMoved());
        float released = view->getContentOffset().x;
        EXPECT_NEAR(released, c.bounceable ? c.startOffset + 5 * c.step : std::fmax(-2700.f, std::fmin(0.f, c.startOffset + 5 * c.step)),
                    1e-3f);
        finger.up(x, 480.f);
        EXPECT_FALSE(view->isDragging());
        for (int i = 0; i < 300; ++i) {
            world.frames(1);
            float o = view->getContentOffset().x;
            EXPECT_LE(o, 0.f + 540.f * 0.2f + 1e-3f);
            EXPECT_GE(o, -2700.f - 540.f * 0.2f - 1e-3f);
            if (!c.bounceable) {
                EXPECT_LE(o, 0.f);
                EXPECT_GE(o, -2700.f);
            }
        }
        float rest = view->getContentOffset().x;
        EXPECT_GE(rest, c.minEnd - 1e-3f);
        EXPECT_LE(rest, c.maxEnd + 1e-3f);
        EXPECT_EQ(view->getContentOffset().y, 0.f) << "horizontal only";
        size_t reports = rec.offsets.size();
        world.frames(5);
        EXPECT_EQ(rec.offsets.size(), reports) << "the glide has stopped";
        view->removeFromParent();
    }
}

TEST(WidgetsScrollView, TouchSwitchAndWindowDecideWhatIsClaimed) {
    widgets_test::World world;
    // The prop bar's window: 400 x 70 at (70, 0) over an 800 x 70 strip.
    Recorder rec;
    ScrollView* view = ScrollView::create(Size(400.f, 70.f), Layer::create());
    view->setContentSize(Size(800.f, 70.f));
    view->setDirection(ScrollViewDirection::HORIZONTAL);
    view->setPosition(70.f, 0.f);
    view->setDelegate(&rec);
    world.scene()->addChild(view);
    world.frames(1);
    EXPECT_EQ(view->getViewRect().origin, Vec2(70.f, 0.f));

    struct Case { bool touchOn; float x, y; bool scrolls; } cases[] = {
        {true, 300.f, 35.f, true},
        {false, 300.f, 35.f, false},  // the switch off: no scrolling at all
        {true, 20.f, 35.f, false},    // left of the window
        {true, 300.f, 100.f, false},  // above it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "touch " << c.touchOn << " at " << c.x << "," << c.y);
        view->setTouchEnabled(c.touchOn);
        view->setContentOffset(Vec2(0.f, 0.f));
        rec.offsets.clear();
        Finger finger(world);
        finger.down(c.x, c.y);
        EXPECT_EQ(view->isDragging(), c.scrolls);
        finger.move(c.x - 40.f, c.y);
        finger.move(c.x - 80.f, c.y);
        finger.up(c.x - 80.f, c.y);
        world.frames(200);  // the glide comes to rest
        if (c.scrolls) {
            EXPECT_LT(view->getContentOffset().x, -79.f);
            EXPECT_FALSE(rec.offsets.empty());
        } else {
            EXPECT_EQ(view->getContentOffset(), Vec2(0.f, 0.f));
            EXPECT_TRUE(rec.offsets.empty());
        }
    }
}

TEST(WidgetsScrollView, LeavingTheStageMidDragForgetsTheFinger) {
    widgets_test::World world;
    Recorder rec;
    ScrollView* view = makePager(world, rec);
    world.frames(1);
    {
        Finger finger(world);
        finger.down(300.f, 480.f);
        finger.move(260.f, 480.f);
        ASSERT_TRUE(view->isDragging());
        view->retain();
        view->removeFromParentAndCleanup(false);  // the finger's lift never reaches it
        EXPECT_FALSE(view->isDragging());
        finger.up(260.f, 480.f);
        world.scene()->addChild(view);
        view->release();
    }
    view->setContentOffset(Vec2(0.f, 0.f));
    Finger again(world);
    again.down(300.f, 480.f);
    EXPECT_TRUE(view->isDragging()) << "a new drag is taken";
    again.move(260.f, 480.f);
    EXPECT_LT(view->getContentOffset().x, -39.f);
    again.up(260.f, 480.f);
}

TEST(WidgetsScrollView, ChildrenAreClippedToTheWindow) {
    widgets_test::World world;
    Layer* strip = Layer::create();
    Sprite* item = Sprite::create();
    item->setTextureRect(Rect(0, 0, 50, 50));
    item->setPosition(650.f, 40.f);  // outside the window: still drawn, but clipped
    strip->addChild(item);
    ScrollView* view = ScrollView::create(Size(400.f, 70.f), strip);
    view->setContentSize(Size(800.f, 70.f));
    view->setPosition(70.f, 0.f);
    world.scene()->addChild(view);
    world.frames(1);

    bool sawClipped = false;
    for (const auto& b : world.renderer().getBatches()) {
        if (b.quads.empty()) continue;
        EXPECT_TRUE(b.clipped);
        EXPECT_TRUE(b.scissor.equals(Rect(70.f, 0.f, 400.f, 70.f)));
        sawClipped = true;
    }
    EXPECT_TRUE(sawClipped);

    view->setClippingToBounds(false);
    world.frames(1);
    for (const auto& b : world.renderer().getBatches()) EXPECT_FALSE(b.clipped);
}

TEST(WidgetsScrollView, ZoomTellsTheDelegate) {
    widgets_test::World world;
    Recorder rec;
    ScrollView* view = makePager(world, rec);
    view->setZoomScale(1.5f);
    EXPECT_EQ(rec.zooms, 1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
    view->setZoomScale(10.f);  // held at the maximum
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.f);
}
