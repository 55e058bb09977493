// The engine's one reset point: every piece of process-wide engine state is
// dirtied, then resetEngine() must give back what a fresh process has.
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "engine/engine.h"
#include "test_core_support.h"

using namespace engine;
using coretest::CoreTest;
using coretest::ScopedAppSettings;

namespace {

// Proves the reset by comparison. The test records the opening random numbers and the live-object
// count, leaves traces in the engine's singletons, then calls resetEngine() twice and checks each
// of them after both calls. Assertions along the way confirm that caches and counters really were
// filled, since an empty one would pass for nothing. Listener serves as scheduled node, action
// target and notification observer at once, so several subsystems refer to the same object. The
// reference values must be taken before the random source is reseeded and overridden.
class Listener : public Node {
public:
    int iHeard = 0;
    void heard(Ref*) { ++iHeard; }
};

// The first numbers of a fresh process (rand() seeds itself with 1).
std::vector<int> firstRandoms() {
    // Rewinds the generator before drawing. A braced list is evaluated left to right, so the three
    // numbers come in a fixed order.
    resetRandom();
    return {engine::rand(), engine::rand(), engine::rand()};
}

// Gives each case its own temporary directory to write in, so a settings file from another run
// cannot affect the result.
class ResetTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // mkdtemp() replaces the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/engine-reset-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_strData = std::string(tmpl) + "/";
    }
    void TearDown() override {
        // The engine is reset first, while its writable directory still exists.
        CoreTest::TearDown();
        std::string cmd = "rm -rf '" + m_strData + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string m_strData;
};

TEST_F(ResetTest, PutsEveryPieceOfEngineStateBack) {
    const std::vector<int> fresh = firstRandoms();
    const long baseline = Ref::liveCount();
    AppSettings app;
    app.obDesignSize = Size(320, 480);
    app.vFallbackFonts = {"render_glyphs.png"};  // read and cached, though no font
    ScopedAppSettings scoped(app);
    LogCapture logs;  // belongs to the test, not to the engine: it keeps listening

    // Files, settings store, font files.
    FileUtils* fu = FileUtils::getInstance();
    fu->setAssetRoot(BA_TEST_FIXTURES "/engine");
    fu->addSearchPath("sub");
    fu->setWritablePath(m_strData);
    // No flush follows, so the value 7 lives only in memory; the check for -1 after the reset
    // depends on that.
    UserDefault::getInstance()->setIntegerForKey("UNSAVED", 7);

    // Director: a view, a running scene with a scheduled node, an action, input.
    GLView* view = GLView::create(100, 200);
    m_pDirector->setOpenGLView(view);
    Scene* scene = runScene();
    auto* listener = new Listener();
    listener->init();
    listener->autorelease();
    scene->addChild(listener);
    scene->addChild(LabelTTF::create("x", "Arial", 12));
    // An area of 4 x 4 gives the hand-driven visit() below something to draw.
    Sprite* quad = Sprite::create();
    quad->setTextureRect(Rect(0, 0, 4, 4));
    scene->addChild(quad);
    ASSERT_GT(LabelTTF::getCachedFontCount(), 0u);
    listener->runAction(MoveBy::create(5.f, Vec2(10, 0)));
    listener->scheduleUpdate();
    Layer* input = Layer::create();
    scene->addChild(input);
    input->setKeypadEnabled(true);
    input->setTouchEnabled(true);
    // No frame runs between here and the reset; the drawing below is driven by hand, so the pause
    // does not get in its way.
    m_pDirector->pause();
    m_pDirector->setAnimationInterval(1.0 / 30.0);

    // Caches.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("render_sheet.plist");
    ASSERT_NE(TextureCache::getInstance()->addImage("render_glyphs.png"), nullptr);
    Animation* anim = Animation::create();
    anim->addSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("upright.png"));
    AnimationCache::getInstance()->addAnimation(anim, "walk");

    // Notifications, audio, the pool.
    NotificationCenter::getInstance()->addObserver(listener, callfuncO_selector(Listener::heard), "PING",
                                                   nullptr);
    AudioEngine::getInstance()->playEffect("boom.ogg");
    ASSERT_FALSE(AudioEngine::getInstance()->getNullBackend()->calls().empty());
    Node::create();  // waits in the pool

    // Renderer, GL flag, random numbers, clock.
    NullRenderer installed;
    Renderer::setInstance(&installed);
    // With nothing installed, getInstance() still returns a renderer, and the frame below is
    // counted on that one. Installing the local object again afterwards gives the reset two things
    // to undo: a used counter and an installed pointer.
    Renderer::setInstance(nullptr);
    Renderer::getInstance()->beginFrame(Size(10, 10), 10, 10, Color4F());
    scene->visit();
    Renderer::getInstance()->endFrame();
    ASSERT_GT(Renderer::getInstance()->getDrawCalls(), 0u);
    Renderer::setInstance(&installed);
    setGLContextAvailable(true);
    engine::srand(99);
    // Pins the clock to 1000 seconds after the epoch, far from the real time that timeNow() must
    // return to.
    setTimeOverride([] { return (time_t)1000; });
    setRandOverride([] { return 5; });

    for (int pass = 0; pass < 2; ++pass) {  // a second reset finds nothing left and is harmless
        SCOPED_TRACE(pass);
        resetEngine();
        // Singletons are fetched again in each pass, because pointers taken before the reset, such
        // as fu or listener, may no longer be valid.
        Director* d = Director::getInstance();
        EXPECT_EQ(d->getRunningScene(), nullptr);
        EXPECT_EQ(d->getOpenGLView(), nullptr);
        EXPECT_FALSE(d->isPaused());
        EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
        EXPECT_EQ(d->getTotalFrames(), 0u);
        // With the 100 x 200 view gone, the size comes from the design size set above.
        EXPECT_EQ(d->getWinSize(), Size(320, 480)) << "the application's settings stay";
        EXPECT_EQ(SpriteFrameCache::getInstance()->getFrameCount(), 0u);
        EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
        EXPECT_EQ(AnimationCache::getInstance()->getAnimation("walk"), nullptr);
        EXPECT_EQ(NotificationCenter::getInstance()->getObserverCount(), 0u);
        EXPECT_TRUE(AudioEngine::getInstance()->getNullBackend()->calls().empty());
        EXPECT_EQ(LabelTTF::getCachedFontCount(), 0u);
        EXPECT_EQ(FileUtils::getInstance()->getAssetRoot(), "");
        EXPECT_TRUE(FileUtils::getInstance()->getSearchPaths().empty());
        EXPECT_EQ(Renderer::getInstalled(), nullptr);
        EXPECT_EQ(Renderer::getInstance()->getDrawCalls(), 0u);
        EXPECT_FALSE(isGLContextAvailable());
        EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
        // The value that was never flushed is gone, as after a killed process.
        FileUtils::getInstance()->setWritablePath(m_strData);
        // -1 is the fallback passed in, so getting it back shows that the key is absent.
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("UNSAVED", -1), -1);
        // Drops the instances these checks have just created, so the next pass does not inherit
        // the writable path.
        UserDefault::purge();
        FileUtils::destroyInstance();
        // These draws move the generator on, so the second pass also shows that the reset rewinds
        // it.
        std::vector<int> now = {engine::rand(), engine::rand(), engine::rand()};
        EXPECT_EQ(now, fresh);
        EXPECT_NEAR((double)timeNow(), (double)std::time(nullptr), 5.0);
    }
    // The checks call Director::getInstance() after the reset, so that director must go before
    // live objects are compared with the baseline.
    Director::purge();
    EXPECT_EQ(Ref::liveCount(), baseline);
    // Empties the capture so that only the message logged next can match.
    logs.clear();
    log("still heard");
    EXPECT_TRUE(logs.contains("still heard")) << "the test's own log sink is left alone";
}

}  // namespace
