// The through shot's sweep on small grids: the box it sweeps, the cells the box
// touches (a shared edge counts) and the end of the sweep.
#include <gtest/gtest.h>
#include <memory>
#include "ThroughRules.h"

namespace {
struct Grid {
    struct Box { BubbleGrid cells; };
    std::unique_ptr<Box> box{new Box};
    BubbleGrid& operator*() { return box->cells; }
    void put(int r, int c) { box->cells[r][c].vecFlag = {1, CELL_SHELL}; }
};
typedef std::vector<std::pair<int, int>> Cells;

Cells cellsOf(const std::vector<CellRef>& v) {
    Cells out;
    for (const CellRef& c : v) out.push_back({c.nRow, c.nCol});
    return out;
}
}  // namespace

TEST(ThroughRules, BoxFollowsTheAnimalPictureShrunkBy15) {
    struct Case { float w, h; BoardBox expect; };
    const Case cases[] = {
        {-1.f, -1.f, {242.5f, 672.5f, 55.f, 55.f}},  // no picture: one cell
        {40.f, 70.f, {242.5f, 672.5f, 25.f, 55.f}},
        {10.f, 15.f, {242.5f, 672.5f, 0.f, 0.f}},    // never a negative size
    };
    for (const Case& c : cases) {
        BoardBox b = throughShotBoxAt(270.f, 700.f, c.w, c.h);
        EXPECT_FLOAT_EQ(b.x, c.expect.x);
        EXPECT_FLOAT_EQ(b.y, c.expect.y);
        EXPECT_FLOAT_EQ(b.width, c.expect.width) << c.w;
        EXPECT_FLOAT_EQ(b.height, c.expect.height) << c.h;
    }
}

TEST(ThroughRules, CellsUnderTheBoxInBoardOrder) {
    Grid g;
    for (int c = 2; c <= 6; ++c) g.put(2, c);  // row 2 centres 155 ... 381.5, y 726.52
    g.put(1, 4);
    g.put(3, 4);  // above the highest row the sweep looks at
    BoardBox box = throughShotBoxAt(270.f, 700.f, -1.f, -1.f);  // x 242.5..297.5, y 672.5..727.5
    struct Case { const char* name; int maxRow; float scroll; Cells expect; };
    const Case cases[] = {
        // (2,5)'s square starts at x 297.5, exactly where the box ends.
        {"shared edge counts", 2, 0.f, {{1, 4}, {2, 4}, {2, 5}}},
        {"rows above maxRow are not swept", 1, 0.f, {{1, 4}}},
        {"the scroll moves the board away", 2, -200.f, {}},
        {"the scroll brings the next row down", 3, -49.51f, {{2, 4}, {2, 5}, {3, 4}}},
    };
    for (const Case& c : cases) EXPECT_EQ(cellsOf(cellsUnderBox(*g, c.maxRow, box, c.scroll)), c.expect) << c.name;
}

TEST(ThroughRules, SweepEndsAboveTheScreenOrTheHighLine) {
    struct Case { float bottom; bool hasLine; float lineY; bool ends; };
    const Case cases[] = {
        {860.f, false, 0.f, false}, {860.5f, false, 0.f, true},
        {801.f, true, 800.f, true}, {800.f, true, 800.f, false}, {801.f, false, 800.f, false},
    };
    for (const Case& c : cases) {
        BoardBox box;
        box.y = c.bottom;
        EXPECT_EQ(throughSweepEnds(box, c.hasLine, c.lineY), c.ends) << c.bottom << " line " << c.hasLine;
    }
}
