// A plain board for the bot's tests: cells put by hand, the ceiling row added
// over the highest one as the level loader adds it, and the view the bot reads.
#pragma once
#include <vector>
#include "BoardRules.h"
#include "ShotModel.h"

struct TestBoard {
    BubbleGrid grid;
    int minRow = 1000, maxRow = -1;

    void put(int row, int col, std::vector<int> codes) { grid[row][col].vecFlag = std::move(codes); }
    void finish() {
        int top = -1;
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c)
                if (!grid[r][c].vecFlag.empty()) top = r;
        for (int c = 0; c < BOARD_COLS; ++c) grid[top + 1][c].vecFlag.push_back(CELL_ANCHOR);
        calcMinAndMaxRow(grid, minRow, maxRow);
    }
    BoardView view() const {
        BoardView v;
        v.grid = &grid;
        v.minRow = minRow;
        v.maxRow = maxRow;
        return v;
    }
};
