// The special cells' reactions over plain grids and neighbour slots: which
// landing arms the bomb, cracks a shell or ends early at a needle or a swirl,
// the frozen balls' cracking at level start, the bomb clock's ticks, and when a
// shot in flight is given up.
#include <gtest/gtest.h>
#include <memory>
#include "ShotWatch.h"
#include "SpecialRules.h"

namespace {
struct Grid {
    struct Box { BubbleGrid cells; };
    std::unique_ptr<Box> box{new Box};
    BubbleGrid& operator*() { return box->cells; }
    void put(int r, int c, std::vector<int> codes) { box->cells[r][c].vecFlag = codes; }
    const std::vector<int>& at(int r, int c) { return box->cells[r][c].vecFlag; }
};

// Six neighbour slots with the given codes in the given slots, the rest empty.
struct Around {
    tagBubble slot[6];
    Around& put(int i, std::vector<int> codes) {
        slot[i].nRow = 3;
        slot[i].nCol = i;
        slot[i].vecFlag = codes;
        return *this;
    }
};
typedef std::vector<int> Codes;
}  // namespace

TEST(SpecialRules, LandingReactionOrderAndPrecedence) {
    auto noSprite = [](const tagBubble& cell) { return cell.nCol != 1; };  // slot 1 has no sprite
    struct Case {
        const char* what;
        Around around;
        bool matched;
        bool spriteCheck;
        LandingReaction reaction;
        int slot;
    };
    const Case cases[] = {
        {"nothing special around", Around().put(0, {2, CELL_SHELL}).put(3, {2, CELL_COBWEB}), false, false, LANDING_NORMAL, -1},
        {"a needle pops", Around().put(4, {CELL_NEEDLE}), false, false, LANDING_NEEDLE, 4},
        {"a needle under a colour counts by its top code", Around().put(2, {3, CELL_NEEDLE}), false, false, LANDING_NEEDLE, 2},
        {"a match beats the needle", Around().put(4, {CELL_NEEDLE}), true, false, LANDING_NORMAL, -1},
        {"a match beats the swirl", Around().put(0, {CELL_SWIRL}), true, false, LANDING_NORMAL, -1},
        {"the needle beats the swirl", Around().put(0, {CELL_SWIRL}).put(5, {CELL_NEEDLE}), false, false, LANDING_NEEDLE, 5},
        {"the first needle in slot order", Around().put(3, {CELL_NEEDLE}).put(1, {CELL_NEEDLE}), false, false, LANDING_NEEDLE, 1},
        {"a swirl swallows", Around().put(3, {CELL_SWIRL}).put(5, {CELL_SWIRL}), false, false, LANDING_SWIRL, 3},
        {"a needle without a sprite leaves it to the swirl", Around().put(1, {CELL_NEEDLE}).put(4, {CELL_SWIRL}), false, true,
         LANDING_SWIRL, 4},
        {"a swirl reacts without a sprite", Around().put(1, {CELL_SWIRL}), false, true, LANDING_SWIRL, 1},
    };
    for (const Case& c : cases) {
        LandingOutcome got = c.spriteCheck ? landingReaction(c.around.slot, c.matched, noSprite)
                                           : landingReaction(c.around.slot, c.matched);
        EXPECT_EQ(got.reaction, c.reaction) << c.what;
        EXPECT_EQ(got.slot, c.slot) << c.what;
    }
}

TEST(SpecialRules, BombArmsOnlyOnAFirstCodeSeven) {
    struct Case { Around around; bool arms; };
    const Case cases[] = {
        {Around(), false},
        {Around().put(5, {CELL_BOMB}), true},
        {Around().put(0, {2, CELL_SHELL}).put(2, {CELL_BOMB}), true},
        {Around().put(1, {3, CELL_BOMB}), false},  // a seven that is not the first code
        {Around().put(1, {CELL_POISON}).put(3, {CELL_FROZEN}).put(4, {CELL_NEEDLE}), false},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(landingArmsBomb(cases[i].around.slot), cases[i].arms) << "case " << i;
}

TEST(SpecialRules, LandingNextToAFrozenBallCracksTheShell) {
    Grid g;
    g.put(1, 4, {2, CELL_SHELL});
    Around none = Around().put(2, {2, CELL_COBWEB});
    EXPECT_FALSE(freezeLandingCell(*g, 1, 4, none.slot));
    EXPECT_EQ(g.at(1, 4), (Codes{2, CELL_SHELL}));
    Around frozen = Around().put(0, {3, CELL_SHELL}).put(5, {CELL_FROZEN});
    EXPECT_TRUE(freezeLandingCell(*g, 1, 4, frozen.slot));
    EXPECT_EQ(g.at(1, 4), (Codes{2, CELL_CRACKED_ICE}));
    EXPECT_FALSE(freezeLandingCell(*g, 1, 4, frozen.slot)) << "already cracked";
    EXPECT_FALSE(freezeLandingCell(*g, 1, 8, frozen.slot)) << "no cell (1, 8) on an odd row";
    EXPECT_FALSE(freezeLandingCell(*g, -1, 0, frozen.slot));
}

TEST(SpecialRules, FrozenBallsCrackOnlyPlainBubblesOnceAtLevelStart) {
    Grid g;
    g.put(2, 4, {CELL_FROZEN});
    g.put(2, 6, {CELL_FROZEN});
    g.put(2, 3, {2, CELL_COBWEB});             // a web: left alone
    g.put(3, 3, {3, CELL_SHELL});              // plain: cracks
    g.put(3, 4, {CELL_NEEDLE});                // a needle: left alone
    g.put(2, 5, {1, CELL_SHELL});              // next to both balls: cracks once
    g.put(1, 4, {0, CELL_SHELL, CELL_SHELL});  // three codes is not a plain bubble
    g.put(3, 6, {4, CELL_SHELL});
    std::vector<tagFrozen> balls(2);
    balls[0].nRow = 2; balls[0].nCol = 4;
    balls[1].nRow = 2; balls[1].nCol = 6;
    tagFrozen outside;
    outside.nRow = 60; outside.nCol = 0;
    balls.push_back(outside);  // a record off the grid is skipped
    std::vector<CellRef> changed = crackAroundFrozen(*g, balls);
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0].nRow, 3); EXPECT_EQ(changed[0].nCol, 3);
    EXPECT_EQ(changed[1].nRow, 2); EXPECT_EQ(changed[1].nCol, 5);
    EXPECT_EQ(changed[2].nRow, 3); EXPECT_EQ(changed[2].nCol, 6);
    EXPECT_EQ(g.at(3, 3), (Codes{3, CELL_CRACKED_ICE}));
    EXPECT_EQ(g.at(2, 5), (Codes{1, CELL_CRACKED_ICE}));
    EXPECT_EQ(g.at(3, 6), (Codes{4, CELL_CRACKED_ICE}));
    EXPECT_EQ(g.at(2, 3), (Codes{2, CELL_COBWEB}));
    EXPECT_EQ(g.at(3, 4), (Codes{CELL_NEEDLE}));
    EXPECT_EQ(g.at(1, 4), (Codes{0, CELL_SHELL, CELL_SHELL}));
}

TEST(SpecialRules, LiveBombsAreRecordsWhoseCellHoldsAnything) {
    Grid g;
    g.put(2, 4, {CELL_BOMB});
    g.put(3, 1, {2, CELL_SHELL});  // the bomb fell, a bubble landed there since: still counts
    std::vector<tagBomb> bombs(4);
    bombs[0].nRow = 2; bombs[0].nCol = 4;
    bombs[1].nRow = 3; bombs[1].nCol = 1;
    bombs[2].nRow = 5; bombs[2].nCol = 5;  // cleared
    bombs[3].nRow = 3; bombs[3].nCol = 8;  // no such cell on an odd row
    EXPECT_EQ(countLiveBombs(*g, bombs), 2);
    tagBomb wild;
    wild.nRow = -1; wild.nCol = 70;
    EXPECT_EQ(countLiveBombs(*g, std::vector<tagBomb>{wild}), 0);
    EXPECT_EQ(countLiveBombs(*g, std::vector<tagBomb>()), 0);
}

TEST(SpecialRules, BombClockCountsDownOncePerTickAndExplodesAtZero) {
    bool running = true;
    int left = kBombClockSeconds;
    EXPECT_EQ(bombClockTick(running, left, false, 1), BOMB_TICK_COUNTED);
    EXPECT_EQ(left, 59);
    // Held (paused, time stop, chain, level over): nothing moves, nothing is lost.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bombClockTick(running, left, true, 1), BOMB_TICK_NONE);
    EXPECT_EQ(left, 59);
    EXPECT_TRUE(running);
    while (left > 1) ASSERT_EQ(bombClockTick(running, left, false, 2), BOMB_TICK_COUNTED);
    EXPECT_EQ(bombClockTick(running, left, false, 2), BOMB_TICK_EXPLODED);
    EXPECT_EQ(left, 0);
    // Spent: it stays at 0 and never explodes twice.
    EXPECT_EQ(bombClockTick(running, left, false, 2), BOMB_TICK_NONE);
    EXPECT_EQ(left, 0);
}

TEST(SpecialRules, BombClockIdleOrDisarmed) {
    bool running = false;
    int left = kBombClockSeconds;
    EXPECT_EQ(bombClockTick(running, left, false, 1), BOMB_TICK_NONE) << "not armed";
    EXPECT_EQ(left, 60);
    running = true;
    left = 17;
    EXPECT_EQ(bombClockTick(running, left, true, 0), BOMB_TICK_NONE) << "held wins over the disarm";
    EXPECT_TRUE(running);
    EXPECT_EQ(bombClockTick(running, left, false, 0), BOMB_TICK_DISARMED);
    EXPECT_FALSE(running);
    EXPECT_EQ(left, 60);
}

TEST(SpecialRules, BombLabelMovesRightForOneDigit) {
    const struct { int left; float x; } cases[] = {{60, 40.f}, {10, 40.f}, {9, 60.f}, {0, 60.f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(bombLabelX(c.left), c.x) << c.left;
}

TEST(ShotWatch, AShotSinkingBelowTheLauncherOrFlyingForSecondsIsStuck) {
    const struct { float y, seconds; bool through, stuck; } cases[] = {
        {155.f, 0.f, false, false},  // held by the get-ready move as it leaves
        {700.f, 4.9f, false, false},
        {119.f, 0.5f, false, true},  // pushed down by the board
        {700.f, 5.1f, false, true},
        {100.f, 9.f, true, false},   // a through shot ends by its sweep
    };
    for (const auto& c : cases)
        EXPECT_EQ(shotIsStuck(c.y, c.seconds, c.through), c.stuck) << c.y << " " << c.seconds;
}
