// The title screen through real touches and keys: the intro and its skip, Start's
// fade behind the scene gate, the two switches and the exit confirmation.
#include "test_title_run.h"
#include "KeptFilesNote.h"
#include "RoomLayer.h"
#include "UserData.h"
#include "game_harness.h"
#include "engine/MenuItem.h"
#include "engine/Transition.h"

using namespace titletest;

namespace {
// The runs in these tests also pass reward = false, so the daily board counts as already shown.
const time_t kDay = localNoon(2024, 3, 5);
// Touch points with y growing upwards: the name rests at y 740, the empty sky is at 640.
const engine::Vec2 kStart(402.f, 521.f), kMusic(70.f, 890.f), kVoice(147.f, 890.f);
// Away from every button, on the sky below the name.
const engine::Vec2 kEmpty(250.f, 640.f);

// The assertion leaves only this helper, before the null node is read; the calling test goes on
// with its next check.
void expectAt(engine::Node* node, float x, float y, const char* what) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_NEAR(node->getPositionX(), x, 0.01f) << what;
    EXPECT_NEAR(node->getPositionY(), y, 0.01f) << what;
}

// The point x to the right of the panel's left edge, on its bottom edge, taking the panel's
// position as its centre. A panel 400 wide at x 270 would put x = 80 at 270 - 200 + 80 = 150. The
// confirmation must be open, since the panel is looked up by its tag and read at once.
engine::Vec2 panelButton(TitleRun& run, float x) {
    engine::Node* panel = run.node(StartLayer::kTagExitPanel);
    engine::Size size = panel->getContentSize();
    return engine::Vec2(panel->getPositionX() - size.width / 2 + x, panel->getPositionY() - size.height / 2);
}

// Counts every match, because a lookup by tag returns a single child and would hide a duplicate.
int countTagged(engine::Node* parent, int tag) {
    int n = 0;
    for (engine::Node* child : parent->getChildren()) n += child->getTag() == tag;
    return n;
}
}  // namespace

TEST(TitleIntro, FirstEntryPlaysTheWholeIntroWithMusic) {
    std::vector<std::pair<int, std::string>> events;
    // Set before the run is built, because the constructor opens the title and the notice arrives
    // during that. It is removed straight afterwards, as it holds a reference to the local list.
    StartLayer::setNotifyObserver([&](int code, const std::string& text) { events.emplace_back(code, text); });
    TitleRun run(makeDataDir(), kDay, false);
    StartLayer::setNotifyObserver(nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(1, std::string("start")));
    EXPECT_EQ(run.audio()->currentMusic(), "music/Music_Back.ogg");
    EXPECT_TRUE(run.audio()->isMusicPlaying());
    EXPECT_FALSE(StartLayer::isFirstIn);

    // The bird and the dolphin together; the rest not yet.
    EXPECT_EQ(run.layer->getActionTag(), StartLayer::kTagDolphin);
    EXPECT_NE(run.node(StartLayer::kTagBird), nullptr);
    EXPECT_NE(run.node(StartLayer::kTagDolphin), nullptr);
    EXPECT_EQ(run.node(StartLayer::kTagRabbit), nullptr);
    // Then the rabbit, the pig and the name together, then the mark.
    run.seconds(0.5f);
    // The layer's action tag tells which entrance the intro is waiting for: seen here as the
    // dolphin, the name, the mark, and -1 once it is over. The bird, the rabbit and the pig enter
    // alongside without showing up in these checks of the tag.
    EXPECT_EQ(run.layer->getActionTag(), StartLayer::kTagName);
    EXPECT_NE(run.node(StartLayer::kTagRabbit), nullptr);
    EXPECT_NE(run.node(StartLayer::kTagPig), nullptr);
    EXPECT_EQ(run.node(StartLayer::kTagMark), nullptr);
    // 1.1 seconds are 66 steps at 60 a second, so the checks fall about 0.5, 1.6 and 2.7 seconds
    // into the intro.
    run.seconds(1.1f);
    EXPECT_EQ(run.layer->getActionTag(), StartLayer::kTagMark);
    run.seconds(1.1f);
    EXPECT_EQ(run.layer->getActionTag(), -1);

    expectAt(run.node(StartLayer::kTagBird), 168.f, 168.f, "bird");
    expectAt(run.node(StartLayer::kTagDolphin), 440.f, 142.f, "dolphin");
    expectAt(run.node(StartLayer::kTagRabbit), 400.f, 292.f, "rabbit");
    expectAt(run.node(StartLayer::kTagPig), 120.f, 526.f, "pig (its own entrance)");
    expectAt(run.node(StartLayer::kTagName), 270.f, 740.f, "name");
    expectAt(run.node(StartLayer::kTagMark), 350.f, 807.f, "mark");
    EXPECT_FLOAT_EQ(run.node(StartLayer::kTagBird)->getRotation(), 30.f);
    // The animals sway, the bird flaps, the name breathes: all for ever.
    for (int tag : {StartLayer::kTagBird, StartLayer::kTagDolphin, StartLayer::kTagRabbit, StartLayer::kTagPig,
                    StartLayer::kTagName})
        EXPECT_GT(run.node(tag)->numberOfRunningActions(), 0u) << tag;
    // A long wait, to tell endless actions from ones that merely last longer than the intro.
    run.seconds(10.f);
    EXPECT_GT(run.node(StartLayer::kTagPig)->numberOfRunningActions(), 0u);
}

TEST(TitleIntro, ShortTapSkipsFromTheAnimatingActor) {
    struct Case {
        float atSeconds;  // when the finger goes down
        float dx;         // how far it moves before it is lifted
        bool skipped;
        // Where the pig rests depends on the moment of the skip: if it has not entered yet it is
        // placed at 436, if it has landed it keeps 526. The row that does not skip never reads
        // this value.
        float pigY;
        const char* what;
    };
    const Case cases[] = {
        {0.1f, 0.f, true, 436.f, "tap while the dolphin enters: everything placed, the pig at 436"},
        {0.1f, 20.f, true, 436.f, "20 points still count as a tap"},
        {0.1f, 21.f, false, 0.f, "a drag of 21 points does not skip"},
        {0.7f, 0.f, true, 526.f, "tap while the name falls: the pig stays where it landed"},
    };
    for (const Case& c : cases) {
        TitleRun run(makeDataDir(), kDay, false);
        run.seconds(c.atSeconds);
        // The finger moves only sideways, so dx is the whole distance: 20 is still a tap, 21 is a
        // drag. One step passes between press and lift.
        run.drag(kEmpty.x, kEmpty.y, kEmpty.x + c.dx, kEmpty.y);
        // A tag other than -1 is proof enough here: so soon after the start the intro cannot have
        // ended by itself.
        if (!c.skipped) {
            EXPECT_NE(run.layer->getActionTag(), -1) << c.what;
            continue;
        }
        EXPECT_EQ(run.layer->getActionTag(), -1) << c.what;
        expectAt(run.node(StartLayer::kTagDolphin), 440.f, 142.f, c.what);
        expectAt(run.node(StartLayer::kTagRabbit), 400.f, 292.f, c.what);
        expectAt(run.node(StartLayer::kTagPig), 120.f, c.pigY, c.what);
        expectAt(run.node(StartLayer::kTagName), 270.f, 740.f, c.what);
        expectAt(run.node(StartLayer::kTagMark), 350.f, 807.f, c.what);
        EXPECT_FLOAT_EQ(run.node(StartLayer::kTagMark)->getScale(), 1.f) << c.what;
        // Nothing of the skipped chain fires later and moves an actor again.
        run.seconds(3.f);
        // An untouched intro is over within 2.7 seconds, so the three seconds just run outlast any
        // step left behind.
        expectAt(run.node(StartLayer::kTagPig), 120.f, c.pigY, c.what);
        expectAt(run.node(StartLayer::kTagName), 270.f, 740.f, c.what);
    }
}

TEST(TitleIntro, LaterEntryShowsTheFinalStateWithoutMusicRestart) {
    TitleRun run(makeDataDir(), kDay, false);
    // The constructor has already opened the title once and started the music; without clearing,
    // that call would be counted too.
    run.audio()->clearCalls();
    run.openTitle();  // back from story selection
    EXPECT_EQ(run.audio()->countOf("playMusic"), 0);
    EXPECT_EQ(run.layer->getActionTag(), -1);
    expectAt(run.node(StartLayer::kTagBird), 168.f, 168.f, "bird");
    // The resting pose differs from the one after a played intro: the bird is at 45 degrees
    // instead of 30 and the pig at 436 instead of 526. The expected values of the two tests cannot
    // be shared.
    EXPECT_FLOAT_EQ(run.node(StartLayer::kTagBird)->getRotation(), 45.f);
    expectAt(run.node(StartLayer::kTagPig), 120.f, 436.f, "pig");
    expectAt(run.node(StartLayer::kTagMark), 350.f, 807.f, "mark");
}

TEST(TitleButtons, StartFadesToStorySelectionOnceBehindTheGate) {
    TitleRun run(makeDataDir(), kDay, false);
    EXPECT_TRUE(g_bAllowedExit);
    run.tap(kStart.x, kStart.y);
    engine::Node* fade = run.running();
    ASSERT_NE(dynamic_cast<engine::TransitionFade*>(fade), nullptr);
    EXPECT_FLOAT_EQ(static_cast<engine::TransitionFade*>(fade)->getDuration(), 1.f);
    EXPECT_FALSE(g_bAllowedExit);

    // A second press and the back key during the fade change nothing.
    run.layer->menuStartCallback(nullptr);
    run.host->pressBack();
    run.host->step(1);
    // Comparing the pointer matters: a second Start would put a new fade in place of this one, and
    // a check of the type alone would not notice.
    EXPECT_EQ(run.running(), fade);
    EXPECT_FALSE(run.layer->isExitOpen());

    run.seconds(1.1f);
    // From here only the running scene is examined, since run.layer belongs to the title scene
    // that the fade has replaced.
    engine::Node* story = run.running();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(story), nullptr);
    bool hasRoom = false;
    for (engine::Node* child : story->getChildren()) hasRoom |= dynamic_cast<RoomLayer*>(child) != nullptr;
    EXPECT_TRUE(hasRoom);
}

TEST(TitleButtons, MusicAndSoundSwitches) {
    TitleRun run(makeDataDir(), kDay, false);
    // Lets the intro finish, so the taps meet a title at rest.
    run.seconds(3.f);
    run.tap(kMusic.x, kMusic.y);
    EXPECT_FALSE(g_bAllowedMusic);
    // Switching off pauses the music and does not stop it, which lets the second tap carry on with
    // it.
    EXPECT_TRUE(run.audio()->isMusicPaused());
    run.tap(kMusic.x, kMusic.y);
    EXPECT_TRUE(g_bAllowedMusic);
    EXPECT_TRUE(run.audio()->isMusicPlaying());

    run.audio()->clearCalls();
    run.tap(kVoice.x, kVoice.y);
    EXPECT_FALSE(g_bAllowedVoice);
    EXPECT_EQ(run.audio()->countOf("stopAllEffects"), 1);
    run.tap(kVoice.x, kVoice.y);
    EXPECT_TRUE(g_bAllowedVoice);
}

TEST(TitleButtons, SwitchesOpenOnTheStoredChoice) {
    TitleRun run(makeDataDir(), kDay, false);
    // Set after construction, which resets the game state, and before the title is opened again,
    // so that the new switches are built from it.
    g_bAllowedMusic = false;
    run.openTitle();
    std::vector<unsigned int> indexes;
    // The cast keeps only the switches and passes over the menu's other items.
    for (engine::Node* child : run.layer->getMainMenu()->getChildren())
        if (auto* toggle = dynamic_cast<engine::MenuItemToggle*>(child)) indexes.push_back(toggle->getSelectedIndex());
    // Sound on (picture 0), music off (picture 1), in the order the menu holds them.
    EXPECT_EQ(indexes, (std::vector<unsigned int>{0u, 1u}));
}

TEST(TitleExit, BackOpensOneConfirmationAndNoClosesIt) {
    TitleRun run(makeDataDir(), kDay, false);
    run.host->pressBack();
    run.host->step(1);
    run.host->pressBack();
    run.host->step(1);
    ASSERT_TRUE(run.layer->isExitOpen());
    EXPECT_EQ(countTagged(run.layer, StartLayer::kTagExitPanel), 1);
    EXPECT_EQ(countTagged(run.layer, StartLayer::kTagExitDimmer), 1);

    // The dimmer takes touches outside the panel: Start does nothing.
    run.tap(kStart.x, kStart.y);
    EXPECT_EQ(run.running()->getChildren().size(), 1u);
    // A Start that went through would have closed this gate at once, so finding it open shows that
    // the tap never reached the button.
    EXPECT_TRUE(g_bAllowedExit);

    // Measured from the panel's left edge, No is at 80 and Yes at 211.
    engine::Vec2 no = panelButton(run, 80.f);
    run.tap(no.x, no.y);
    // The open flag drops with the tap itself, as the next test shows; the 42 steps are for the
    // panel and the dimmer to go.
    run.seconds(0.7f);
    EXPECT_FALSE(run.layer->isExitOpen());
    EXPECT_EQ(run.node(StartLayer::kTagExitPanel), nullptr);
    EXPECT_EQ(run.node(StartLayer::kTagExitDimmer), nullptr);
    EXPECT_TRUE(run.saves.empty());
    // The screen works as before.
    run.tap(kMusic.x, kMusic.y);
    EXPECT_FALSE(g_bAllowedMusic);
    run.host->pressBack();
    run.host->step(1);
    EXPECT_TRUE(run.layer->isExitOpen());
}

TEST(TitleExit, NoPutsTheMenuTouchBackAsItWas) {
    // Something above the title (an overlay) had switched the menu's touch off:
    // closing the confirmation must not switch it on underneath.
    TitleRun run(makeDataDir(), kDay, false);
    // Must come before the back key, because the confirmation has to restore the state it found on
    // opening. The music tap in the test above covers the usual case, where touch was on.
    run.layer->getMainMenu()->setTouchEnabled(false);
    run.host->pressBack();
    run.host->step(1);
    ASSERT_TRUE(run.layer->isExitOpen());
    engine::Vec2 no = panelButton(run, 80.f);
    run.tap(no.x, no.y);
    EXPECT_FALSE(run.layer->isExitOpen());
    EXPECT_FALSE(run.layer->getMainMenu()->isTouchEnabled());
}

TEST(TitleExit, YesSavesAndEndsOnlyWhenTheSaveWorked) {
    for (bool saved : {true, false}) {
        TitleRun run(makeDataDir(), kDay, false);
        // Set before Yes is tapped, since the run's saver hands this value back as the outcome of
        // the save.
        run.saveResult = saved;
        run.host->pressBack();
        run.host->step(1);
        engine::Vec2 yes = panelButton(run, 211.f);
        run.tap(yes.x, yes.y);
        run.seconds(0.7f);
        // Exactly one request in both passes: a failed save is not repeated by itself.
        ASSERT_EQ(run.saves.size(), 1u) << saved;
        EXPECT_EQ(run.saves[0], USERDATA_SAVE_EXIT);
        EXPECT_EQ(run.host->isEnded(), saved);
        // After a failure the game goes on with the confirmation still up, so the player can
        // choose again.
        if (!saved) {
            EXPECT_TRUE(run.layer->isExitOpen());
        }
    }
}

// Saved data that could not be read and was kept aside (here a user database
// that is no database) is told to the player once, by a small line along the
// title's bottom edge; a title without such a file, or the next one, has none.
TEST(TitleNote, SavedDataKeptAsideIsToldOnce) {
    TitleRun run(makeDataDir(), localNoon(2024, 3, 5), false, false, false);
    run.openTitle();
    EXPECT_EQ(run.node(kTagKeptFilesNote), nullptr) << "nothing kept aside, nothing to tell";
    gametest::writeFile(run.dataDir + "UserData.db", std::string(4096, 'x'));
    ASSERT_TRUE(loadUserData());
    run.openTitle();
    engine::Node* note = run.node(kTagKeptFilesNote);
    ASSERT_NE(note, nullptr);
    EXPECT_LT(note->getPositionY() + note->getContentSize().height, 30.f) << "below the back button";
    run.openTitle();
    EXPECT_EQ(run.node(kTagKeptFilesNote), nullptr) << "told once";
}
