// The props' pure rules: the bomb, cross and chain areas on small boards, the
// bolt geometry, the descent speed under overlapping props, the bar's refund
// and window rules and the cloud rule.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "PropRules.h"

namespace {

struct Board {
    BubbleGrid grid;
    Board() {
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) grid[r][c].reset();
    }
    void put(int r, int c, std::vector<int> codes) { grid[r][c].vecFlag = codes; }
    // Rows first..last, every cell of each row, as plain bubbles of `colour`.
    void fill(int first, int last, int colour) {
        for (int r = first; r <= last; ++r)
            for (int c = 0; c < rowWidth(r); ++c) put(r, c, {colour, CELL_SHELL});
    }
};

bool has(const std::vector<CellRef>& cells, int r, int c) {
    return std::any_of(cells.begin(), cells.end(), [&](const CellRef& x) { return x.nRow == r && x.nCol == c; });
}

struct Expect {
    int row, col;
    bool hit;
};

void expectCells(const std::vector<CellRef>& got, const std::vector<Expect>& table, const char* what) {
    for (const Expect& e : table) EXPECT_EQ(has(got, e.row, e.col), e.hit) << what << " (" << e.row << "," << e.col << ")";
}

}  // namespace

TEST(PropAreas, BombTakesTheCircleBelowTheTopOnly) {
    Board b;
    b.fill(0, 9, 1);
    // Board moved down 200 px: (2,4) sits at (268.5, 526.5).
    std::vector<CellRef> got = bombArea(b.grid, 9, 2, 4, -200.f);
    expectCells(got, {{2, 1, true},    // 169.5 px to the side: inside
                      {2, 0, false},   // 226 px: outside
                      {5, 3, true},    // 151 px up and right
                      {5, 1, false},   // 205 px
                      {6, 4, false},   // 198 px straight up
                      {0, 4, true},    // below the centre
                      {2, 4, true}},
                "bomb");
    // Board in place: row 5 is at y 875, above the top, although inside the circle of (3,4).
    got = bombArea(b.grid, 9, 3, 4, 0.f);
    EXPECT_TRUE(has(got, 4, 4));
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(has(got, 5, c)) << c;
    for (const CellRef& x : got) EXPECT_LT(calcCellCenter(x.nRow, x.nCol, 0.f).y, kPropTopY);
}

TEST(PropAreas, BombStaysInTheGridAndLeavesAnchorsAndEmptyCells) {
    Board b;
    b.fill(56, 58, 2);
    for (int c = 0; c < BOARD_COLS; ++c) b.put(59, c, {CELL_ANCHOR});
    b.put(57, 3, {});
    // The board's top rows pulled down into view; a top row past the grid must not be walked.
    float scroll = -(calcCellCenter(58, 4, 0.f).y - 500.f);
    std::vector<CellRef> got = bombArea(b.grid, 80, 58, 4, scroll);
    EXPECT_FALSE(got.empty());
    for (const CellRef& x : got) {
        EXPECT_TRUE(isBoardCell(x.nRow, x.nCol)) << x.nRow << "," << x.nCol;
        EXPECT_NE(x.nRow, 59) << "anchors are the ceiling, never cleared";
    }
    EXPECT_FALSE(has(got, 57, 3));
    EXPECT_TRUE(bombArea(b.grid, -1, 0, 0, 0.f).empty());
}

TEST(PropAreas, CrossClearsItsWholeRowButItsBandStopsAtTheTop) {
    Board b;
    b.fill(0, 7, 3);
    // Landing in row 6 at x 212, y 924.6: above the top of the screen.
    std::vector<CellRef> got = crossArea(b.grid, 7, 6, 3, 0.f);
    for (int c = 0; c < 9; ++c) EXPECT_TRUE(has(got, 6, c)) << "row 6 col " << c;
    expectCells(got, {{4, 3, true},    // band, y 825
                      {4, 2, false}, {4, 4, false},
                      {3, 2, true},    // odd row: x 183, exactly 29 away
                      {3, 3, true},    // x 239.5
                      {3, 4, false},
                      {0, 3, true},
                      {5, 2, false}, {5, 3, false},  // band cells above the top
                      {7, 2, false}, {7, 3, false}},
                "cross");
    EXPECT_EQ(got.size(), 9u + 3u + 2u * 2u);  // the row, col 3 of rows 0, 2, 4, two cells of rows 1 and 3
}

TEST(PropAreas, ChainListsOneColourPerSlotInBoardOrder) {
    Board b;
    b.fill(0, 4, 1);
    b.put(2, 4, {});  // the landing cell
    b.put(0, 0, {2, CELL_SHELL});
    b.put(4, 8, {2, CELL_SHELL});
    b.put(0, 8, {1, CELL_SHELL, CELL_COBWEB});  // a webbed bubble is no target
    b.fill(5, 6, 1);                              // above the top of the screen
    b.put(1, 4, {2, CELL_SHELL});                 // a lower neighbour of (2,4) holds colour 2
    tagBubble around[6];
    fillAroundBubble(b.grid, 2, 4, around);

    std::vector<std::vector<CellRef>> lists = chainLists(b.grid, around, 0.f);
    ASSERT_EQ(lists.size(), 6u);
    // Slot 0 (colour 1) takes every colour-1 plain bubble of rows 0-4 in board order.
    const std::vector<CellRef>& ones = lists[0];
    EXPECT_EQ(ones.front().nRow, 0);
    EXPECT_EQ(ones.front().nCol, 1);
    EXPECT_EQ(ones.size(), 43u - 1 - 3 - 1);  // rows 0-4 minus the landing cell, three colour-2, the webbed one
    EXPECT_FALSE(has(ones, 0, 8));
    EXPECT_FALSE(has(ones, 5, 0));
    for (size_t i = 1; i < ones.size(); ++i)
        EXPECT_TRUE(ones[i - 1].nRow < ones[i].nRow ||
                    (ones[i - 1].nRow == ones[i].nRow && ones[i - 1].nCol < ones[i].nCol));
    int colourTwoLists = 0;
    for (size_t i = 1; i < lists.size(); ++i) {
        if (lists[i].empty()) continue;
        ++colourTwoLists;
        EXPECT_EQ(lists[i].size(), 3u);
    }
    EXPECT_EQ(colourTwoLists, 1) << "a colour already taken leaves later lists empty";
    EXPECT_FLOAT_EQ(chainDuration(lists), 0.3f + 0.02f * 38.f);
    EXPECT_FLOAT_EQ(chainCallbackDelay(lists), 0.3f + 0.02f * 38.f);
}

TEST(PropAreas, ChainAmongOnlySpecialItemsClearsNothingAndStillHoldsOneSecond) {
    Board b;
    for (int c = 0; c < 9; ++c) b.put(0, c, {CELL_BOMB});
    for (int c = 0; c < 8; ++c) b.put(1, c, {CELL_FROZEN});
    b.put(0, 4, {});  // the landing cell
    tagBubble around[6];
    fillAroundBubble(b.grid, 0, 4, around);
    std::vector<std::vector<CellRef>> lists = chainLists(b.grid, around, 0.f);
    EXPECT_TRUE(lists.empty());
    EXPECT_FLOAT_EQ(chainDuration(lists), 0.3f);
    EXPECT_FLOAT_EQ(chainCallbackDelay(lists), 1.0f);

    // 35 entries keep the one-second floor, 36 pass it.
    std::vector<std::vector<CellRef>> long35(1, std::vector<CellRef>(35)), long36(1, std::vector<CellRef>(36));
    EXPECT_FLOAT_EQ(chainCallbackDelay(long35), 1.0f);
    EXPECT_NEAR(chainCallbackDelay(long36), 1.02f, 1e-5);
}

TEST(PropChainBolt, LiesAlongItsSegmentInEveryDirection) {
    struct Case {
        BoardPoint s, e;
        float rotation, scaleY;
    } cases[] = {
        {{100, 100}, {320, 100}, 90.f, 1.f},                          // right
        {{100, 100}, {100, 320}, 90.f - 90.0457f, 1.f},               // straight up: dx = 0
        {{100, 320}, {100, 100}, 90.f + 90.0457f, 1.f},               // straight down
        {{320, 100}, {100, 100}, 90.f - 180.0913f, 1.f},              // left
        {{0, 0}, {110, 110}, 90.f - 45.0228f, std::sqrt(2.f) * 0.5f}, // up and right
    };
    for (const Case& c : cases) {
        float rot = chainBoltRotation(c.s, c.e);
        EXPECT_TRUE(std::isfinite(rot));
        EXPECT_NEAR(rot, c.rotation, 0.01f) << c.e.x << "," << c.e.y;
        EXPECT_NEAR(chainBoltScaleY(c.s, c.e), c.scaleY, 1e-4f);
    }
    // A bolt of no length (a target at the start point) stays finite.
    EXPECT_TRUE(std::isfinite(chainBoltRotation({50, 50}, {50, 50})));
    EXPECT_FLOAT_EQ(chainBoltScaleY({50, 50}, {50, 50}), 0.f);
}

// Each step starts or ends one override; the speed after it and the base are checked.
TEST(PropDescentSpeed, OverlappingPropsEndOnTheOneBaseSpeed) {
    struct Step {
        bool start;
        SpeedOverride which;
        float expect;
    };
    struct Case {
        const char* name;
        float initial;
        std::vector<Step> steps;
    } cases[] = {
        {"time stop", -0.5f, {{true, SPEED_TIMESTANDS, 0.f}, {false, SPEED_TIMESTANDS, -0.5f}}},
        {"recovery", -0.25f, {{true, SPEED_RECOVERY, kRecoverySpeed}, {false, SPEED_RECOVERY, -0.25f}}},
        {"chain during time stop, time stop ends last", -0.5f,
         {{true, SPEED_TIMESTANDS, 0.f}, {true, SPEED_CHAIN, 0.f}, {false, SPEED_CHAIN, 0.f},
          {false, SPEED_TIMESTANDS, -0.5f}}},
        {"chain during time stop, chain ends last", -0.5f,
         {{true, SPEED_TIMESTANDS, 0.f}, {true, SPEED_CHAIN, 0.f}, {false, SPEED_TIMESTANDS, 0.f},
          {false, SPEED_CHAIN, -0.5f}}},
        {"chain during recovery", -0.25f,
         {{true, SPEED_RECOVERY, kRecoverySpeed}, {true, SPEED_CHAIN, 0.f}, {false, SPEED_CHAIN, kRecoverySpeed},
          {false, SPEED_RECOVERY, -0.25f}}},
        {"time stop during chain", -10.f,
         {{true, SPEED_CHAIN, 0.f}, {true, SPEED_TIMESTANDS, 0.f}, {false, SPEED_CHAIN, 0.f},
          {false, SPEED_TIMESTANDS, -10.f}}},
    };
    for (const Case& c : cases) {
        SpeedOverrides on;
        float base = 123.f, speed = c.initial;
        for (const Step& s : c.steps) {
            speed = s.start ? startSpeedOverride(on, s.which, speed, base) : endSpeedOverride(on, s.which, base);
            EXPECT_FLOAT_EQ(speed, s.expect) << c.name;
            EXPECT_FLOAT_EQ(base, c.initial) << c.name << ": the base is the speed before the first override";
        }
        EXPECT_FALSE(on.any()) << c.name;
    }
}

TEST(PropBar, WindowRefundAndShotProps) {
    struct Press {
        float x, y;
        bool in;
    } presses[] = {{70, 0, true}, {470, 70, true}, {270, 35, true}, {69.9f, 35, false},
                   {470.1f, 35, false}, {120, 70.1f, false}, {520, 40, false}, {0, 0, false}};
    for (const Press& p : presses) EXPECT_EQ(propPressInWindow(p.x, p.y), p.in) << p.x << "," << p.y;

    struct Refund {
        int carried;
        bool paid;
        int back;
    } refunds[] = {{PROP_BOMB, true, PROP_BOMB},   {PROP_CHAIN, true, PROP_CHAIN}, {PROP_BOMB, false, PROP_NONE},
                   {PROP_THROUGH, false, PROP_NONE}, {PROP_NONE, true, PROP_NONE}, {PROP_TIMESTANDS, true, PROP_NONE}};
    for (const Refund& r : refunds) EXPECT_EQ(propRefundOnReplace(r.carried, r.paid), r.back) << r.carried << r.paid;

    for (int p = PROP_NONE; p <= PROP_DOUBLESCORE; ++p)
        EXPECT_EQ(isShotProp(p), p >= PROP_THROUGH && p <= PROP_CROSS) << p;
}

TEST(Clouds, ByStoryLevelRollAndKey) {
    struct Case {
        int story, level, roll;
        bool key, clouds;
    } cases[] = {
        {1, 1, 0, true, false},  {1, 6, 0, true, false},  // never on the first six, key or no key
        {1, 7, 99, false, true},                           // always on Forest 7
        {1, 8, 99, false, false}, {1, 8, 19, false, true}, {1, 8, 20, false, false},
        {2, 1, 99, true, true},   {6, 25, 50, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levelHasClouds(c.story, c.level, c.roll, c.key), c.clouds)
            << c.story << "/" << c.level << " roll " << c.roll << " key " << c.key;
        EXPECT_EQ(cloudsNeverShown(c.story, c.level), c.story == 1 && c.level <= 6);
    }
}
