// What nodes hand the renderer: batch breaks (texture, blend, clip), solid
// rectangles, tint and opacity; frame animation timing; the texture cache's
// asynchronous loads in request order and its failures.
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "test_render_support.h"

using namespace engine;

namespace {

// Builds small node trees, draws them through the fixture's renderer and reads back the recorded
// batches, draw calls and quads. Set-up loads the sheet's frames after the base fixture is ready,
// and the tests then create sprites by frame name. The second half leaves drawing aside: it steps
// an animation by hand and sends requests to the texture cache. Asynchronous completions arrive
// only while the scheduler is updated, so those tests pump it themselves or deliberately do not.
// The caches and the director are singletons, so a test that counts live objects first tears them
// down.
class BatchTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("render_sheet.plist");
    }
};

// A tree of sprites in drawing order, described as (texture, blend) letters.
TEST_F(BatchTest, ConsecutiveQuadsOfOneTextureAndBlendShareADrawCall) {
    Texture2D* sheet = TextureCache::getInstance()->addImage("render_sheet.png");
    Texture2D* glyphs = TextureCache::getInstance()->addImage("render_glyphs.png");
    // Stops here if a picture is missing, since the cases below would otherwise build sprites on a
    // null texture.
    ASSERT_TRUE(sheet && glyphs);
    struct Case { const char* order; unsigned int drawCalls; };
    // s = sheet, g = glyph sheet, a = sheet additive, c = solid colour (no texture)
    const Case cases[] = {{"ssss", 1}, {"ssgg", 2}, {"sgsg", 4}, {"ssas", 3},
                          {"cccs", 2}, {"", 0},     {"aaaa", 1}};
    // Quads are expected in child order, without regrouping: "sgsg" changes texture at every step
    // and needs 4 calls, while "ssas" splits into ss, a, s and needs 3. The empty string leaves a
    // root without children, so no call and no quad.
    for (const Case& c : cases) {
        Node* root = Node::create();
        for (const char* p = c.order; *p; ++p) {
            Sprite* s = *p == 'g' ? Sprite::createWithTexture(glyphs)
                        : *p == 'c' ? Sprite::create()
                                    : Sprite::createWithSpriteFrameName("upright.png");
            // A sprite made without a texture gets its size from this rectangle.
            if (*p == 'c') s->setTextureRect(Rect(0, 0, 5, 5));
            // Same frame and texture as the 's' sprites, so only the blend function can cause the
            // break.
            if (*p == 'a') s->setBlendFunc(BlendFunc::ADDITIVE);
            root->addChild(s);
        }
        drawFrame(root);
        EXPECT_EQ(m_tRenderer.getDrawCalls(), c.drawCalls) << c.order;
        // Batching must not lose or merge quads: one is expected per letter, however the calls are
        // split.
        EXPECT_EQ(m_tRenderer.getQuadCount(), std::string(c.order).size()) << c.order;
    }
}

TEST_F(BatchTest, BatchNodeChildrenDrawInOneCall) {
    SpriteBatchNode* batch = SpriteBatchNode::create("render_sheet.png", 50);
    ASSERT_NE(batch, nullptr);
    for (int i = 0; i < 40; ++i) {
        // Two frames alternate while the z order cycles through 0, 1 and 2, so the drawing order
        // mixes the frames. Both lie on the same sheet, which is what lets all 40 quads share one
        // call.
        Sprite* s = Sprite::createWithSpriteFrameName(i % 2 ? "upright.png" : "turned.png");
        s->setPosition(10.f * i, 20.f);
        batch->addChild(s, i % 3);
    }
    EXPECT_EQ(batch->getTexture(), TextureCache::getInstance()->textureForKey("render_sheet.png"));
    drawFrame(batch);
    EXPECT_EQ(m_tRenderer.getDrawCalls(), 1u);
    EXPECT_EQ(m_tRenderer.getQuadCount(), 40u);
    // The blend is set on the batch node alone, and the children are left as they were; the single
    // recorded batch must still carry it.
    batch->setBlendFunc(BlendFunc::ADDITIVE);
    drawFrame(batch);
    ASSERT_EQ(m_tRenderer.getBatches().size(), 1u);
    EXPECT_EQ(m_tRenderer.getBatches()[0].blend, BlendFunc::ADDITIVE);
    batch->removeAllChildren();
    drawFrame(batch);
    EXPECT_EQ(m_tRenderer.getDrawCalls(), 0u);
}

TEST_F(BatchTest, ClipRectanglesNestAndBreakBatches) {
    Sprite* s = Sprite::createWithSpriteFrameName("upright.png");
    // The frame is opened by hand because the clip calls have to fall between the visits. The same
    // sprite is drawn five times, so texture and blend never change and only the clip can break a
    // batch.
    m_tRenderer.beginFrame(Size(540, 960), 540, 960, Color4F());
    s->visit();
    m_tRenderer.pushScissor(Rect(0, 0, 100, 100));
    s->visit();
    // This rectangle spans 50..150 on both axes and the outer one 0..100, so what remains is
    // 50..100, a 50 x 50 area.
    m_tRenderer.pushScissor(Rect(50, 50, 100, 100));
    s->visit();
    // Popping returns to the outer clip, not to an unclipped state. The next quad has the same
    // scissor as the second batch but cannot join it, because the inner batch was drawn in
    // between.
    m_tRenderer.popScissor();
    s->visit();
    m_tRenderer.popScissor();
    s->visit();
    m_tRenderer.endFrame();
    const auto& b = m_tRenderer.getBatches();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_FALSE(b[0].clipped);
    EXPECT_TRUE(b[1].scissor.equals(Rect(0, 0, 100, 100)));
    EXPECT_TRUE(b[2].scissor.equals(Rect(50, 50, 50, 50)));  // intersection
    EXPECT_TRUE(b[3].scissor.equals(Rect(0, 0, 100, 100)));
    EXPECT_FALSE(b[4].clipped);
}

TEST_F(BatchTest, BlankSpriteIsASolidRectangleInItsColourAndOpacity) {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, 540, 960));
    s->setColor(Color3B(10, 20, 30));
    s->setOpacity(125);
    s->setPosition(270, 480);
    // Half of 540 x 960 is 270 x 480. Centred on (270, 480), it reaches from 270 - 135 = 135 to
    // 405 across and from 480 - 240 = 240 to 720 up.
    s->setScale(0.5f);
    drawFrame(s);
    ASSERT_EQ(m_tRenderer.getBatches().size(), 1u);
    const auto& b = m_tRenderer.getBatches()[0];
    EXPECT_EQ(b.texture, nullptr);
    const Quad& q = b.quads[0];
    EXPECT_FLOAT_EQ(q.bl.x, 135.f);
    EXPECT_FLOAT_EQ(q.bl.y, 240.f);
    EXPECT_FLOAT_EQ(q.tr.x, 405.f);
    EXPECT_FLOAT_EQ(q.tr.y, 720.f);
    // Colour is not premultiplied: the shader multiplies it with the texture.
    EXPECT_EQ(q.tr.r, 10);
    EXPECT_EQ(q.tr.g, 20);
    EXPECT_EQ(q.tr.b, 30);
    EXPECT_EQ(q.tr.a, 125);
}

TEST_F(BatchTest, ParentOpacityCascadesIntoSpriteQuads) {
    Node* parent = Node::create();
    // Both cascade flags are switched on explicitly, as the test depends on the parent's opacity
    // and colour reaching the child.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    Sprite* s = Sprite::createWithSpriteFrameName("upright.png");
    parent->addChild(s);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 255));
    s->setOpacity(128);
    drawFrame(parent);
    const Quad& q = m_tRenderer.getBatches()[0].quads[0];
    // 128 * 128 / 255 is about 64.25, so a tolerance of one allows for either rounding. The child
    // keeps its own colour, and the parent's zero green removes that channel while red stays full.
    EXPECT_NEAR(q.bl.a, 64, 1);
    EXPECT_EQ(q.bl.g, 0);
    EXPECT_EQ(q.bl.r, 255);
}

TEST_F(BatchTest, AnimateShowsFrameIDuringItsSlot) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<SpriteFrame*> frames = {cache->spriteFrameByName("upright.png"),
                                        cache->spriteFrameByName("turned.png"),
                                        cache->spriteFrameByName("trimmed.png")};
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    SpriteFrame* original = cache->spriteFrameByName("trimmed.png");
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f);
    anim->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(anim);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    animate->startWithTarget(sprite);
    // Frame k of 1/60 s: slot boundaries at frames 6 and 12, done at 18.
    struct Step { int frame; int shown; };
    // Each boundary is tested on the frame before it and on the frame itself: 5/60 s is still in
    // the first 0.1 s slot, 6/60 s already belongs to the second. At 18 the last picture stays up.
    const Step steps[] = {{1, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {17, 2}, {18, 2}};
    int frame = 0;
    for (const Step& st : steps) {
        // The counter carries on from one table row to the next, so the rows must be in ascending
        // order.
        while (frame < st.frame) {
            animate->step(1.f / 60.f);
            ++frame;
        }
        EXPECT_TRUE(sprite->isFrameDisplayed(frames[st.shown])) << "frame " << st.frame;
    }
    EXPECT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_TRUE(sprite->isFrameDisplayed(original));

    // Loops repeat the frames; an empty animation is harmless.
    anim->setLoops(2);
    anim->setRestoreOriginalFrame(false);
    // A new action is made after the loop count has changed; its duration is 3 frames * 0.1 s * 2
    // loops = 0.6 s.
    Animate* twice = Animate::create(anim);
    EXPECT_FLOAT_EQ(twice->getDuration(), 0.6f);
    twice->startWithTarget(sprite);
    for (int i = 0; i < 20; ++i) twice->step(1.f / 60.f);  // 0.333 s: second loop, frame 0
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    Animate* empty = Animate::create(Animation::create());
    empty->startWithTarget(sprite);
    empty->step(1.f);
    EXPECT_TRUE(empty->isDone());
}

// Helper target for the selector form of the asynchronous load.
class LoadRecorder : public Ref {
public:
    // Keeps the bare pointer without retaining it, and records null too, so a failed load still
    // takes its place in the order.
    void loaded(Ref* texture) { order.push_back(texture); }
    std::vector<Ref*> order;
};

TEST_F(BatchTest, AsyncLoadsCompleteOnTheMainThreadInRequestOrder) {
    TextureCache* cache = TextureCache::getInstance();
    LogCapture logs;
    auto* recorder = new LoadRecorder();
    std::vector<std::string> seen;
    const std::thread::id mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    const char* names[] = {"render_glyphs.png", "nowhere.png", "render_sheet.png", "render_glyphs.png"};
    for (const char* n : names) {
        std::string name = n;
        // The name is captured by value because the loop's string is gone before the callback
        // runs. Everything else is captured by reference and lives until the end of the test.
        cache->addImageAsync(name, [&, name](Texture2D* t) {
            seen.push_back(name + (t ? ":ok" : ":null"));
            allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
        });
        // Each name is requested in both forms, which makes eight requests and four entries in
        // each of the two records.
        cache->addImageAsync(name, recorder, callfuncO_selector(LoadRecorder::loaded));
    }
    EXPECT_TRUE(seen.empty());  // nothing runs before the main thread drains its queue
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Updating with zero time runs the queued completions without advancing any clock. The short
    // sleep leaves the loader time to work, and the deadline turns a lost completion into a failed
    // assertion, not a hang.
    while (cache->getPendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        scheduler->update(0.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(cache->getPendingAsyncCount(), 0u);
    EXPECT_TRUE(allOnMain);
    // Comparing the whole list checks order and outcome together: the missing file must report
    // null in second place and not be skipped or moved to the end.
    EXPECT_EQ(seen, (std::vector<std::string>{"render_glyphs.png:ok", "nowhere.png:null",
                                              "render_sheet.png:ok", "render_glyphs.png:ok"}));
    Ref* glyphs = cache->textureForKey("render_glyphs.png");
    ASSERT_EQ(recorder->order.size(), 4u);
    EXPECT_EQ(recorder->order[0], glyphs);
    EXPECT_EQ(recorder->order[1], nullptr);
    EXPECT_EQ(recorder->order[3], glyphs);  // the second request finds the cached texture
    EXPECT_EQ(recorder->getReferenceCount(), 1u);  // retained only while requests were open
    EXPECT_TRUE(logs.contains("nowhere.png"));
    recorder->release();
}

// The director goes (a test host torn down, the app quitting) while a decoded
// picture still waits for the main thread: nothing may stay alive for it.
TEST_F(BatchTest, PurgeWithACompletionStillQueuedLeavesNothingBehind) {
    // Everything that earlier set-up created is torn down before counting, so the baseline holds
    // no singleton or autoreleased object that would vanish later and hide a leak.
    Director::purge();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance()->clear();
    long baseline = Ref::liveCount();
    Director::getInstance();
    auto* recorder = new LoadRecorder();
    TextureCache::getInstance()->addImageAsync("render_glyphs.png", recorder,
                                               callfuncO_selector(LoadRecorder::loaded));
    // The loader decodes and queues the completion; nobody runs a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The same three steps as before the baseline, in the same order, so that the two counts can
    // be compared.
    Director::purge();
    TextureCache::destroyInstance();
    AutoreleasePool::getInstance()->clear();
    EXPECT_TRUE(recorder->order.empty()) << "no call-back into a world that has gone";
    // The one reference left is the test's own: the request must give up its hold even though its
    // callback never ran.
    EXPECT_EQ(recorder->getReferenceCount(), 1u);
    // The recorder was created after the baseline, so it has to go before the final count.
    recorder->release();
    EXPECT_EQ(Ref::liveCount(), baseline);
}

TEST_F(BatchTest, CacheRemovalAndSynchronousFailures) {
    TextureCache* cache = TextureCache::getInstance();
    LogCapture logs;
    EXPECT_EQ(cache->addImage("no/such.png"), nullptr);
    EXPECT_TRUE(logs.contains("no/such.png"));
    EXPECT_EQ(cache->addImage("render_sheet.plist"), nullptr);  // exists, not a picture
    Texture2D* t = cache->addImage("render_glyphs.png");
    ASSERT_NE(t, nullptr);
    // The same pointer shows that the second request was answered from the cache.
    EXPECT_EQ(cache->addImage("render_glyphs.png"), t);
    Sprite* user = Sprite::createWithTexture(t);
    // Removal ends only the cache's own hold; the sprite created above keeps the texture usable,
    // which is why its width can still be read.
    cache->removeTextureForKey("render_glyphs.png");
    EXPECT_EQ(cache->textureForKey("render_glyphs.png"), nullptr);
    EXPECT_EQ(user->getTexture()->getPixelsWide(), 30);  // still alive through the sprite
    EXPECT_NE(cache->addImage("render_glyphs.png"), nullptr);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

}  // namespace
