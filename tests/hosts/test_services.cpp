// The random/clock seam, the notification centre and the audio engine's front.
#include <gtest/gtest.h>
#include <vector>
#include "HostTestUtil.h"
#include "engine/Audio.h"
#include "engine/AudioBackend.h"
#include "engine/EngineReset.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Random.h"
#include "engine/Ref.h"

namespace {

// These tests cover three process-wide services: the random and clock functions, the notification
// centre and the audio engine. Seeds, overrides, observers and recorded sounds are shared state,
// so each test seeds, clears or resets what it uses. The audio tests need their asset directory
// filled and set as the root before they play anything, and they read results from the null
// backend's record of calls. Listeners write down what they hear, and one may unregister another
// in the middle of a post.
TEST(RandomSeam, SameSeedSameSequenceEverywhere) {
    engine::srand(12345);
    std::vector<int> a;
    for (int i = 0; i < 1000; ++i) a.push_back(engine::rand());
    engine::srand(12345);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(engine::rand(), a[static_cast<size_t>(i)]);
    // Pinned values: a change of generator would silently change every replay.
    engine::srand(1);
    // Values in a braced list are evaluated from left to right, so the three draws land in the
    // array in sequence order.
    int first[3] = {engine::rand(), engine::rand(), engine::rand()};
    engine::srand(1);
    EXPECT_EQ(engine::rand(), first[0]);
    EXPECT_EQ(engine::rand(), first[1]);
    EXPECT_EQ(engine::rand(), first[2]);
    EXPECT_EQ(first[0], 1290390768);
    EXPECT_EQ(first[1], 1066906592);
    // A neighbouring seed must change the very first draw, not just later ones.
    engine::srand(2);
    EXPECT_NE(engine::rand(), first[0]);

    // Range and spread: every value in 0..kRandMax, all six residues mod 6 seen.
    int seen[6] = {};
    // An even spread would give about 1000 draws per residue, so the bound of 800 leaves a fifth
    // of slack. The draws continue from seed 2, which makes the outcome the same on each run.
    for (int i = 0; i < 6000; ++i) {
        int v = engine::rand();
        // The lower bound also protects the array: a negative v would give a negative index in v %
        // 6.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, engine::kRandMax);
        ++seen[v % 6];
    }
    for (int s : seen) EXPECT_GT(s, 800);
}

TEST(RandomSeam, OverridesPinNumbersAndNow) {
    int next = 0;
    engine::setRandOverride([&] { return next++; });
    EXPECT_EQ(engine::rand(), 0);
    EXPECT_EQ(engine::rand(), 1);
    // The override holds a reference to the local counter, so it must be cleared before that
    // variable goes out of scope.
    engine::clearRandOverride();

    engine::setTimeOverride([] { return static_cast<time_t>(1709596800); });  // 2024-03-05 00:00 UTC
    EXPECT_EQ(engine::timeNow(), 1709596800);
    engine::clearTimeOverride();
    time_t real = engine::timeNow();
    EXPECT_GT(real, 1700000000);
}

// Each call is recorded as "object" or "none" depending on whether the post carried a sender. The
// recording comes before the removal, so a listener that unregisters itself still shows that it
// was called.
class Listener : public engine::Ref {
public:
    std::vector<std::string> heard;
    engine::Ref* removeOnCall = nullptr;  // whom to unregister from inside the call
    void onEvent(engine::Ref* object) {
        heard.push_back(object ? "object" : "none");
        if (removeOnCall) engine::NotificationCenter::getInstance()->removeAllObservers(removeOnCall);
    }
};

TEST(NotificationCenter, ObserversRemovedDuringPostAreSafe) {
    auto* nc = engine::NotificationCenter::getInstance();
    Listener a, b, c;
    a.removeOnCall = &a;  // removes itself
    b.removeOnCall = &c;  // removes a later observer before it is reached
    nc->addObserver(&a, callfuncO_selector(Listener::onEvent), "event_come_to_foreground", nullptr);
    nc->addObserver(&b, callfuncO_selector(Listener::onEvent), "event_come_to_foreground", nullptr);
    nc->addObserver(&c, callfuncO_selector(Listener::onEvent), "event_come_to_foreground", nullptr);
    nc->addObserver(&a, callfuncO_selector(Listener::onEvent), "event_come_to_foreground", nullptr);  // dup
    // The post reaches a, which removes itself; b must still get its turn although the list
    // shrank, and b then removes c before c is called.
    nc->postNotification("event_come_to_foreground");
    EXPECT_EQ(a.heard.size(), 1u);
    EXPECT_EQ(b.heard.size(), 1u);
    EXPECT_TRUE(c.heard.empty());
    EXPECT_EQ(nc->getObserverCount(), 1u);  // only b is left
    // A post under another name must not reach b, whose count stays at 1.
    nc->postNotification("other");
    EXPECT_EQ(b.heard.size(), 1u);

    // Object filter: an observer bound to an object hears only posts with it (or none).
    Listener d, sender, stranger;
    // The last argument binds d to sender; the earlier observers passed nullptr, which sets no
    // filter.
    nc->addObserver(&d, callfuncO_selector(Listener::onEvent), "bound", &sender);
    nc->postNotification("bound", &stranger);
    nc->postNotification("bound", &sender);
    nc->postNotification("bound");
    // Of the three posts, the stranger's is filtered out, the sender's is heard as "object" and
    // the one without an object as "none".
    EXPECT_EQ(d.heard, (std::vector<std::string>{"object", "none"}));
    nc->removeObserver(&b, "event_come_to_foreground");
    nc->removeAllObservers(&d);
    // The listeners are locals, so the centre must hold none of them by the time the test returns.
    EXPECT_EQ(nc->getObserverCount(), 0u);
    // nc points at the shared instance and must not be used after this call.
    engine::NotificationCenter::purge();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetEngine();
        mkdir((assets / "music").c_str(), 0755);
        mkdir((assets / "music/effect").c_str(), 0755);
        writeText(assets / "music/Music_Back.ogg", "not decoded by the null backend");
        writeText(assets / "music/effect/Clock.ogg", "x");
        engine::FileUtils::getInstance()->setAssetRoot(assets.path());
        engine::FileUtils::getInstance()->setWritablePath(assets / "data");
        // The engine is fetched after the reset at the top, so the pointers kept here belong to
        // the instance this test uses.
        audio = engine::AudioEngine::getInstance();
        rec = audio->getNullBackend();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use rec
        // without checking it.
        ASSERT_NE(rec, nullptr);
    }
    void TearDown() override { engine::resetEngine(); }
    TempDir assets;
    engine::AudioEngine* audio = nullptr;
    engine::NullAudioBackend* rec = nullptr;
};

TEST_F(AudioTest, EffectsAndMusicAreRecordedAndMissingFilesGiveZero) {
    unsigned int clock = audio->playEffect("music/effect/Clock.ogg", true);
    unsigned int again = audio->playEffect("music/effect/Clock.ogg", false);
    EXPECT_GT(clock, 0u);
    // Two plays of one file need different ids; otherwise stopping the looping sound would also
    // stop the second one.
    EXPECT_NE(clock, again);
    audio->stopEffect(clock);
    EXPECT_EQ(rec->activeEffects(), (std::vector<unsigned int>{again}));
    EXPECT_EQ(rec->countOf("playEffect", "music/effect/Clock.ogg"), 2);
    // The first recorded call is the looping play, so nothing may reach the backend between the
    // reset and that play.
    EXPECT_TRUE(rec->calls()[0].loop);

    engine::LogCapture logs;
    // An id of 0 means that no sound started, which is why real ids are checked to be above 0.
    EXPECT_EQ(audio->playEffect("music/effect/Missing.ogg"), 0u);
    EXPECT_EQ(audio->playEffect(nullptr), 0u);
    EXPECT_TRUE(logs.contains("music/effect/Missing.ogg"));
    audio->stopEffect(0);  // the id of a sound that never played: harmless

    audio->playBackgroundMusic("music/Music_Back.ogg", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Music is already stopped here, so a missing file must leave the engine silent instead of
    // marking it as playing.
    audio->playBackgroundMusic("music/None.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

}  // namespace
