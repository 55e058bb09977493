// Flood fill, hold test, colour scan, scores, stars and descent speed over plain grids.
#include <gtest/gtest.h>
#include <memory>
#include "BoardRules.h"
#include "ScoreRules.h"

namespace {
struct Grid {
    struct Box { BubbleGrid cells; };
    std::unique_ptr<Box> box{new Box};
    BubbleGrid& operator*() { return box->cells; }
    void put(int r, int c, std::vector<int> codes) { box->cells[r][c].vecFlag = codes; }
    void ceiling(int row) { for (int c = 0; c < 9; ++c) box->cells[row][c].vecFlag.push_back(CELL_ANCHOR); }
};
std::vector<std::pair<int, int>> cells(const std::vector<tagBubble>& v) {
    std::vector<std::pair<int, int>> out;
    for (auto& b : v) out.push_back({b.nRow, b.nCol});
    return out;
}
typedef std::vector<std::pair<int, int>> Cells;
}  // namespace

TEST(FloodFill, JoinsSameFirstCodeInBoardOrder) {
    Grid g;
    g.put(2, 3, {2, CELL_SHELL});
    g.put(2, 4, {2, CELL_COBWEB});       // under a cobweb still matches
    g.put(3, 3, {2, CELL_CRACKED_ICE});  // cracked ice matches too
    g.put(1, 3, {2, CELL_SHELL});
    g.put(2, 5, {CELL_BOMB});  // a bomb separates
    g.put(2, 6, {2, CELL_SHELL});
    g.put(4, 3, {2, CELL_SHELL});  // the ceiling row: never joins
    g.ceiling(4);
    auto got = collectSameColour(*g, 2, 2, 3, 1, 3);
    EXPECT_EQ(cells(got), (Cells{{1, 3}, {2, 3}, {2, 4}, {3, 3}}));
    EXPECT_EQ(got[1].vecFlag, (std::vector<int>{2, CELL_SHELL}));
    EXPECT_EQ(got[2].vecFlag, (std::vector<int>{2, CELL_COBWEB}));
}

TEST(FloodFill, SpecialsNeverMatchAndRowLimitsHold) {
    Grid g;
    g.put(5, 2, {0, CELL_SHELL});
    for (int code : {CELL_POISON, CELL_BOMB, CELL_FROZEN, CELL_NEEDLE, CELL_SWIRL}) {
        g.put(5, 3, {code});
        g.put(5, 4, {0, CELL_SHELL});
        EXPECT_EQ(collectSameColour(*g, 0, 5, 2, 5, 5).size(), 1u) << code;
    }
    // A neighbour below minRow is out of reach.
    g.put(4, 2, {0, CELL_SHELL});
    EXPECT_EQ(collectSameColour(*g, 0, 5, 2, 5, 6).size(), 1u);
    EXPECT_EQ(collectSameColour(*g, 0, 5, 2, 4, 6).size(), 2u);
}

TEST(HoldTest, CutOffClusterFallsInBoardOrder) {
    Grid g;
    g.ceiling(6);
    // a column hanging from the ceiling
    g.put(5, 0, {1, CELL_SHELL});
    g.put(4, 0, {1, CELL_SHELL});
    // a cluster whose only link (5, 5) is gone
    g.put(4, 5, {3, CELL_SHELL});
    g.put(3, 5, {CELL_BOMB});
    g.put(3, 4, {2, CELL_SHELL});
    g.put(2, 4, {1, CELL_SHELL});
    auto fall = collectUnheld(*g, 2, 5);
    EXPECT_EQ(cells(fall), (Cells{{2, 4}, {3, 4}, {3, 5}, {4, 5}}));
    // With the link back, nothing falls, the bomb included.
    g.put(5, 5, {CELL_POISON});
    EXPECT_TRUE(collectUnheld(*g, 2, 5).empty());
}

TEST(HoldTest, EmptyBoardAndCellsBelowMinRow) {
    Grid empty;
    EXPECT_TRUE(collectUnheld(*empty, 1000, -1).empty());
    Grid g;
    g.ceiling(3);
    g.put(0, 4, {1, CELL_SHELL});  // below minRow: neither walked nor reported
    g.put(2, 2, {1, CELL_SHELL});
    EXPECT_TRUE(collectUnheld(*g, 2, 2).empty());
    EXPECT_EQ(cells(collectUnheld(*g, 0, 2)), (Cells{{0, 4}}));
}

// The walk the hold test and the level compiler's design checks share: only
// cells the predicate accepts carry the hold on, and the ceiling row is marked.
TEST(HoldTest, WalkFromCeilingThroughAcceptedCellsOnly) {
    Grid g;
    g.ceiling(4);
    g.put(3, 0, {CELL_POISON});    // poison under the ceiling
    g.put(2, 0, {CELL_BOMB});      // bomb under the poison
    g.put(1, 0, {2, CELL_SHELL});  // a colour under the specials
    g.put(3, 5, {1, CELL_SHELL});  // a colour under the ceiling
    g.put(2, 5, {CELL_FROZEN});    // frozen under that colour
    auto specialsOnly = [](const tagBubble& cell) { return !isColourCode(cell.vecFlag.front()); };
    BoardMarks held;
    walkFromCeiling(*g, 0, 3, specialsOnly, held);
    for (int c = 0; c < BOARD_COLS; ++c) EXPECT_TRUE(held[4][c]) << "ceiling column " << c;
    EXPECT_TRUE(held[3][0]);
    EXPECT_TRUE(held[2][0]);
    EXPECT_FALSE(held[1][0]) << "a colour is not accepted";
    EXPECT_FALSE(held[3][5]);
    EXPECT_FALSE(held[2][5]) << "reached only through a colour";

    walkFromCeiling(*g, 0, 3, [](const tagBubble&) { return true; }, held);
    for (auto rc : {std::make_pair(3, 0), std::make_pair(2, 0), std::make_pair(1, 0), std::make_pair(3, 5),
                    std::make_pair(2, 5)})
        EXPECT_TRUE(held[rc.first][rc.second]) << rc.first << "," << rc.second;
    EXPECT_FALSE(held[0][0]) << "empty cells are never marked";
    // A ceiling outside the grid holds nothing.
    walkFromCeiling(*g, 0, 59, [](const tagBubble&) { return true; }, held);
    EXPECT_FALSE(held[3][0]);
}

TEST(Thaw, CrackedIceInTheMatchedSetTurnsToShellAndStays) {
    Grid g;
    g.put(2, 1, {3, CELL_SHELL});
    g.put(2, 2, {3, CELL_CRACKED_ICE});
    g.put(2, 3, {3, CELL_SHELL});
    g.put(3, 2, {3, CELL_CRACKED_ICE});
    auto entry = [&](int r, int c) {
        tagBubble b;
        b.nRow = r;
        b.nCol = c;
        b.vecFlag = (*g)[r][c].vecFlag;
        return b;
    };
    std::vector<tagBubble> matched = {entry(2, 1), entry(2, 2), entry(2, 3), entry(3, 2)};
    std::vector<tagBubble> thawed = thawCrackedIce(*g, matched);
    EXPECT_EQ(cells(thawed), (Cells{{2, 2}, {3, 2}}));
    EXPECT_EQ(cells(matched), (Cells{{2, 1}, {2, 3}})) << "the plain ones are still cleared, in order";
    EXPECT_EQ((*g)[2][2].vecFlag, (std::vector<int>{3, CELL_SHELL}));
    EXPECT_EQ((*g)[3][2].vecFlag, (std::vector<int>{3, CELL_SHELL}));
    EXPECT_EQ((*g)[2][1].vecFlag, (std::vector<int>{3, CELL_SHELL}))
        << "the grid of a cleared cell is not touched here";

    // A stale entry off the grid still leaves the set, and the grid is left alone.
    tagBubble off;
    off.nRow = 60;
    off.nCol = 0;
    off.vecFlag = {3, CELL_CRACKED_ICE};
    std::vector<tagBubble> odd = {off};
    EXPECT_EQ(thawCrackedIce(*g, odd).size(), 1u);
    EXPECT_TRUE(odd.empty());
}

TEST(ColourScan, LowestRowsFirstAndSpecialsSkipped) {
    Grid g;
    g.put(1, 0, {CELL_BOMB});
    g.put(1, 1, {1, CELL_SHELL});
    g.put(1, 2, {2, CELL_SHELL});
    g.put(2, 0, {1, CELL_SHELL});
    g.put(2, 1, {3, CELL_COBWEB});
    g.put(3, 0, {4, CELL_SHELL});
    g.put(4, 0, {0, CELL_SHELL});  // fifth colour, never offered
    g.ceiling(5);
    int out[4];
    EXPECT_EQ(scanColourCandidates(*g, 1, 4, out), 4);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 4);
    Grid specials;
    specials.put(0, 0, {CELL_BOMB});
    specials.put(0, 1, {CELL_NEEDLE});
    EXPECT_EQ(scanColourCandidates(*specials, 0, 0, out), 0);
    EXPECT_EQ(out[0], -1);
}

TEST(ScoreRules, ThresholdsBubbleValuesAndCombo) {
    Grid g;
    for (int i = 0; i < 40; ++i) g.put(i / 8, i % 8, {1, CELL_SHELL});
    g.ceiling(5);
    StarThresholds t = calcStarThresholds(*g, 4);
    EXPECT_EQ(t.one, 10000);
    EXPECT_EQ(t.two, 20000);
    EXPECT_EQ(t.three, 40000);
    t = calcStarThresholds(*g, -1);
    EXPECT_EQ(t.one, 6000);
    EXPECT_EQ(t.three, 24000);

    struct Case { int combo; bool prop, dbl; int value; };
    const Case values[] = {
        {0, false, false, 100}, {0, false, true, 100}, {-3, false, true, 100},
        {0, true, false, 600},  {0, true, true, 1200}, {1, false, true, 200},
        {3, false, false, 300}, {7, false, false, 600}, {7, false, true, 1200},
        {2, true, false, 600},
    };
    for (const Case& c : values)
        EXPECT_EQ(bubbleScoreValue(c.combo, c.prop, c.dbl), c.value) << c.combo << c.prop << c.dbl;

    EXPECT_EQ(nextComboCount(4, true, 0), 0);
    EXPECT_EQ(nextComboCount(4, false, 0), 5);
    EXPECT_EQ(nextComboCount(4, true, 3), 4);  // a through shot already moved it
    EXPECT_EQ(nextComboCount(4, false, 3), 4);

    StarThresholds s{10000, 20000, 40000};
    EXPECT_EQ(starLevelFor(9999, s), 0);
    EXPECT_EQ(starLevelFor(10000, s), 1);
    EXPECT_EQ(starLevelFor(39999, s), 2);
    EXPECT_EQ(starLevelFor(50000, s), 3);
}

TEST(ScoreRules, StarBarFillSpansTheThreeStarScore) {
    struct Case { float percent; int gain, three; float expect; };
    const Case cases[] = {
        {0.f, 600, 24000, 2.5f},
        {99.f, 1200, 24000, 104.f},  // past three stars the bar is simply full
        {1.f, -600, 24000, 0.f},     // never below empty
        {40.f, 600, 0, 40.f},        // no thresholds: left where it is
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(nextProgressFill(c.percent, c.gain, c.three), c.expect) << c.percent << " + " << c.gain;
}

TEST(ScoreRules, DescentSpeedTable) {
    struct Case { float y, speed; bool holds; float expect; };
    const Case cases[] = {
        {800.f, -0.25f, false, -10.f},
        {800.f, -0.25f, true, -0.25f},   // chain or recovery running: left alone
        {770.f, -0.25f, false, -0.25f},
        {600.f, -10.f, false, -0.5f},
        {600.f, -0.25f, false, -0.5f},
        {600.f, 0.f, false, 0.f},        // time stop keeps its 0
        {660.f, -10.f, false, -10.f},    // exactly 660 keeps its speed
        {450.f, -0.5f, false, -0.5f},    // exactly 450 keeps its speed
        {449.f, -0.5f, false, -0.25f},
        {300.f, -10.f, false, -10.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(nextMoveSpeed(c.y, c.speed, c.holds), c.expect) << c.y << " " << c.speed;
}
