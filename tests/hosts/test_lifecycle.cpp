// The application delegate's life cycle through the headless host: what the trip
// to the background does to music and effects under each sound switch, the
// re-created surface path, and the display settings of the launch.
#include <gtest/gtest.h>
#include "AppDelegate.h"
#include "GameGlobals.h"
#include "GameReset.h"
#include "HostTestUtil.h"
#include "common/NativeEntry.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "headless/HeadlessHost.h"

using namespace engine;

namespace {

// Each test runs against a temporary asset tree holding one music file, with its data directory
// inside that same tree. The application is reset both before and after a test, so a test that
// stops early at a failed assertion still leaves a clean start for the next.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetApplication();
        registerShowcaseScene();
        mkdir((assets / "music").c_str(), 0755);
        writeText(assets / "music/Music_Back.ogg", "x");
        options.assetsDir = assets.path();
        options.dataDir = assets / "data";
    }
    void TearDown() override {
        resetApplication();
    }
    TempDir assets;
    HeadlessOptions options;
};

TEST_F(LifecycleTest, BackgroundAndForegroundFollowTheSoundSwitches) {
    // The four rows cover every combination of the two switches. The pause and resume counts
    // follow the music switch alone, and the stop count follows the voice switch alone.
    struct Case {
        bool music, voice;
        int pauses, stops, resumes;
    } cases[] = {
        {true, true, 1, 1, 1},
        {false, true, 0, 1, 0},  // music off: left untouched, and not resumed on return
        {true, false, 1, 0, 1},
        {false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        HeadlessHost host(options);
        host.launch({"showcase"});
        host.step(3);
        AudioEngine* audio = AudioEngine::getInstance();
        audio->playBackgroundMusic("music/Music_Back.ogg", true);
        if (!c.music) audio->pauseBackgroundMusic();  // what the title screen's switch does
        g_bAllowedMusic = c.music;
        g_bAllowedVoice = c.voice;
        NullAudioBackend* rec = audio->getNullBackend();
        ASSERT_NE(rec, nullptr);
        // Drops what the setup above recorded, so the counts below cover only the trip to the
        // background and back. Otherwise the pause made for a music-off row could be counted
        // against its expected 0.
        rec->clearCalls();

        unsigned int framesBefore = Director::getInstance()->getTotalFrames();
        host.enterBackground();
        EXPECT_FALSE(Director::getInstance()->isAnimating());
        host.step(10);  // a phone's app clock stands still in the background
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), framesBefore);
        host.enterForeground();
        EXPECT_TRUE(Director::getInstance()->isAnimating());
        // One step is enough: the count stood still through the ten steps before, so any increase
        // comes from running again.
        host.step(1);
        EXPECT_GT(Director::getInstance()->getTotalFrames(), framesBefore);

        SCOPED_TRACE(::testing::Message() << "music " << c.music << " voice " << c.voice);
        EXPECT_EQ(rec->countOf("pauseMusic"), c.pauses);
        EXPECT_EQ(rec->countOf("stopAllEffects"), c.stops);
        EXPECT_EQ(rec->countOf("resumeMusic"), c.resumes);
        // Music that was on must be playing again after the return, and music paused before the
        // trip must still be silent.
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), c.music);
        resetGameState();
    }
}

// Counts how often the notification arrives; the argument sent with it is ignored.
class ForegroundListener : public Ref {
public:
    int heard = 0;
    void onForeground(Ref*) { ++heard; }
};

TEST_F(LifecycleTest, RecreatedSurfaceKeepsTheRunningScene) {
    HeadlessHost host(options);
    host.launch({"showcase"});
    host.step(2);
    Scene* running = Director::getInstance()->getRunningScene();
    AppDelegate* app = getAppDelegate();
    // Without this stop, two null scenes would compare equal below and the check would pass with
    // nothing running.
    ASSERT_NE(running, nullptr);
    ForegroundListener listener;
    // Registered after the launch, so the count of exactly 1 belongs to the surface re-creation
    // and the steps after it.
    NotificationCenter::getInstance()->addObserver(&listener, callfuncO_selector(ForegroundListener::onForeground),
                                                   "event_come_to_foreground", nullptr);
    host.recreateSurface();
    host.step(2);
    EXPECT_EQ(listener.heard, 1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), running);  // no new first scene
    EXPECT_EQ(getAppDelegate(), app);                                 // no second delegate
    // The listener lives on the stack and is destroyed before the host, so it must be unregistered
    // while it still exists.
    NotificationCenter::getInstance()->removeAllObservers(&listener);
}

TEST_F(LifecycleTest, LaunchSetsDisplayAndFallsBackForUnknownScenes) {
    HeadlessHost host(options);
    // Capturing starts before the launch because the unknown scene's name is expected in what is
    // logged from there on.
    LogCapture logs;
    host.launch({"no-such-scene"});
    host.step(1);
    Director* director = Director::getInstance();
    EXPECT_TRUE(logs.contains("no-such-scene"));
    EXPECT_NE(director->getRunningScene(), nullptr);  // an empty stage, not a crash
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    // Stops the test here on a null view, since the next two checks dereference it.
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), Size(540, 960));
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);

}

}  // namespace
