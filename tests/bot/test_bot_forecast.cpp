// The bot's forecast of a shot over plain grids: where a flight ends and what
// a landing does to the board.
#include <gtest/gtest.h>
#include <cmath>
#include "bot_board.h"

namespace {

const float kPi = 3.14159265f;

typedef TestBoard Board;

float degrees(float d) { return d * kPi / 180.f; }

TEST(BotFlight, EndsAsTheBoardAndWallsDecide) {
    // Row 0 full: a shot from below meets it with no free cell around the bubble it touches.
    Board full;
    for (int c = 0; c < 9; ++c) full.put(0, c, {1, CELL_SHELL});
    full.finish();
    Flight blocked = predictFlight(full.view(), degrees(90.f));
    EXPECT_EQ(blocked.end, FLIGHT_BLOCKED);

    // A lone bubble straight above the launcher: the shot settles right under it.
    Board lone;
    lone.put(10, 4, {2, CELL_SHELL});
    lone.finish();
    Flight up = predictFlight(lone.view(), degrees(90.f));
    ASSERT_EQ(up.end, FLIGHT_LANDED);
    EXPECT_EQ(up.cell.nRow, 9);
    EXPECT_TRUE(up.cell.nCol == 3 || up.cell.nCol == 4) << up.cell.nCol;
    EXPECT_EQ(up.bounces, 0);

    // Aimed far to the left the shot bounces off the left wall on the way up.
    Flight banked = predictFlight(lone.view(), degrees(160.f), true);
    EXPECT_GE(banked.bounces, 1);
    ASSERT_FALSE(banked.path.empty());
    float minX = 1e9f;
    for (const BoardPoint& p : banked.path) minX = std::min(minX, p.x);
    EXPECT_NEAR(minX, 27.5f, 12.f);  // it turns where its rim meets the wall at x 10

    // Nothing on the board at all: the shot flies away.
    Board empty;
    EXPECT_EQ(predictFlight(empty.view(), degrees(90.f)).end, FLIGHT_LOST);
}

TEST(BotFlight, ABoardFurtherDownIsMetEarlier) {
    Board lone;
    lone.put(10, 4, {2, CELL_SHELL});
    lone.finish();
    BoardView high = lone.view();
    BoardView low = lone.view();
    low.scrollOffset = -200.f;  // the board has come four rows down
    Flight a = predictFlight(high, degrees(90.f));
    Flight b = predictFlight(low, degrees(90.f));
    ASSERT_EQ(a.end, FLIGHT_LANDED);
    ASSERT_EQ(b.end, FLIGHT_LANDED);
    EXPECT_EQ(a.cell.nRow, b.cell.nRow);  // the cell is the board's, wherever it hangs
    EXPECT_LT(b.frames, a.frames);
}

TEST(BotLanding, SpecialsTakeTheShotUnlessItMatches) {
    struct Case {
        const char* name;
        std::vector<int> neighbour;  // above right of the landing cell (9, 3)
        int colour;                  // of the shot; colour 1 makes a group with (10,3) and (9,2)
        int matched;
        bool popped, swallowed, stays;
    };
    const Case cases[] = {
        {"plain bubble: the shot stays", {4, CELL_SHELL}, 3, 0, false, false, true},
        {"needle: the shot is popped", {CELL_NEEDLE}, 3, 0, true, false, false},
        {"swirl: the shot is swallowed", {CELL_SWIRL}, 3, 0, false, true, false},
        {"needle: a match wins over it", {CELL_NEEDLE}, 1, 3, false, false, false},
        {"swirl: a match wins over it", {CELL_SWIRL}, 1, 3, false, false, false},
    };
    for (const Case& c : cases) {
        Board b;
        b.put(10, 3, {1, CELL_SHELL});
        b.put(9, 2, {1, CELL_SHELL});
        b.put(10, 4, c.neighbour);
        b.finish();
        Outcome o = applyLanding(b.grid, b.minRow, b.maxRow, CellRef{9, 3}, c.colour, PROP_NONE, 0.f);
        EXPECT_EQ(o.matched, c.matched) << c.name;
        EXPECT_EQ(o.popped, c.popped) << c.name;
        EXPECT_EQ(o.swallowed, c.swallowed) << c.name;
        EXPECT_EQ(o.stays, c.stays) << c.name;
        EXPECT_EQ(b.grid[9][3].vecFlag.empty(), !c.stays) << c.name;
    }
}

TEST(BotLanding, DropsWhatLosesItsHoldAndThawsIce) {
    // A bubble of colour 4 hangs from the ceiling only through the pair of
    // colour 2 that the shot bursts; it falls with them.
    Board b;
    b.put(11, 3, {2, CELL_SHELL});
    b.put(11, 4, {0, CELL_SHELL});
    b.put(10, 3, {2, CELL_SHELL});
    b.put(9, 3, {4, CELL_SHELL});
    b.finish();
    Outcome o = applyLanding(b.grid, b.minRow, b.maxRow, CellRef{10, 2}, 2, PROP_NONE, 0.f);
    EXPECT_EQ(o.matched, 3);
    EXPECT_EQ(o.dropped, 1);
    EXPECT_TRUE(b.grid[9][3].vecFlag.empty());
    EXPECT_FALSE(b.grid[11][4].vecFlag.empty());

    // Beside a frozen ball the shot is frozen first: it thaws and stays, the pair bursts.
    Board ice;
    ice.put(11, 3, {2, CELL_SHELL});
    ice.put(11, 4, {2, CELL_SHELL});
    ice.put(10, 4, {CELL_FROZEN});
    ice.put(11, 2, {5, CELL_SHELL});  // holds the shot once the pair is gone
    ice.finish();
    Outcome thaw = applyLanding(ice.grid, ice.minRow, ice.maxRow, CellRef{10, 3}, 2, PROP_NONE, 0.f);
    EXPECT_EQ(thaw.thawed, 1);
    EXPECT_EQ(thaw.matched, 2);
    EXPECT_EQ(ice.grid[10][3].vecFlag, (std::vector<int>{2, CELL_SHELL}));
}

TEST(BotLanding, PropShotsClearTheirAreaAndLeaveNothing) {
    Board b;
    for (int r = 8; r <= 14; ++r)
        for (int c = 0; c < rowWidth(r); ++c) b.put(r, c, {(r + c) % 4, CELL_SHELL});
    b.finish();
    int before = 0;
    for (int r = 8; r <= 14; ++r) before += rowWidth(r);
    BubbleGrid copy;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) copy[r][c] = b.grid[r][c];
    const float offset = -500.f;  // the board well on the screen, below the props' top at y 860
    Outcome bomb = applyLanding(b.grid, b.minRow, b.maxRow, CellRef{7, 4}, 1, PROP_BOMB, offset);
    EXPECT_GT(bomb.matched, 5);
    EXPECT_FALSE(bomb.stays);
    EXPECT_TRUE(b.grid[7][4].vecFlag.empty());
    Outcome cross = applyLanding(copy, b.minRow, b.maxRow, CellRef{7, 4}, 1, PROP_CROSS, offset);
    EXPECT_GE(cross.matched, 7);  // a column band through the seven rows
    EXPECT_LT(cross.matched + cross.dropped, before + 1);
}

}  // namespace
