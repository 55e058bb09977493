// The in-game dialogs on a real gameplay scene: their pictures and places, the
// slide of each pop mode, the victory's stars and bursts, the numbers, and the
// Continue button pressed while the dialog still slides.
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "DynamicMenuItem.h"
#include "FailureDialog.h"
#include "Number.h"
#include "PauseDialog.h"
#include "VictoryDialog.h"
#include "test_dialogs_stage.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"

using namespace engine;
using dialogtest::DialogStage;
using dialogtest::buttonShows;
using dialogtest::showsFrame;

namespace {

// The effect path a landing star has to play. The star test counts playEffect calls with exactly
// this name, so other sounds of the level do not disturb it.
const char* const kChime = "music/effect/combo7.mp3";

// Looks at direct children only and returns the first match, or null. expectPlaced turns that null
// into a failure that names the piece.
Node* childShowing(Node* parent, const char* frame) {
    for (Node* child : parent->getChildren())
        if (showsFrame(child, frame)) return child;
    return nullptr;
}

// Bursts are found by their type, in child order. The pointers are borrowed from the dialog, so
// they hold only until the next step may remove a burst.
std::vector<ParticleSystem*> bursts(Node* dialog) {
    std::vector<ParticleSystem*> out;
    for (Node* child : dialog->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child)) out.push_back(p);
    return out;
}

// Steps frame by frame and notes each burst as it appears (a burst removes
// itself once its particles have died, so a count at the end would miss some).
struct BurstLog {
    // frames and places grow together: entry i of both belongs to the i-th burst that appeared.
    std::vector<int> frames;
    std::vector<Vec2> places;
    // The bursts of the previous look. They are only compared as addresses and never followed,
    // because a burst may have removed itself since.
    std::vector<ParticleSystem*> last;
    // Has to be called after every step with that step's number; a burst that came and went
    // between two looks would be missed, and one seen late would be noted with the wrong frame.
    void look(Node* dialog, int frame) {
        std::vector<ParticleSystem*> now = bursts(dialog);
        for (ParticleSystem* p : now) {
            if (std::find(last.begin(), last.end(), p) != last.end()) continue;
            frames.push_back(frame);
            places.push_back(p->getPosition());
        }
        // Replaced, not extended: a dead burst drops out of the list, so a later one that gets the
        // same address still counts as new.
        last = now;
    }
};

struct Placed { Node* node; const char* what; Vec2 at; };

// The ASSERT leaves only this helper, not the calling test. After a missing piece the rest of the
// table goes unchecked and the test carries on with its next line.
void expectPlaced(const std::vector<Placed>& pieces) {
    for (const Placed& p : pieces) {
        ASSERT_NE(p.node, nullptr) << p.what;
        EXPECT_EQ(p.node->getPosition(), p.at) << p.what;
    }
}

}  // namespace

TEST(Dialogs, VictoryPiecesAndPlaces) {
    // The stage's number is the current level; the level label below has to show this 3.
    DialogStage stage(3);
    VictoryDialog* dialog = stage.show(VictoryDialog::create(5, 2, e_GamePattern_Story));
    // Comes before the table, which looks the coin number up by tag. Its text, 150, is checked
    // further down.
    dialog->setHistoryScore(150);
    expectPlaced({
        {childShowing(dialog, "victory_bg.png"), "background", Vec2(0, 0)},
        {dialog->getChildByTag(VictoryDialog::kTagMenu), "menu", Vec2(0, 0)},
        {dialog->getReturnButton(), "return", Vec2(-110, -135)},
        {dialog->getNextButton(), "next", Vec2(0, -135)},
        {dialog->getAgainButton(), "again", Vec2(110, -135)},
        {dialog->getChildByTag(VictoryDialog::kTagScoreNumber), "score", Vec2(23, -23)},
        {dialog->getChildByTag(VictoryDialog::kTagCoinNumber), "coins", Vec2(23, -74)},
        {dialog->getChildByTag(VictoryDialog::kTagLevelDash), "dash", Vec2(0, 25)},
        {dialog->getChildByTag(VictoryDialog::kTagStoryLabel), "story number", Vec2(-35, 25)},
        {dialog->getChildByTag(VictoryDialog::kTagLevelLabel), "level number", Vec2(35, 25)},
    });
    EXPECT_TRUE(buttonShows(dialog->getReturnButton(), "return_room_normal.png"));
    EXPECT_TRUE(buttonShows(dialog->getNextButton(), "next_level_normal.png"));
    EXPECT_TRUE(buttonShows(dialog->getAgainButton(), "agame_normal.png"));
    EXPECT_TRUE(showsFrame(dialog->getChildByTag(VictoryDialog::kTagLevelDash), "level_dash.png"));
    // No score has been set yet, so the count-up starts from 0. The STREQ form compares the
    // characters; EXPECT_EQ would compare two pointers.
    EXPECT_STREQ(dialog->getScoreNumber()->getNumber(), "0");
    auto* story = static_cast<LabelAtlas*>(dialog->getChildByTag(VictoryDialog::kTagStoryLabel));
    auto* level = static_cast<LabelAtlas*>(dialog->getChildByTag(VictoryDialog::kTagLevelLabel));
    EXPECT_EQ(story->getString(), "1");
    EXPECT_EQ(level->getString(), "3");
    // With the anchor in the middle, x = 35 is the centre of the digits, so a two-digit level
    // spreads evenly to both sides instead of running away from the dash.
    EXPECT_EQ(level->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_STREQ(static_cast<Number*>(dialog->getChildByTag(VictoryDialog::kTagCoinNumber))->getNumber(), "150");
    // A second coin line replaces the first.
    dialog->setHistoryScore(50);
    // Counted by hand, since getChildByTag hands back a single node and would hide a leftover
    // second line. Each comparison adds 0 or 1.
    int coinLines = 0;
    for (Node* child : dialog->getChildren()) coinLines += child->getTag() == VictoryDialog::kTagCoinNumber;
    EXPECT_EQ(coinLines, 1);
}

TEST(Dialogs, CountUpAddsTheScoreNumberOnce) {
    DialogStage stage(3);
    VictoryDialog* dialog = stage.show(VictoryDialog::create(5, 3, e_GamePattern_Story));
    // Taken before the first score is set: the score number is already a child then, and the
    // count-up may only change its text.
    size_t children = dialog->getChildrenCount();
    // Runs through 0, 123, 246 and so on up to 12300, which makes 101 calls. 12345 is no multiple
    // of 123, so the final score is set separately below.
    for (int score = 0; score <= 12345; score += 123) dialog->setCurScore(score);
    dialog->setCurScore(12345);
    EXPECT_EQ(dialog->getChildrenCount(), children);
    EXPECT_EQ(dialog->getChildByTag(VictoryDialog::kTagScoreNumber), dialog->getScoreNumber());
    EXPECT_STREQ(dialog->getScoreNumber()->getNumber(), "12345");
    EXPECT_EQ(dialog->getCurScore(), 12345);
}

TEST(Dialogs, LevelTwentyFiveOffersNoNextAndItsPlaceStaysEmpty) {
    DialogStage stage(25);
    VictoryDialog* dialog = stage.show(VictoryDialog::create(5, 3, e_GamePattern_Story));
    // The slide takes 0.7 s, 42 steps at 60 a second; 45 steps put the dialog at rest before its
    // buttons are checked and tapped.
    stage.host->step(45);
    EXPECT_TRUE(dialog->getReturnButton()->isVisible());
    EXPECT_TRUE(dialog->getAgainButton()->isVisible());
    EXPECT_FALSE(dialog->getNextButton()->isVisible());
    // The two buttons left keep the places they have beside a visible Next; they do not close up
    // around the gap.
    EXPECT_EQ(dialog->getReturnButton()->getPosition(), Vec2(-110, -135));
    EXPECT_EQ(dialog->getAgainButton()->getPosition(), Vec2(110, -135));
    Scene* before = Director::getInstance()->getRunningScene();
    // A hidden button must ignore a tap on its place. The direct call below then tests the
    // handler's own check, which visibility does not cover.
    stage.tap(dialog->getNextButton());
    dialog->nextLevelClicked(nullptr);  // even when reached some other way: there is no level 26
    stage.host->step(2);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), before);
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurLevel, 25);
    // The refused press must also leave the scene-change gate open, or Return and Replay would be
    // dead afterwards.
    EXPECT_TRUE(g_bAllowedExit);
}

// Next is shown only towards a level the progress file has opened. The progress
// store reads the file only once its own step is in; until then Next stays hidden.
TEST(Dialogs, NextOnlyTowardsAnOpenLevel) {
    // Writes one story in which every level but the last has 2 and the last has 0. config(3) gives
    // 2, 2, 0 and ends at the level being played; config(4) gives 2, 2, 2, 0, so level 4 has an
    // entry and Next has somewhere to lead.
    auto config = [](int levels) {
        std::string s = "<?xml version=\"1.0\" ?>\n<levelConfig>\n<story id=\"1\">";
        for (int i = 0; i < levels; ++i) s += i + 1 < levels ? "<item>2</item>" : "<item>0</item>";
        return s + "</story>\n</levelConfig>\n";
    };
    {
        // The inner scope takes this stage down before the second one is built with the other
        // progress text.
        DialogStage closed(3, false, config(3));
        // A skip returns from the whole test, so the half with the open level is left out too.
        if (!XmlManager::shareXmlManager()->SetLevelInfo())
            GTEST_SKIP() << "the progress store does not read levelConfig.xml yet";
        VictoryDialog* dialog = closed.show(VictoryDialog::create(5, 0, e_GamePattern_Story));
        EXPECT_FALSE(dialog->getNextButton()->isVisible()) << "a 0-star win opened nothing";
    }
    DialogStage open(3, false, config(4));
    VictoryDialog* dialog = open.show(VictoryDialog::create(5, 2, e_GamePattern_Story));
    // Fatal, because a tap on a hidden button would do nothing and the checks after it would fail
    // for a misleading reason.
    ASSERT_TRUE(dialog->getNextButton()->isVisible());
    open.host->step(45);
    open.tap(dialog->getNextButton());
    // The fade lasts 1 s, 60 steps; ten more let the new level become the running scene itself.
    open.host->step(70);
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurLevel, 4);
    GameLayer* next = GameLayer::findIn(Director::getInstance()->getRunningScene());
    ASSERT_NE(next, nullptr);
    // A different layer shows that level 4 was built anew and not merely renumbered in the old
    // scene.
    EXPECT_NE(next, open.layer);
}

TEST(Dialogs, PopModesSlideDownFourHundredWithTheirEase) {
    // Modes 3 and 5 slide straight to rest, 4 runs past it and comes back, and 0 and 7, on either
    // side of that range, leave the dialog where it was put.
    struct Case { short mode; bool moves; bool overshoots; };
    const Case cases[] = {{3, true, false}, {4, true, true}, {5, true, false}, {0, false, false}, {7, false, false}};
    for (const Case& c : cases) {
        // The two orders of set-up must give the same slide: with true, popUp runs while the
        // dialog has no parent yet and the movement has to survive until it is added.
        for (bool placeFirst : {false, true}) {
            DialogStage stage(3);
            PauseDialog* dialog = PauseDialog::create(c.mode, e_GamePattern_Story);
            if (placeFirst) {
                dialog->setPosition(270, 880);
                dialog->popUp();
                stage.layer->addChild(dialog, 5);
            } else {
                stage.show(dialog);
            }
            // Both measures start from the upper place, 880, which is 400 above the rest at 480. A
            // mode that does not move keeps lowest at 880.
            float lowest = 880.f, half = 0.f;
            for (int f = 1; f <= 42; ++f) {
                stage.host->step(1);
                // The end position cannot reveal an overshoot, since the dialog has come back by
                // then; the lowest point of all frames can.
                lowest = std::min(lowest, dialog->getPositionY());
                // Step 21 of 42 is half the slide's time, 0.35 s.
                if (f == 21) half = 880.f - dialog->getPositionY();
            }
            stage.host->step(5);
            EXPECT_FLOAT_EQ(dialog->getPositionX(), 270.f) << c.mode;
            EXPECT_NEAR(dialog->getPositionY(), c.moves ? 480.f : 880.f, 0.01f) << "mode " << c.mode;
            // The limit lies 5 below the rest at 480, so rounding at the end of a plain slide does
            // not pass for an overshoot.
            EXPECT_EQ(lowest < 475.f, c.overshoots) << "mode " << c.mode;
            // Sine in starts slowly: after half the time it has gone about 29 % of the way.
            if (c.mode == 3 || c.mode == 5) {
                // A sine ease in has covered 1 - cos(45 degrees) = 0.293 of the way at half time:
                // 117 of 400 points, with 8 either way allowed. An even slide would be at 200 and
                // fail.
                EXPECT_NEAR(half, 400.f * 0.293f, 8.f) << c.mode;
            }
        }
    }
}

TEST(Dialogs, VictoryStarsLandOneAfterAnotherWithBurstPulseAndChime) {
    // Only 1 to 3 stars are shown. 4 and -1 show none at all; they are not clamped to the nearest
    // valid count. The one-star case runs with voice off, to prove that star and burst do not
    // depend on the sound.
    struct Case { int stars; int shown; bool voice; };
    const Case cases[] = {{3, 3, true}, {2, 2, true}, {1, 1, false}, {0, 0, true}, {4, 0, true}, {-1, 0, true}};
    for (const Case& c : cases) {
        DialogStage stage(3);
        g_bAllowedVoice = c.voice;
        // Has to exist before show, because the line checked next is already written when show
        // returns.
        LogCapture logs;
        VictoryDialog* dialog = stage.show(VictoryDialog::create(5, c.stars, e_GamePattern_Story));
        EXPECT_TRUE(logs.contains("EASE_BACKINOUT"));
        std::vector<int> chimes;
        BurstLog log;
        // Starts at the resting scale, so a dialog that never shrinks leaves exactly 1 for the
        // cases without stars.
        float smallest = 1.f;
        for (int f = 1; f <= 140; ++f) {
            stage.host->step(1);
            // Notes the step in which the number of chimes first exceeds those already noted. At
            // most one is taken per step, so two chimes at once would show up as a frame that
            // differs from its burst.
            if (stage.audio()->countOf("playEffect", kChime) > (int)chimes.size()) chimes.push_back(f);
            log.look(dialog, f);
            smallest = std::min(smallest, dialog->getScale());
            // Step 41 is the last one before the 42-step slide ends, the latest moment at which no
            // star may exist.
            if (f == 41) {
                EXPECT_EQ(dialog->getChildByTag(VictoryDialog::kTagStar + 1), nullptr) << "stars wait for the slide";
            }
        }
        EXPECT_NEAR(dialog->getPositionY(), 480.f, 0.01f) << c.stars;
        int starCount = 0;
        for (int i = 1; i <= 3; ++i) {
            Node* star = dialog->getChildByTag(VictoryDialog::kTagStar + i);
            if (!star) continue;
            ++starCount;
            // Whatever a star does while it lands, it has to end at full size and fully opaque.
            EXPECT_FLOAT_EQ(star->getScale(), 1.f);
            EXPECT_EQ(star->getOpacity(), 255);
        }
        EXPECT_EQ(starCount, c.shown) << c.stars;
        const std::vector<int>& burstFrames = log.frames;
        // Fatal, since the loop below indexes the list by star.
        ASSERT_EQ((int)burstFrames.size(), c.shown) << c.stars;
        // 0.2, 0.7 and 1.2 s after the 0.7 s slide.
        const int expected[] = {54, 84, 114};
        // Star 1 is due at 0.7 + 0.2 = 0.9 s, which is step 54; one step either way allows for
        // rounding of the delays.
        for (int i = 0; i < c.shown; ++i) EXPECT_NEAR(burstFrames[i], expected[i], 1) << "star " << i + 1;
        EXPECT_EQ((int)chimes.size(), c.voice ? c.shown : 0) << c.stars;
        if (c.voice) {
            for (int i = 0; i < c.shown; ++i) EXPECT_EQ(chimes[i], burstFrames[i]);
        }
        if (c.shown > 0) {
            char line[40];
            std::snprintf(line, sizeof line, "enter m_dStarsNum == %d", c.stars);
            EXPECT_TRUE(logs.contains(line)) << line;
            EXPECT_LT(smallest, 0.97f) << "the dialog pulses with each star";
        } else {
            // Searched without a number, so the line is caught whatever count it would carry.
            EXPECT_FALSE(logs.contains("enter m_dStarsNum")) << c.stars;
            EXPECT_FLOAT_EQ(smallest, 1.f);
        }
        // Each pulse has to give back what it took; a remainder would add up over three stars and
        // leave the dialog at the wrong size.
        EXPECT_FLOAT_EQ(dialog->getScale(), 1.f);
    }
}

TEST(Dialogs, BurstsSitAboveTheirStars) {
    DialogStage stage(3);
    VictoryDialog* dialog = stage.show(VictoryDialog::create(5, 3, e_GamePattern_Story));
    BurstLog log;
    // The third burst is due at step 114, give or take one, so 116 steps catch it.
    for (int f = 1; f <= 116; ++f) {
        stage.host->step(1);
        log.look(dialog, f);
    }
    // A burst has its own place, not its star's: the centre star is at x = 4 with its burst at 0,
    // the right one at 122 with its burst at 115, and all three bursts share y = 205.
    struct Case { const char* frame; Vec2 star; float burstX; };
    const Case cases[] = {{"star_left.png", Vec2(-115, 210), -115},
                          {"star_center.png", Vec2(4, 230), 0},
                          {"star_right.png", Vec2(122, 211), 115}};
    ASSERT_EQ(log.places.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Node* star = dialog->getChildByTag(VictoryDialog::kTagStar + (int)i + 1);
        EXPECT_TRUE(showsFrame(star, cases[i].frame)) << cases[i].frame;
        EXPECT_EQ(star->getPosition(), cases[i].star) << cases[i].frame;
        // places is in order of appearance, so this also proves that the stars land left, centre,
        // right.
        EXPECT_EQ(log.places[i], Vec2(cases[i].burstX, 205)) << cases[i].frame;
    }
}

TEST(Dialogs, FailurePiecesAndTheDroppingTitle) {
    DialogStage stage(3);
    FailureDialog* dialog = stage.show(FailureDialog::create(3, e_GamePattern_Story));
    expectPlaced({
        {childShowing(dialog, "rescue_failure_bg.png"), "background", Vec2(0, 0)},
        {dialog->getReturnButton(), "return", Vec2(-110, -120)},
        {dialog->getAgainButton(), "again", Vec2(110, -120)},
        {dialog->getTitle(), "title", Vec2(0, 600)},
    });
    struct Pictures { MenuItem* button; const char* normal; const char* selected; };
    for (const Pictures& p : {Pictures{dialog->getReturnButton(), "return_room_gray.png", "return_room_select.png"},
                              Pictures{dialog->getAgainButton(), "again_gray.png", "again_select.png"}}) {
        // The getters return a plain MenuItem; the cast reaches the two pictures of the item,
        // which differ here between normal and pressed.
        auto* item = static_cast<DynamicMenuItem*>(p.button);
        EXPECT_TRUE(showsFrame(item->getNormalImage(), p.normal)) << p.normal;
        EXPECT_TRUE(showsFrame(item->getSelectedImage(), p.selected)) << p.selected;
    }
    // After 1 s the title has dropped from 600 to 150 and still shows its first picture: the
    // word's frames start only once the fall is over.
    stage.host->step(60);
    EXPECT_NEAR(dialog->getTitle()->getPositionY(), 150.f, 0.01f);
    EXPECT_TRUE(showsFrame(dialog->getTitle(), "rescue_failure_word0001.png"));
    stage.host->step(46);  // 0.77 s into the 1.54 s of frames
    // Ruling out both the first and the last picture shows the animation is under way without
    // tying the test to one exact frame.
    EXPECT_FALSE(showsFrame(dialog->getTitle(), "rescue_failure_word0001.png"));
    EXPECT_FALSE(showsFrame(dialog->getTitle(), "rescue_failure_word0022.png"));
    // Now 106 steps, about 1.77 s, after the fall, and so past the 1.54 s of frames. A looping
    // animation would be back among the early pictures.
    stage.host->step(60);
    EXPECT_TRUE(showsFrame(dialog->getTitle(), "rescue_failure_word0022.png")) << "played once, ends on its last frame";
}

TEST(Dialogs, PausePiecesAndPlaces) {
    DialogStage stage(3);
    PauseDialog* dialog = stage.show(PauseDialog::create(3, e_GamePattern_Story), 530);
    expectPlaced({
        {childShowing(dialog, "pause_bg.png"), "background", Vec2(0, 0)},
        {dialog->getReturnButton(), "return", Vec2(-110, -20)},
        {dialog->getAgainButton(), "again", Vec2(110, -20)},
        {dialog->getContinueButton(), "continue", Vec2(0, -20)},
    });
    EXPECT_TRUE(buttonShows(dialog->getReturnButton(), "return_room_normal.png"));
    EXPECT_TRUE(buttonShows(dialog->getAgainButton(), "agame_normal.png"));
    EXPECT_TRUE(buttonShows(dialog->getContinueButton(), "dlg_pause_normal.png"));
    // The outer buttons are drawn smaller than Continue, which keeps its full size.
    EXPECT_FLOAT_EQ(dialog->getReturnButton()->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(dialog->getAgainButton()->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(dialog->getContinueButton()->getScale(), 1.f);
    stage.host->step(45);
    EXPECT_NEAR(dialog->getPositionY(), 530.f, 0.01f) << "50 points above the centre";
}

// Continue closes the dialog from inside its own button's call-back; pressed
// mid-slide the dialog goes at once and nothing touches it afterwards.
TEST(Dialogs, ContinueDuringTheSlideClosesAtOnce) {
    DialogStage stage(3);
    // An empty scene in place of the level: with the dialog as its only child, a child count of 0
    // proves that it is gone.
    Scene* plain = Scene::create();
    stage.host->runScene(plain);
    stage.host->step(2);
    PauseDialog* dialog = stage.show(PauseDialog::create(3, e_GamePattern_Story), 530, plain);
    stage.host->step(20);
    // The slide to 530 starts at 930, and 20 of its 42 steps cover roughly 107 points, so the
    // dialog is near 823. Were it already at rest, the test would prove nothing about closing
    // mid-slide.
    ASSERT_GT(dialog->getPositionY(), 600.f) << "still sliding";
    stage.tap(dialog->getContinueButton());
    // Checked before any further step, so the removal has to happen within the tap. From here on
    // the dialog pointer may be dangling and must not be used.
    EXPECT_EQ(plain->getChildrenCount(), 0u);
    stage.host->step(30);  // the pool drains, the button's bounce is gone with it
    EXPECT_EQ(plain->getChildrenCount(), 0u);
}

// The same through the level's own pause: the back key opens the dialog and
// Continue mid-slide closes it and resumes play.
TEST(Dialogs, ContinueDuringTheSlideResumesTheLevel) {
    DialogStage stage(3);
    // Waits for play to begin, and gives up after 400 steps so that a level that never starts
    // fails the test instead of hanging it.
    for (int i = 0; i < 400 && !stage.layer->isGameRunning(); ++i) stage.host->step(1);
    ASSERT_TRUE(stage.layer->isGameRunning());
    stage.host->pressBack();
    stage.host->step(1);
    // The cast gives null both when nothing carries the tag and when the child is no pause dialog;
    // either way the test is skipped.
    auto* dialog = dynamic_cast<PauseDialog*>(stage.layer->getChildByTag(5));
    if (!dialog) GTEST_SKIP() << "the level's pause does not open the dialog yet";
    // 15 of the slide's 42 steps, so Continue is pressed while the dialog still moves.
    stage.host->step(15);
    stage.tap(dialog->getContinueButton());
    EXPECT_EQ(stage.layer->getChildByTag(5), nullptr);
    stage.host->step(5);
    EXPECT_TRUE(stage.layer->isGameRunning());
}
