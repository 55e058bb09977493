// The through shot's box, its hit test against the cells and its end.
#include "ThroughRules.h"

namespace {
const float kHalfCell = 27.5f;
const float kCell = 55.f;

// Edges touching count as a hit, as for any two boxes of the board.
bool touches(const BoardBox& a, const BoardBox& b) {
    // Two boxes miss only when one lies wholly beyond the other along x or y; the strict
    // comparisons let a square ending at 55 touch a box starting there.
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}
}  // namespace

BoardBox throughShotBoxAt(float shotX, float shotY, float animalW, float animalH) {
    BoardBox box;
    box.x = shotX - kHalfCell;
    box.y = shotY - kHalfCell;
    box.width = kCell;
    box.height = kCell;
    // The lower left corner stays put while the size changes, so a 100 x 80 picture gives 85 x 65,
    // reaching 57.5 right of the centre but 27.5 left. Sides under 15 become 0, never negative.
    if (animalW >= 0.f) {
        box.width = animalW - 15.f < 0.f ? 0.f : animalW - 15.f;
        box.height = animalH - 15.f < 0.f ? 0.f : animalH - 15.f;
    }
    return box;
}

std::vector<CellRef> cellsUnderBox(const BubbleGrid& grid, int maxRow, const BoardBox& box, float scrollOffset) {
    std::vector<CellRef> out;
    // A maxRow of -1 yields an empty list, and one past the grid stops at its last row.
    for (int r = 0; r <= maxRow && r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (grid[r][c].vecFlag.empty()) continue;
            BoardPoint centre = calcCellCenter(r, c, scrollOffset);
            BoardBox square;
            square.x = centre.x - kHalfCell;
            square.y = centre.y - kHalfCell;
            square.width = kCell;
            square.height = kCell;
            if (!touches(square, box)) continue;
            CellRef cell;
            cell.nRow = r;
            cell.nCol = c;
            out.push_back(cell);
        }
    }
    return out;
}

// Tests the bottom edge, 27.5 below the shot's centre, so without a high line the centre must pass
// 887.5.
bool throughSweepEnds(const BoardBox& box, bool hasHighLine, float highLineY) {
    return box.y > kThroughTopY || (hasHighLine && box.y > highLineY);
}
