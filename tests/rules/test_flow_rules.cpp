// Level-flow rules: the lowest bubble against the red line, the loss causes,
// the clear board, the victory show's sums and coins, hints and the wobble row.
#include <gtest/gtest.h>
#include <vector>
#include "FlowRules.h"

namespace {
// Holds a whole board by value. Each cell is reset first, so a cell is occupied only after put()
// gives it a code.
struct Grid {
    BubbleGrid cells;
    Grid() {
        for (auto& row : cells)
            for (tagBubble& c : row) c.reset();
    }
    // Appends to the cell's codes instead of replacing them, and returns the grid so that calls
    // can be chained.
    Grid& put(int r, int c, int code) {
        cells[r][c].vecFlag.push_back(code);
        return *this;
    }
};
}  // namespace

TEST(FlowRules, LowestBubblePointScansUpToAndIncludingTheTopRow) {
    // Row 0's centre is at 627.5 + scroll; one row is 49.51 higher.
    struct Case { const char* name; int row, col, maxRow; float scroll; float x, y; };
    // A centre at exactly y 0 can't be told from the {0, 0} that means no bubble was found. With
    // scroll -627.5 row 0 lands there: 627.5 - 627.5 = 0.
    const Case cases[] = {
        {"bottom row, first column", 0, 2, 5, 0.f, 15.f + 27.5f + 2 * 56.5f, 627.5f},
        {"odd row sits half a cell right", 1, 0, 5, -100.f, 70.f, 627.5f + 49.510002f - 100.f},
        {"only the top row left", 4, 3, 4, -300.f, 15.f + 27.5f + 3 * 56.5f, 627.5f + 4 * 49.510002f - 300.f},
        {"above maxRow is the ceiling, not looked at", 5, 0, 4, 0.f, 0.f, 0.f},
        {"centre exactly on y 0 is passed over", 0, 0, 3, -627.5f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, since a bubble left from the one before could be found
        // first.
        Grid g;
        g.put(c.row, c.col, 2);
        BoardPoint p = lowestBubblePoint(g.cells, c.maxRow, c.scroll);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.name;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.name;
    }
    Grid two;
    // Code 0 is a colour and still fills its cell: the bubble at row 2 is found at x 15 + 27.5 + 7
    // * 56.5 = 438, ahead of the two in row 3.
    two.put(3, 4, 1).put(3, 6, 1).put(2, 7, 0);
    BoardPoint p = lowestBubblePoint(two.cells, 3, 0.f);
    EXPECT_FLOAT_EQ(p.x, 15.f + 27.5f + 7 * 56.5f) << "the lowest row wins over a lower column";
    Grid empty;
    // A maxRow of -1 leaves no row to scan, and 1000 must not lead to reading past the array.
    EXPECT_FLOAT_EQ(lowestBubblePoint(empty.cells, -1, 0.f).y, 0.f);
    EXPECT_FLOAT_EQ(lowestBubblePoint(empty.cells, 1000, 0.f).y, 0.f) << "bounds past the grid";
}

TEST(FlowRules, RedLineWarnsHidesAndLoses) {
    struct Case { float y; RedLineState state; bool lost; };
    // A y of 0 means no bubble, so it neither warns nor loses, while -5 does both. The loss starts
    // strictly below 230, the warning reaches up to 380 inclusive, and hiding starts strictly
    // above 407.5. Between 380 and 407.5 the line stays as it was, so a bubble hovering near one
    // limit doesn't make it flicker.
    const Case cases[] = {
        {0.f, REDLINE_KEEP, false},   {229.9f, REDLINE_WARN, true}, {230.f, REDLINE_WARN, false},
        {231.f, REDLINE_WARN, false}, {380.f, REDLINE_WARN, false}, {380.1f, REDLINE_KEEP, false},
        {407.5f, REDLINE_KEEP, false}, {407.6f, REDLINE_HIDE, false}, {-5.f, REDLINE_WARN, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redLineStateFor(c.y), c.state) << c.y;
        EXPECT_EQ(reachedRedLine(c.y), c.lost) << c.y;
    }
}

TEST(FlowRules, FailureCauses) {
    struct Case { const char* name; FailureInputs in; FailureCause cause; };
    // The five flags are passed by position: launcher empty, shot settled, bodies moving, chain
    // running, bomb exploded.
    auto with = [](float y, bool empty, bool settled, bool dynamic, bool chain, bool bomb) {
        FailureInputs in;
        in.lowestY = y;
        in.launcherEmpty = empty;
        in.shotSettled = settled;
        in.dynamicBody = dynamic;
        in.chainRunning = chain;
        in.bombExploded = bomb;
        return in;
    };
    // Running out of shots loses only once the shot has settled, nothing is moving and no chain is
    // running, because each of those could still change the board. The red line and the bomb don't
    // wait: both rows lose with the shot unsettled and a body moving.
    const Case cases[] = {
        {"playing", with(500, false, true, false, false, false), FAILURE_NONE},
        {"at the line", with(229.9f, false, false, true, false, false), FAILURE_RED_LINE},
        {"no bubble found", with(0, false, true, false, false, false), FAILURE_NONE},
        {"launcher dry, shot settled", with(500, true, true, false, false, false), FAILURE_NO_SHOTS},
        {"launcher dry, shot still flying", with(500, true, false, true, false, false), FAILURE_NONE},
        {"launcher dry, bubbles falling", with(500, true, true, true, false, false), FAILURE_NONE},
        {"launcher dry, chain striking", with(500, true, true, false, true, false), FAILURE_NONE},
        {"bomb exploded", with(500, false, false, true, false, true), FAILURE_BOMB},
    };
    for (const Case& c : cases) EXPECT_EQ(failureCauseFor(c.in), c.cause) << c.name;
    EXPECT_STREQ(failureCauseName(FAILURE_NO_SHOTS), "noShots");
    EXPECT_STREQ(failureCauseName(FAILURE_NONE), "");
    // Equal counts mean a clear board; a single one more in the first count does not.
    EXPECT_TRUE(boardCleared(9, 9));
    EXPECT_FALSE(boardCleared(10, 9));
}

TEST(FlowRules, VictoryShowAndCoins) {
    struct Case { int shots, instant, flying; float t, step; int steps; float dialog; };
    // At most 10 of the shots left fly, and each one beyond that scores 600 at once: 25 shots give
    // 15 * 600 = 9000. The show lasts 0.7 plus 0.2 per flying bubble, so 3 give 1.3, and the
    // dialog follows 0.5 later. The countdown still steps through all the shots, 25 steps within
    // 2.7. Negative counts act as 0.
    const Case cases[] = {
        {25, 9000, 10, 2.7f, 2.7f / 25, 25, 3.2f},
        {10, 0, 10, 2.7f, 0.27f, 10, 3.2f},
        {3, 0, 3, 1.3f, 1.3f / 3, 3, 1.8f},
        {0, 0, 0, 0.7f, 0.f, 0, 1.2f},   // no countdown: T / 0 must not be an interval
        {-2, 0, 0, 0.7f, 0.f, 0, 1.2f},
    };
    for (const Case& c : cases) {
        VictoryShow s = victoryShowFor(c.shots);
        EXPECT_EQ(s.instantScore, c.instant) << c.shots;
        EXPECT_EQ(s.flyingBubbles, c.flying) << c.shots;
        EXPECT_NEAR(s.showTime, c.t, 1e-5) << c.shots;
        EXPECT_NEAR(s.countdownStep, c.step, 1e-5) << c.shots;
        EXPECT_EQ(s.countdownSteps, c.steps) << c.shots;
        EXPECT_NEAR(s.dialogDelay, c.dialog, 1e-5) << c.shots;
    }
    const int gains[] = {-1, 0, 1, 2, 3, 4};
    // 50 coins for each star gained, from 1 to 3. A gain of 4 is out of range and pays nothing
    // rather than being capped at 150.
    const int coins[] = {0, 0, 50, 100, 150, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(coinRewardFor(gains[i]), coins[i]) << gains[i];
    // 0 to 6000 shows 2500, 5000, then 6000 and stays there.
    int shown = 0;
    std::vector<int> seen;
    // Each result is fed back in as the score shown, and the last step is cut to the target: 5000
    // + 2500 would overshoot 6000.
    for (int i = 0; i < 4; ++i) seen.push_back(shown = nextCountUpScore(shown, 6000));
    EXPECT_EQ(seen, (std::vector<int>{2500, 5000, 6000, 6000}));
    EXPECT_EQ(nextCountUpScore(0, 2500), 2500);
}

TEST(FlowRules, HintLevelsAndTheWobbleRow) {
    struct Hint { int story, level; bool has; };
    // Story 0 has no hints, story 1 has them on levels 1 to 4, and the later stories listed have
    // one on level 1 only.
    const Hint hints[] = {{0, 1, false}, {0, 3, false}, {1, 1, true}, {1, 4, true},
                          {1, 5, false}, {2, 1, true},  {5, 1, true}, {5, 2, false}};
    for (const Hint& h : hints) EXPECT_EQ(levelHasHint(h.story, h.level), h.has) << h.story << "/" << h.level;

    struct Row { int minRow, maxRow, rand, row; };
    // The pick is minRow + rand % (maxRow - minRow): for rows 2 to 6, 3 gives 5 and 4 wraps back
    // to 2. With a single row that divisor would be 0, so the row is returned directly. Row 60 is
    // already outside, as the last row is 59.
    const Row rows[] = {
        {2, 6, 0, 2}, {2, 6, 3, 5}, {2, 6, 4, 2},  // the top row is never picked
        {4, 4, 12345, 4},                           // one row: that row
        {-1, -1, 7, -1},                            // unloaded board
        {1000, -1, 7, -1},                          // cleared board
        {3, 60, 7, -1}, {-2, 4, 7, -1},             // bounds outside the grid
    };
    for (const Row& r : rows) EXPECT_EQ(pickLeisureRow(r.minRow, r.maxRow, r.rand), r.row) << r.minRow << ".." << r.maxRow;
}
