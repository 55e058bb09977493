// Bar progress node: the percentage is held in 0..100, the uncovered part follows
// midpoint and change rate, and the drawn quad cuts positions and texture
// coordinates alike (also for a picture stored rotated in its sheet).
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "test_widgets_support.h"

using namespace engine;

namespace {

Texture2D* makeTexture(int w, int h) {
    std::vector<uint8_t> rgba((size_t)w * h * 4, 255);
    Texture2D* tex = new Texture2D();
    tex->initWithRGBA(rgba.data(), w, h);
    tex->autorelease();
    return tex;
}

}  // namespace

TEST(WidgetsProgress, PercentageIsHeldBetweenZeroAndHundred) {
    widgets_test::World world;
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(makeTexture(100, 20)));
    ASSERT_NE(bar, nullptr);
    struct Case { float in, out; } cases[] = {
        {-10.f, 0.f}, {150.f, 100.f}, {0.f, 0.f}, {100.f, 100.f}, {42.5f, 42.5f}, {NAN, 0.f},
    };
    for (const Case& c : cases) {
        bar->setPercentage(c.in);
        EXPECT_FLOAT_EQ(bar->getPercentage(), c.out) << "in " << c.in;
    }
}

TEST(WidgetsProgress, NoSpriteGivesNothing) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST(WidgetsProgress, VisibleFractionFollowsMidpointAndChangeRate) {
    widgets_test::World world;
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(makeTexture(100, 20)));
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressTimer::Type::BAR);
    struct Case {
        Vec2 mid, rate;
        float percent;
        float x0, x1, y0, y1;
    } cases[] = {
        // fills from the left (the score bar)
        {{0.f, 0.f}, {1.f, 0.f}, 25.f, 0.f, 0.25f, 0.f, 1.f},
        {{0.f, 0.f}, {1.f, 0.f}, 0.f, 0.f, 0.f, 0.f, 1.f},
        {{0.f, 0.f}, {1.f, 0.f}, 100.f, 0.f, 1.f, 0.f, 1.f},
        // from the right
        {{1.f, 0.f}, {1.f, 0.f}, 25.f, 0.75f, 1.f, 0.f, 1.f},
        // from the middle outwards
        {{0.5f, 0.5f}, {1.f, 0.f}, 50.f, 0.25f, 0.75f, 0.f, 1.f},
        // from the bottom up
        {{0.f, 0.f}, {0.f, 1.f}, 40.f, 0.f, 1.f, 0.f, 0.4f},
        // both axes shrink towards the top right corner
        {{1.f, 1.f}, {1.f, 1.f}, 50.f, 0.5f, 1.f, 0.5f, 1.f},
        // a midpoint near the edge pushes the bar back inside
        {{0.9f, 0.f}, {1.f, 0.f}, 40.f, 0.6f, 1.f, 0.f, 1.f},
    };
    for (const Case& c : cases) {
        bar->setMidpoint(c.mid);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        Rect f = bar->getVisibleFraction();
        SCOPED_TRACE(::testing::Message() << "mid " << c.mid.x << "," << c.mid.y << " rate " << c.rate.x
                                          << "," << c.rate.y << " " << c.percent << "%");
        EXPECT_NEAR(f.getMinX(), c.x0, 1e-5f);
        EXPECT_NEAR(f.getMaxX(), c.x1, 1e-5f);
        EXPECT_NEAR(f.getMinY(), c.y0, 1e-5f);
        EXPECT_NEAR(f.getMaxY(), c.y1, 1e-5f);
    }
}

TEST(WidgetsProgress, DrawnQuadCutsPositionAndTextureTogether) {
    widgets_test::World world;
    // The bar picture is the right half of a 200 x 20 sheet.
    Sprite* sprite = Sprite::createWithTexture(makeTexture(200, 20), Rect(100, 0, 100, 20));
    ProgressTimer* bar = ProgressTimer::create(sprite);
    ASSERT_NE(bar, nullptr);
    bar->setMidpoint(Vec2(0.f, 0.f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    bar->setPercentage(30.f);
    bar->setPosition(200.f, 300.f);  // anchor at the centre: spans x 150..250
    world.scene()->addChild(bar);
    world.frames(1);

    Quad q;
    ASSERT_TRUE(bar->computeQuad(q));
    EXPECT_NEAR(q.bl.x, 150.f, 1e-3f);
    EXPECT_NEAR(q.br.x, 180.f, 1e-3f);
    EXPECT_NEAR(q.bl.y, 290.f, 1e-3f);
    EXPECT_NEAR(q.tl.y, 310.f, 1e-3f);
    EXPECT_NEAR(q.bl.u, 0.5f, 1e-5f);
    EXPECT_NEAR(q.br.u, 0.65f, 1e-5f);
    EXPECT_NEAR(q.tr.u, 0.65f, 1e-5f);

    // What reaches the renderer is that one quad.
    size_t quads = 0;
    for (const auto& b : world.renderer().getBatches()) quads += b.quads.size();
    EXPECT_EQ(quads, 1u);

    bar->setPercentage(0.f);
    EXPECT_FALSE(bar->computeQuad(q)) << "an empty bar draws nothing";
}

TEST(WidgetsProgress, RotatedSheetFrameIsCutAlongThePicture) {
    widgets_test::World world;
    // A 40 x 10 picture stored turned clockwise: it covers 10 x 40 sheet pixels.
    Texture2D* sheet = makeTexture(64, 64);
    SpriteFrame* frame = SpriteFrame::createWithTexture(sheet, Rect(0, 0, 40, 10), true, Vec2(),
                                                        Size(40, 10));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ProgressTimer* bar = ProgressTimer::create(sprite);
    ASSERT_NE(bar, nullptr);
    bar->setMidpoint(Vec2(0.f, 0.f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    bar->setPercentage(50.f);
    world.scene()->addChild(bar);
    world.frames(1);

    // The full picture's quad, for comparison: the half bar's right edge must sit
    // halfway between its left and right texture coordinates.
    Quad full = sprite->computeQuad();
    Quad q;
    ASSERT_TRUE(bar->computeQuad(q));
    EXPECT_NEAR(q.br.x - q.bl.x, 20.f, 1e-3f);
    EXPECT_NEAR(q.bl.u, full.bl.u, 1e-5f);
    EXPECT_NEAR(q.bl.v, full.bl.v, 1e-5f);
    EXPECT_NEAR(q.br.u, (full.bl.u + full.br.u) * 0.5f, 1e-5f);
    EXPECT_NEAR(q.br.v, (full.bl.v + full.br.v) * 0.5f, 1e-5f);
    EXPECT_NEAR(q.tr.v, (full.tl.v + full.tr.v) * 0.5f, 1e-5f);
}

TEST(WidgetsProgress, TrimmedPictureIsCutWhereItsWholeBoxWouldBe) {
    widgets_test::World world;
    // A 100 x 20 bar whose first and last 20 columns were transparent and cut
    // away: the sheet keeps columns 20..80 (60 x 20) at its top left.
    SpriteFrame* frame = SpriteFrame::createWithTexture(makeTexture(64, 32), Rect(0, 0, 60, 20), false,
                                                        Vec2(0.f, 0.f), Size(100, 20));
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    ASSERT_NE(bar, nullptr);
    bar->setMidpoint(Vec2(0.f, 0.f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    bar->setAnchorPoint(Vec2(0.f, 0.f));
    world.scene()->addChild(bar);
    world.frames(1);
    struct Case { float percent; bool drawn; float x1, u1; } cases[] = {
        {50.f, true, 50.f, 30.f / 64.f},  // half the box: half the picture
        {10.f, false, 0.f, 0.f},          // still inside the cut-away border
        {90.f, true, 80.f, 60.f / 64.f},  // past the picture: all of it
    };
    for (const Case& c : cases) {
        bar->setPercentage(c.percent);
        Quad q;
        ASSERT_EQ(bar->computeQuad(q), c.drawn) << c.percent;
        if (!c.drawn) continue;
        EXPECT_NEAR(q.bl.x, 20.f, 1e-3f) << c.percent;
        EXPECT_NEAR(q.br.x, c.x1, 1e-3f) << c.percent;
        EXPECT_NEAR(q.bl.u, 0.f, 1e-5f) << c.percent;
        EXPECT_NEAR(q.br.u, c.u1, 1e-5f) << c.percent;
    }
}

TEST(WidgetsProgress, ProgressActionsMoveThePercentage) {
    widgets_test::World world;
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(makeTexture(10, 10)));
    ASSERT_NE(bar, nullptr);
    world.scene()->addChild(bar);
    bar->setPercentage(20.f);
    bar->runAction(ProgressTo::create(0.5f, 70.f));
    world.frames(15);  // a quarter of a second: halfway
    EXPECT_NEAR(bar->getPercentage(), 45.f, 0.5f);
    world.frames(16);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 70.f);

    bar->runAction(ProgressFromTo::create(0.25f, 0.f, 150.f));
    world.frames(20);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.f) << "the action cannot push past full";
}
