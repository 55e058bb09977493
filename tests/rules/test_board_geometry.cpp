// Geometry and neighbour rules of the board: centres, neighbour slots, landing
// slots, wall capture and row bounds, on small hand-made grids.
#include <gtest/gtest.h>
#include <memory>
#include "BoardGeometry.h"

namespace {
struct Grid {
    struct Box { BubbleGrid cells; };
    std::unique_ptr<Box> box{new Box};
    // Reached through the box each time: a reference member to it makes GCC's
    // bounds check lose track of the array's size.
    BubbleGrid& operator*() { return box->cells; }
    void put(int r, int c, std::vector<int> codes = {1, CELL_SHELL}) { box->cells[r][c].vecFlag = codes; }
};
}  // namespace

TEST(BoardGeometry, CellCentres) {
    struct Case { int row, col; float scroll, x, y; };
    const Case cases[] = {
        {0, 0, 0.f, 42.5f, 627.5f},
        {1, 0, 0.f, 70.f, 677.01f},
        {0, 8, 0.f, 494.5f, 627.5f},
        {2, 3, -100.f, 212.f, 627.5f + 2 * 49.510002f - 100.f},
        {59, 7, 0.f, 465.5f, 627.5f + 59 * 49.510002f},
    };
    for (const Case& c : cases) {
        BoardPoint p = calcCellCenter(c.row, c.col, c.scroll);
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.row << "," << c.col;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.row << "," << c.col;
    }
    // An even row spans 15 to 522 on screen.
    EXPECT_FLOAT_EQ(calcCellCenter(0, 0, 0).x - 27.5f, 15.f);
    EXPECT_FLOAT_EQ(calcCellCenter(0, 8, 0).x + 27.5f, 522.f);
}

TEST(BoardGeometry, NeighbourSlotsFollowTheirOrderAndBounds) {
    Grid grid;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < rowWidth(r); ++c) grid.put(r, c, {r % 6, CELL_SHELL});
    struct Case { int row, col; int expect[6][2]; };
    const Case cases[] = {
        // even row, middle
        {4, 3, {{4, 2}, {5, 2}, {5, 3}, {4, 4}, {3, 2}, {3, 3}}},
        // odd row, middle: the upper pair and lower pair lean right
        {5, 3, {{5, 2}, {6, 4}, {6, 3}, {5, 4}, {4, 3}, {4, 4}}},
        // odd row column 6 has slot 3 at column 7; column 7 has none
        {5, 6, {{5, 5}, {6, 7}, {6, 6}, {5, 7}, {4, 6}, {4, 7}}},
        {5, 7, {{5, 6}, {6, 8}, {6, 7}, {-1, -1}, {4, 7}, {4, 8}}},
        // row 0: nothing below; row 59: nothing above
        {0, 0, {{-1, -1}, {-1, -1}, {1, 0}, {0, 1}, {-1, -1}, {-1, -1}}},
        {59, 3, {{59, 2}, {-1, -1}, {-1, -1}, {59, 4}, {58, 3}, {58, 4}}},
        // even row column 8: no right neighbour, above-right is column 8 of an odd row (not allowed)
        {2, 8, {{2, 7}, {3, 7}, {-1, -1}, {-1, -1}, {1, 7}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        tagBubble around[6];
        fillAroundBubble(*grid, c.row, c.col, around);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(around[i].nRow, c.expect[i][0]) << c.row << "," << c.col << " slot " << i;
            EXPECT_EQ(around[i].nCol, c.expect[i][1]) << c.row << "," << c.col << " slot " << i;
            if (around[i].nRow >= 0)
                EXPECT_EQ(around[i].vecFlag, (*grid)[around[i].nRow][around[i].nCol].vecFlag);
            else
                EXPECT_TRUE(around[i].vecFlag.empty());
        }
    }
}

TEST(BoardGeometry, EmptyNeighboursStayReset) {
    Grid grid;
    grid.put(4, 2);
    tagBubble around[6];
    around[3].nRow = 7;  // stale data from an earlier call must go
    around[3].vecFlag = {3};
    fillAroundBubble(*grid, 4, 3, around);
    EXPECT_EQ(around[0].nRow, 4);
    EXPECT_EQ(around[0].nCol, 2);
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(around[i].nRow, -1);
        EXPECT_EQ(around[i].nCol, -1);
        EXPECT_TRUE(around[i].vecFlag.empty());
    }
}

TEST(BoardGeometry, LandingSlotsSwapTheLowerPairOnOddRows) {
    Grid grid;
    CellRef slots[6];
    fillLandingSlots(*grid, 5, 3, slots);
    EXPECT_EQ(slots[4].nRow, 4); EXPECT_EQ(slots[4].nCol, 4);
    EXPECT_EQ(slots[5].nRow, 4); EXPECT_EQ(slots[5].nCol, 3);
    fillLandingSlots(*grid, 4, 3, slots);
    EXPECT_EQ(slots[4].nCol, 2);
    EXPECT_EQ(slots[5].nCol, 3);
    // Occupied cells are not candidates.
    grid.put(4, 2);
    fillLandingSlots(*grid, 4, 3, slots);
    EXPECT_FALSE(slots[0].valid());
}

TEST(BoardGeometry, NearestLandingCellAndTies) {
    Grid grid;
    grid.put(10, 4);
    BoardPoint below = calcCellCenter(9, 4, 0);
    CellRef best = pickLandingCell(*grid, 10, 4, below.x + 2.f, below.y - 3.f, 0);
    EXPECT_EQ(best.nRow, 9);
    EXPECT_EQ(best.nCol, 4);
    // Below even row 10 the two lower slots are (9, 3) and (9, 4); halfway
    // between their centres the whole-number distances tie.
    BoardPoint a = calcCellCenter(9, 3, 0), b = calcCellCenter(9, 4, 0);
    float mx = (a.x + b.x) / 2.f, my = a.y - 10.f;
    best = pickLandingCell(*grid, 10, 4, mx, my, 0);
    EXPECT_EQ(best.nRow, 9);
    EXPECT_EQ(best.nCol, 3) << "equal whole-number distances keep the earlier slot";
    // Odd hit row: the earlier lower slot is the right one.
    Grid odd;
    odd.put(11, 4);
    a = calcCellCenter(10, 4, 0);
    b = calcCellCenter(10, 5, 0);
    best = pickLandingCell(*odd, 11, 4, (a.x + b.x) / 2.f, a.y - 10.f, 0);
    EXPECT_EQ(best.nRow, 10);
    EXPECT_EQ(best.nCol, 5);
    // A hit bubble surrounded on all sides offers nothing.
    Grid full;
    for (int r = 9; r <= 11; ++r)
        for (int c = 0; c < rowWidth(r); ++c) full.put(r, c);
    EXPECT_FALSE(pickLandingCell(*full, 10, 4, mx, my, 0).valid());
}

TEST(BoardGeometry, WallCapture) {
    struct Case { const char* name; std::vector<std::pair<int, int>> cells; float px, py; int row, col; };
    BoardPoint left5 = calcCellCenter(5, 0, 0);
    BoardPoint right6 = calcCellCenter(6, 8, 0);
    BoardPoint right7 = calcCellCenter(7, 7, 0);
    const Case cases[] = {
        {"left edge bubble close, cell below free", {{5, 0}}, 25.f, left5.y - 40.f, 4, 0},
        {"left, first choice taken", {{5, 0}, {4, 0}}, 25.f, left5.y - 40.f, 3, 0},
        // Row 3's edge bubble is too far; row 4's edge bubble takes over with its second choice.
        {"left, lower edge row qualifies", {{5, 0}, {4, 0}, {3, 0}}, 25.f, left5.y - 40.f, 2, 0},
        {"left, every choice taken", {{5, 0}, {4, 0}, {3, 0}, {2, 0}}, 25.f, left5.y - 40.f, -1, -1},
        {"left, too far", {{5, 0}}, 25.f, left5.y - 80.f, -1, -1},
        {"right even row", {{6, 8}}, 520.f, right6.y - 30.f, 5, 7},
        {"right even, first taken", {{6, 8}, {5, 7}}, 520.f, right6.y - 30.f, 4, 8},
        {"right odd row", {{7, 7}}, 515.f, right7.y - 40.f, 6, 8},
        // Above row 7 so that row 6's edge bubble is out of reach (over 65).
        {"right odd second choice needs 55", {{7, 7}, {6, 8}}, 465.5f, right7.y + 60.f, -1, -1},
        {"right odd second choice within 55", {{7, 7}, {6, 8}}, 480.f, right7.y + 30.f, 5, 7},
        {"rows 0 and 1 are never edge bubbles", {{1, 0}, {0, 0}}, 25.f, calcCellCenter(1, 0, 0).y, -1, -1},
    };
    for (const Case& c : cases) {
        Grid grid;
        for (auto& rc : c.cells) grid.put(rc.first, rc.second);
        CellRef got = pickWallCaptureCell(*grid, c.px, c.py, 0);
        EXPECT_EQ(got.nRow, c.row) << c.name;
        EXPECT_EQ(got.nCol, c.col) << c.name;
    }
}

TEST(BoardGeometry, RowBounds) {
    int mn = 0, mx = 0;
    Grid empty;
    calcMinAndMaxRow(*empty, mn, mx);
    EXPECT_EQ(mn, 1000);
    EXPECT_EQ(mx, -1);

    Grid anchorsOnly;
    for (int c = 0; c < 9; ++c) anchorsOnly.put(9, c, {CELL_ANCHOR});
    calcMinAndMaxRow(*anchorsOnly, mn, mx);
    EXPECT_EQ(mn, 8);
    EXPECT_EQ(mx, 8);

    Grid board;
    board.put(3, 2);
    board.put(7, 8);  // column 8 of an odd row is still looked at
    for (int c = 0; c < 9; ++c) board.put(9, c, {CELL_ANCHOR});
    calcMinAndMaxRow(*board, mn, mx);
    EXPECT_EQ(mn, 3);
    EXPECT_EQ(mx, 8);
    EXPECT_NEAR(lowestBubbleY(*board, -10.f), calcCellCenter(3, 2, -10.f).y, 1e-4);
    EXPECT_EQ(lowestBubbleY(*empty, 0.f), 0.f);
}

// The rule's cells for the level compiler and any caller that walks the board
// itself: inside the grid, in slot order, occupied or not.
TEST(BoardGeometry, NeighbourCellsFollowRowParity) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        int row, col;
        Cells expected;
    } cases[] = {
        {2, 4, {{2, 3}, {3, 3}, {3, 4}, {2, 5}, {1, 3}, {1, 4}}},
        {3, 4, {{3, 3}, {4, 5}, {4, 4}, {3, 5}, {2, 4}, {2, 5}}},
        {3, 7, {{3, 6}, {4, 8}, {4, 7}, {2, 7}, {2, 8}}},  // odd row: no cell right of column 7
        {0, 8, {{0, 7}, {1, 7}}},
        {59, 0, {{59, 1}, {58, 0}, {58, 1}}},
    };
    for (const Case& c : cases) {
        Cells got;
        for (const CellRef& cell : cellNeighbours(c.row, c.col)) got.push_back({cell.nRow, cell.nCol});
        EXPECT_EQ(got, c.expected) << c.row << "," << c.col;
    }
}
