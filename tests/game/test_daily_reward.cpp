// The daily login reward board on the title screen, across restarts of the game
// with the calendar pinned: when it shows, what it grants, its stamps, its two
// settings keys, the save that keeps the reward, and the back key under it.
#include <algorithm>
#include "test_title_run.h"
#include "GlobleUnits.h"
#include "engine/Transition.h"

using namespace titletest;

namespace {
engine::Node* board(TitleRun& run) { return run.node(StartLayer::kTagRewardBoard); }
int stamps(TitleRun& run) { return countPictures(board(run), "source/ylq.png"); }
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

TEST(DailyReward, FirstRunGrantsABombAndSavesItBeforeTheDateIsStored) {
    TitleRun run(makeDataDir(), localNoon(2024, 3, 5), true, false, false);
    std::string dateAtSave = "unset";
    int bombsAtSave = 0;
    run.onSave = [&] {
        dateAtSave = store()->getStringForKey(everydatakeyi);
        bombsAtSave = g_iProp_Bomb;
    };
    run.openTitle();

    ASSERT_NE(board(run), nullptr);
    EXPECT_TRUE(run.layer->isRewardBoardUp());
    EXPECT_EQ(g_iProp_Bomb, 2);
    EXPECT_EQ(g_iCoin, 9999);
    EXPECT_EQ(stamps(run), 1);
    ASSERT_EQ(run.saves.size(), 1u);
    EXPECT_EQ(run.saves[0], USERDATA_SAVE_CHANGE);
    // The reward was on its way to the database while the day was not yet marked
    // taken: a crash between the two cannot lose it.
    EXPECT_EQ(dateAtSave, "");
    EXPECT_EQ(bombsAtSave, 2);
    engine::UserDefault::purge();  // read back as the next process would
    EXPECT_EQ(store()->getStringForKey(everydatakeyi), "2024-3-5");
    EXPECT_EQ(store()->getIntegerForKey(everydatatime), 1);
}

TEST(DailyReward, DaysAcrossRestarts) {
    struct Day {
        int month, day;
        bool shows;
        int count;  // stored count after the run
        int bomb, chain, cross, through, coin;  // what the run added
        const char* what;
    };
    const Day days[] = {
        {1, 28, true, 1, 1, 0, 0, 0, 0, "first run: a bomb"},
        {1, 28, false, 1, 0, 0, 0, 0, 0, "same day after a restart"},
        {1, 29, true, 2, 0, 1, 0, 0, 0, "next day: a chain"},
        {1, 30, true, 3, 0, 0, 1, 0, 0, "third day: a cross"},
        {1, 31, true, 4, 0, 0, 0, 1, 0, "fourth day: a through shot"},
        {2, 1, false, 4, 0, 0, 0, 0, 0, "1 February has the day number of 31 January"},
        {2, 2, true, 5, 0, 0, 0, 0, 300, "fifth day: 300 coins"},
        {2, 3, true, 6, 0, 0, 0, 0, 500, "sixth day"},
        {2, 9, true, 7, 0, 0, 0, 0, 800, "seventh day, a week later"},
        {2, 10, true, 8, 0, 0, 0, 0, 0, "eighth day: the board, all stamps, no reward"},
    };
    std::string dir = makeDataDir();
    for (const Day& d : days) {
        TitleRun run(dir, localNoon(2024, d.month, d.day));
        // Each run starts from the values at load: 9999 coins, one of each prop.
        EXPECT_EQ(board(run) != nullptr, d.shows) << d.what;
        EXPECT_EQ(g_iProp_Bomb - 1, d.bomb) << d.what;
        EXPECT_EQ(g_iProp_Chain - 1, d.chain) << d.what;
        EXPECT_EQ(g_iProp_Cross - 1, d.cross) << d.what;
        EXPECT_EQ(g_iProp_Through - 1, d.through) << d.what;
        EXPECT_EQ(g_iCoin - 9999, d.coin) << d.what;
        EXPECT_EQ(store()->getIntegerForKey(everydatatime), d.count) << d.what;
        bool granted = d.bomb + d.chain + d.cross + d.through + d.coin > 0;
        EXPECT_EQ(run.saves.size(), granted ? 1u : 0u) << d.what;
        EXPECT_EQ(stamps(run), d.shows ? std::min(d.count, 7) : 0) << d.what;
    }
}

TEST(DailyReward, UnreadableStoredDateCountsAsNone) {
    std::string dir = makeDataDir();
    for (const char* stored : {"2024-3", "2024-x-5", "garbage"}) {
        TitleRun run(dir, localNoon(2024, 3, 5), true, false, false);
        store()->setStringForKey(everydatakeyi, stored);
        store()->setIntegerForKey(everydatatime, 2);
        run.openTitle();
        EXPECT_NE(board(run), nullptr) << stored;
        EXPECT_EQ(g_iProp_Cross, 2) << stored;  // the third day's reward
    }
}

TEST(DailyReward, OncePerRunEvenOnANewDay) {
    TitleRun run(makeDataDir(), localNoon(2024, 3, 5));
    ASSERT_NE(board(run), nullptr);
    pinnedNow() = localNoon(2024, 3, 6);
    run.openTitle();  // back from story selection the next day
    EXPECT_EQ(board(run), nullptr);
    EXPECT_EQ(g_iProp_Chain, 1);
}

TEST(DailyReward, BoardSlidesInAndBlocksTheTitleUntilClosed) {
    TitleRun run(makeDataDir(), localNoon(2024, 3, 5));
    ASSERT_NE(board(run), nullptr);
    EXPECT_FLOAT_EQ(board(run)->getPositionX(), -540.f);
    run.seconds(1.05f);
    EXPECT_FLOAT_EQ(board(run)->getPositionX(), 0.f);

    // Under the board: Start does nothing, and back opens no confirmation.
    run.tap(402.f, 521.f);
    EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(run.running()), nullptr);
    EXPECT_TRUE(g_bAllowedExit);
    run.host->pressBack();
    run.host->step(1);
    EXPECT_FALSE(run.layer->isExitOpen());
    EXPECT_EQ(run.node(StartLayer::kTagExitPanel), nullptr);
    EXPECT_FALSE(run.layer->getMainMenu()->isEnabled());

    run.tap(460.f, 70.f);  // the board's back button
    run.seconds(0.3f);
    EXPECT_EQ(board(run), nullptr);
    EXPECT_FALSE(run.layer->isRewardBoardUp());
    EXPECT_TRUE(run.layer->getMainMenu()->isEnabled());
    EXPECT_TRUE(run.layer->isTouchEnabled());

    // The title works again: the confirmation opens and No leaves the menu as it was.
    bool menuTouch = run.layer->getMainMenu()->isTouchEnabled();
    run.host->pressBack();
    run.host->step(1);
    ASSERT_TRUE(run.layer->isExitOpen());
    EXPECT_FALSE(run.layer->getMainMenu()->isTouchEnabled());
    run.layer->menuCloseCallback(nullptr);
    EXPECT_EQ(run.layer->getMainMenu()->isTouchEnabled(), menuTouch);
    run.tap(70.f, 890.f);
    EXPECT_FALSE(g_bAllowedMusic);
}
