// The whole game walked as a player meets it, launched as the executable is:
// logo, title and the first day's reward board, story and level selection, one
// level won, and back out to the exit confirmation, through real touches and
// keys only, with every fade behind the scene-change gate; and Return from a
// level of the second story.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include "GameGlobals.h"
#include "GameLayer.h"
#include "LevelLayer.h"
#include "LogoLayer.h"
#include "RoomLayer.h"
#include "StartLayer.h"
#include "VictoryDialog.h"
#include "XmlManager.h"
#include "game_harness.h"
#include "test_title_run.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transition.h"
#include "headless/HeadlessHost.h"

using namespace engine;

namespace {

// Button positions in design points (origin bottom left).
const Vec2 kTitleStart(402.f, 521.f), kBoardBack(460.f, 70.f);
const Vec2 kStoryButton(270.f, 507.f), kScreenBack(460.f, 70.f);
const Vec2 kLevel1(122.f, 650.f), kLevel2(196.f, 650.f), kLevel3(270.f, 650.f);
const char* const kShots = "walk_screens";

// The stored level results of story 1, in order, as the progress file holds them.
std::string storyOneItems(const std::string& levelFile) {
    size_t from = levelFile.find("<Story id=\"1\">");
    size_t to = levelFile.find("</Story>", from);
    if (from == std::string::npos || to == std::string::npos) return "no story 1";
    std::string items;
    for (size_t at = levelFile.find("<item>", from); at < to; at = levelFile.find("<item>", at + 1)) {
        size_t end = levelFile.find("</item>", at);
        items += (items.empty() ? "" : ",") + levelFile.substr(at + 6, end - at - 6);
    }
    return items;
}

int starMarks(Node* button) {
    int n = 0;
    for (Node* child : button->getChildren())
        n += child->getTag() >= LevelLayer::kStarTagBase && child->getTag() < LevelLayer::kStarTagBase + 10;
    return n;
}

class Walk : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::resetAll();
        dataDir = gametest::makeTempDir();
        // Forest 1 as a board of two bubbles, so one shot wins it.
        gametest::placeDecodedLevel(dataDir, 1, 1, gametest::readFile(gametest::fixturePath("flow_win.xml")));
        // Every rand() gives 1: the launcher's colour is the board's, no free prop.
        engine::setRandOverride([] { return 1; });
        engine::setTimeOverride([] { return titletest::localNoon(2024, 3, 5); });
        HeadlessOptions options;
        options.assetsDir = BA_TEST_ASSETS;
        options.dataDir = dataDir;
        options.withGL = true;
        host.reset(new HeadlessHost(options));
    }
    void TearDown() override {
        host.reset();
        engine::clearRandOverride();
        engine::clearTimeOverride();
        gametest::resetAll();
    }

    void tap(const Vec2& p) {
        host->touchDown(p.x, p.y);
        host->step(1);
        host->touchUp(p.x, p.y);
        host->step(1);
    }
    void tap(Node* button) { tap(button->getParent()->convertToWorldSpace(button->getPosition())); }

    void swipe(float x, float y, float dx) {
        host->touchDown(x, y);
        host->step(1);
        for (int i = 1; i <= 12; ++i) {
            host->touchMove(x + dx * i / 12, y);
            host->step(1);
        }
        host->touchUp(x + dx, y);
        host->step(1);
    }

    // Steps until `done` holds; false after `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            host->step(1);
        }
        return done();
    }

    // Started by the caller's tap or key: the change must be a 1 s fade with the
    // gate shut on every frame of it, and `duringFade` (a second tap or the back
    // key) must change nothing. Returns the screen of type T it arrives at, with
    // the gate open again.
    template <class T>
    T* fadeTo(const char* what, const std::function<void()>& duringFade = nullptr) {
        auto* fade = dynamic_cast<TransitionFade*>(gametest::runningScene());
        EXPECT_NE(fade, nullptr) << what << ": no fade";
        if (!fade) return nullptr;
        EXPECT_FLOAT_EQ(fade->getDuration(), 1.f) << what;
        if (duringFade) {
            host->step(10);
            duringFade();
        }
        int frames = 0;
        for (; gametest::runningScene() == fade && frames < 90; ++frames) {
            EXPECT_FALSE(g_bAllowedExit) << what << ": gate open during the fade, frame " << frames;
            host->step(1);
        }
        EXPECT_NE(gametest::runningScene(), fade) << what << ": the fade never ended";
        EXPECT_EQ(dynamic_cast<TransitionScene*>(gametest::runningScene()), nullptr) << what << ": a second change started";
        EXPECT_TRUE(g_bAllowedExit) << what << ": gate still shut after the fade";
        T* screen = gametest::childOfType<T>(gametest::runningScene());
        EXPECT_NE(screen, nullptr) << what << ": arrived somewhere else";
        return screen;
    }

    void screenshot(const char* name) {
        if (!host->hasGL()) return;
        mkdir(kShots, 0755);
        std::string path = std::string(kShots) + "/" + name;
        EXPECT_TRUE(host->screenshot(path)) << path;
    }


    // Play has begun: one shot at the board's pair wins; the victory dialog once at rest.
    VictoryDialog* winWithOneShot(GameLayer* game) {
        Vec2 aim = gametest::leadAim(game, 2, 3);
        host->touchDown(aim.x, aim.y);
        host->step(1);
        host->touchUp(aim.x, aim.y);
        EXPECT_TRUE(stepUntil([&] { return game->isVictory(); }, 240)) << "one shot did not clear the board";
        EXPECT_TRUE(stepUntil([&] { return dynamic_cast<VictoryDialog*>(game->getChildByTag(2)) != nullptr; }, 900));
        host->step(120);  // slid in and counted up
        return dynamic_cast<VictoryDialog*>(game->getChildByTag(2));
    }

    void logoToTitle();
    StartLayer* closeRewardBoard();
    LevelLayer* titleToLevels();
    void winLevelOne(LevelLayer* levels);
    void levelsBackToTitle();

    std::string dataDir;
    std::unique_ptr<HeadlessHost> host;
    StartLayer* title = nullptr;
    int starsWon = -1;
};

// The logo for 5 s, then the title without a fade.
void Walk::logoToTitle() {
    host->launch(LaunchOptions());
    host->step(1);
    ASSERT_NE(gametest::childOfType<LogoLayer>(gametest::runningScene()), nullptr) << "the executable opens on the logo";
    int frames = 1;
    for (; frames < 400 && !gametest::childOfType<StartLayer>(gametest::runningScene()); ++frames) {
        EXPECT_EQ(dynamic_cast<TransitionScene*>(gametest::runningScene()), nullptr) << "the logo hands over without a fade";
        host->step(1);
    }
    EXPECT_NEAR(frames, 300, 3) << "the title comes about 5 s after launch";
    title = gametest::childOfType<StartLayer>(gametest::runningScene());
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(g_bAllowedExit);
    host->step(20);
    screenshot("01_title_intro.png");
}

// A first run's day brings the board with its bomb; its back button closes it.
StartLayer* Walk::closeRewardBoard() {
    EXPECT_TRUE(title->isRewardBoardUp()) << "a first run shows the day's reward";
    EXPECT_EQ(g_iProp_Bomb, 2) << "the first day's bomb on top of the one every player has";
    host->step(70);  // slid in
    screenshot("02_reward_board.png");
    // Under the board, the back key opens no confirmation.
    host->pressBack();
    host->step(1);
    EXPECT_FALSE(title->isExitOpen());
    tap(kBoardBack);
    host->step(20);
    EXPECT_FALSE(title->isRewardBoardUp());
    EXPECT_EQ(title->getChildByTag(StartLayer::kTagRewardBoard), nullptr);
    host->step(150);  // the rest of the intro
    screenshot("03_title.png");
    return title;
}

// Start, a locked story that refuses, the open story, its level grid.
LevelLayer* Walk::titleToLevels() {
    tap(kTitleStart);
    RoomLayer* room = fadeTo<RoomLayer>("title to stories", [&] {
        tap(kTitleStart);
        host->pressBack();
        host->step(1);
        EXPECT_FALSE(title->isExitOpen()) << "back during the fade opened the exit confirmation";
    });
    if (!room) return nullptr;
    host->step(30);
    EXPECT_EQ(room->getPage(), 0);
    screenshot("04_story_open.png");

    // Story 2 needs 45 stars of Forest: a tap on it stays here and unlocks nothing.
    swipe(400.f, 600.f, -120.f);
    host->step(110);
    EXPECT_EQ(room->getPage(), -1);
    screenshot("05_story_locked.png");
    std::string stories = gametest::readFile(dataDir + "storyConfig.xml");
    tap(kStoryButton);
    host->step(90);
    EXPECT_EQ(dynamic_cast<TransitionScene*>(gametest::runningScene()), nullptr) << "a locked story opened";
    EXPECT_FALSE(room->isUnlocking());
    EXPECT_EQ(gametest::childOfType<RoomLayer>(gametest::runningScene()), room);
    EXPECT_EQ(gametest::readFile(dataDir + "storyConfig.xml"), stories);
    swipe(200.f, 600.f, 120.f);
    host->step(110);
    EXPECT_EQ(room->getPage(), 0);

    tap(kStoryButton);
    LevelLayer* levels = fadeTo<LevelLayer>("story to levels");
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurStory, 1);
    return levels;
}

// Level 1 (level 2 still refusing), one shot, the victory dialog, Return.
void Walk::winLevelOne(LevelLayer* levels) {
    ASSERT_TRUE(levels->getLevelItems()[0]->isEnabled());
    ASSERT_FALSE(levels->getLevelItems()[1]->isEnabled());
    tap(kLevel2);
    host->step(5);
    EXPECT_EQ(gametest::childOfType<LevelLayer>(gametest::runningScene()), levels) << "a locked level opened";

    tap(kLevel1);
    GameLayer* game = fadeTo<GameLayer>("levels to game", [&] {
        tap(kLevel1);
        host->pressBack();
        host->step(1);
    });
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurLevel, 1);
    ASSERT_TRUE(stepUntil([&] { return game->isGameRunning(); }, 400)) << "the ready and go signs never ended";
    screenshot("06_game.png");

    VictoryDialog* dialog = winWithOneShot(game);
    ASSERT_NE(dialog, nullptr);
    starsWon = game->getStarsEarned();
    EXPECT_EQ(dialog->getStarsNum(), starsWon);
    screenshot("07_victory.png");

    tap(dialog->getReturnButton());
    LevelLayer* after = fadeTo<LevelLayer>("victory to levels", [&] {
        host->pressBack();
        host->step(1);
    });
    ASSERT_NE(after, nullptr);
}

// Level selection back to the stories, and the stories back to the title.
void Walk::levelsBackToTitle() {
    tap(kScreenBack);
    RoomLayer* room = fadeTo<RoomLayer>("levels to stories", [&] { tap(kLevel1); });
    ASSERT_NE(room, nullptr);
    host->step(30);
    host->pressBack();
    host->step(1);
    title = fadeTo<StartLayer>("stories to title", [&] {
        host->pressBack();
        host->step(1);
    });
    ASSERT_NE(title, nullptr);
}

TEST_F(Walk, FromTheLogoThroughAWonLevelToTheExitConfirmation) {
    logoToTitle();
    if (HasFatalFailure()) return;
    closeRewardBoard();

    LevelLayer* levels = titleToLevels();
    ASSERT_NE(levels, nullptr);
    winLevelOne(levels);
    if (HasFatalFailure()) return;

    // Back on the grid: level 2 opens, level 3 still refuses, and the file says so.
    levels = gametest::childOfType<LevelLayer>(gametest::runningScene());
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->getLevelItems()[1]->isEnabled()) << "the win did not open level 2";
    EXPECT_FALSE(levels->getLevelItems()[2]->isEnabled());
    host->step(30);
    screenshot("08_levels_after_win.png");
    tap(kLevel3);
    host->step(5);
    EXPECT_EQ(gametest::childOfType<LevelLayer>(gametest::runningScene()), levels) << "a locked level opened";
    EXPECT_GE(starsWon, 1);
    const std::string stars = std::to_string(starsWon);
    EXPECT_EQ(storyOneItems(gametest::readFile(dataDir + "levelConfig.xml")), stars + ",0");
    EXPECT_EQ(starMarks(levels->getLevelItems()[0]), starsWon) << "level 1's button shows its stars";
    EXPECT_NE(gametest::readFile(dataDir + "storyConfig.xml").find("<Stars>" + stars + "</Stars>"), std::string::npos)
        << "story 1's star total not written";

    levelsBackToTitle();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(title->isRewardBoardUp()) << "the board shows once a run";
    EXPECT_FALSE(title->isExitOpen()) << "the back key during the fade reached the title";

    // The back key opens the exit confirmation; No closes it and the game goes on.
    host->step(10);
    host->pressBack();
    host->step(40);
    ASSERT_TRUE(title->isExitOpen());
    screenshot("09_exit_confirmation.png");
    Node* panel = title->getChildByTag(StartLayer::kTagExitPanel);
    ASSERT_NE(panel, nullptr);
    Size size = panel->getContentSize();
    tap(Vec2(panel->getPositionX() - size.width / 2 + 80.f, panel->getPositionY() - size.height / 2));
    host->step(40);
    EXPECT_FALSE(title->isExitOpen());
    EXPECT_FALSE(host->isEnded());
    EXPECT_EQ(gametest::childOfType<StartLayer>(gametest::runningScene()), title);
}

// Return from a won level of the second story must lead to that story's levels.
TEST_F(Walk, ReturnFromALevelOfTheSecondStoryShowsThatStorysGrid) {
    // Desert opened earlier (as its unlock writes it), with its level 1 a board of two.
    std::string stories = gametest::readFile(std::string(BA_TEST_ASSETS) + "/storyConfig.xml");
    size_t desertLock = stories.find("<Locked>1</Locked>");
    ASSERT_NE(desertLock, std::string::npos);
    stories.replace(desertLock, 18, "<Locked>0</Locked>");
    gametest::writeFile(dataDir + "storyConfig.xml", stories);
    gametest::placeDecodedLevel(dataDir, 2, 1, gametest::readFile(gametest::fixturePath("flow_win.xml")));
    host->launch({"story"});
    host->step(30);
    swipe(400.f, 600.f, -120.f);
    host->step(110);
    tap(kStoryButton);
    ASSERT_NE(fadeTo<LevelLayer>("Desert to its levels"), nullptr);
    ASSERT_EQ(XmlManager::shareXmlManager()->m_iCurStory, 2);
    tap(kLevel1);
    GameLayer* game = fadeTo<GameLayer>("levels to game");
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(stepUntil([&] { return game->isGameRunning(); }, 400));
    VictoryDialog* dialog = winWithOneShot(game);
    ASSERT_NE(dialog, nullptr);
    tap(dialog->getReturnButton());
    ASSERT_NE(fadeTo<LevelLayer>("victory to levels"), nullptr);
    EXPECT_EQ(XmlManager::shareXmlManager()->m_iCurStory, 2) << "Return showed another story's levels";
}

}  // namespace
