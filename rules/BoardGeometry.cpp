// Honeycomb geometry: cell centres, neighbour slots, landing slots, row bounds.
#include "BoardGeometry.h"
#include <cmath>

namespace {
// The row pitch is the float 48.010002 plus the 1.5 gap, not sqrt(3)/2 * 56.5:
// landing and hit tests must agree with the positions the board was built at.
const float kRowPitch = 48.010002f + 1.5f;
const float kColPitch = 55.f + 1.5f;

// Bounds are tested before the grid is touched, so callers may pass a row or column outside it.
// Such a cell counts as not occupied.
bool occupied(const BubbleGrid& grid, int row, int col) {
    return row >= 0 && row < BOARD_ROWS && col >= 0 && col < BOARD_COLS &&
           !grid[row][col].vecFlag.empty();
}

// Neighbour cells in slot order for the board's neighbour rule; -1 marks a
// slot outside the bounds. `landing` swaps the two lower slots on odd rows.
void neighbourCells(int r, int c, bool landing, int rows[6], int cols[6]) {
    for (int i = 0; i < 6; ++i) { rows[i] = -1; cols[i] = -1; }
    auto set = [&](int slot, bool cond, int rr, int cc) {
        if (cond) { rows[slot] = rr; cols[slot] = cc; }
    };
    // Even rows sit half a cell left of odd ones, so their neighbours above and below are in
    // columns c - 1 and c, while odd rows use c and c + 1. Cell (2, 3) touches (3, 2), (3, 3), (1,
    // 2) and (1, 3). The column limits also keep slots out of column 8 on odd rows, which hold
    // only eight cells.
    if (r % 2 == 0) {
        set(0, c >= 1, r, c - 1);
        set(1, c >= 1 && r <= 58, r + 1, c - 1);
        set(2, c <= 7 && r <= 58, r + 1, c);
        set(3, c <= 7, r, c + 1);
        set(4, c >= 1 && r >= 1, r - 1, c - 1);
        set(5, c <= 7 && r >= 1, r - 1, c);
    } else {
        set(0, c >= 1, r, c - 1);
        set(1, c <= 7 && r <= 58, r + 1, c + 1);
        set(2, r <= 58, r + 1, c);
        set(3, c <= 6, r, c + 1);
        // The order matters because pickLandingCell keeps the earlier slot on a tie: below an odd
        // row the cell at c + 1 wins over the one at c.
        if (landing) {
            set(4, c <= 7 && r >= 1, r - 1, c + 1);
            set(5, r >= 1, r - 1, c);
        } else {
            set(4, r >= 1, r - 1, c);
            set(5, c <= 7 && r >= 1, r - 1, c + 1);
        }
    }
    // A caller may pass a cell outside the grid; never hand back such a slot.
    for (int i = 0; i < 6; ++i) {
        if (rows[i] < 0 || rows[i] >= BOARD_ROWS || cols[i] < 0 || cols[i] >= BOARD_COLS) {
            rows[i] = -1;
            cols[i] = -1;
        }
    }
}

float distanceTo(float px, float py, const BoardPoint& p) {
    float dx = p.x - px, dy = p.y - py;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

BoardPoint calcCellCenter(int row, int col, float scrollOffset) {
    BoardPoint p;
    // Odd rows start 27.5 further right, half a cell without the gap: column 0 is at x 42.5 on
    // even rows and at 70 on odd ones.
    p.x = (row % 2 == 0) ? 15.f + 27.5f + col * kColPitch : 15.f + 55.f + col * kColPitch;
    p.y = 627.5f + row * kRowPitch + scrollOffset;
    return p;
}

void fillAroundBubble(const BubbleGrid& grid, int row, int col, tagBubble out[6]) {
    int rows[6], cols[6];
    neighbourCells(row, col, false, rows, cols);
    for (int i = 0; i < 6; ++i) {
        out[i].reset();
        if (rows[i] != -1 && occupied(grid, rows[i], cols[i])) {
            out[i].nRow = rows[i];
            out[i].nCol = cols[i];
            out[i].vecFlag = grid[rows[i]][cols[i]].vecFlag;
        }
    }
}

bool operator==(const CellRef& a, const CellRef& b) { return a.nRow == b.nRow && a.nCol == b.nCol; }

// Outside slots are left out rather than returned as -1, so positions in the result are not slot
// numbers: (0, 0) gives just (1, 0) and (0, 1).
std::vector<CellRef> cellNeighbours(int row, int col) {
    int rows[6], cols[6];
    neighbourCells(row, col, false, rows, cols);
    std::vector<CellRef> out;
    for (int i = 0; i < 6; ++i) {
        if (rows[i] == -1) continue;
        CellRef cell;
        cell.nRow = rows[i];
        cell.nCol = cols[i];
        out.push_back(cell);
    }
    return out;
}

void fillLandingSlots(const BubbleGrid& grid, int row, int col, CellRef out[6]) {
    int rows[6], cols[6];
    neighbourCells(row, col, true, rows, cols);
    for (int i = 0; i < 6; ++i) {
        out[i] = CellRef();
        // The -1 test must stay: occupied() also answers false for an outside slot, which would
        // then pass as free.
        if (rows[i] != -1 && !occupied(grid, rows[i], cols[i])) {
            out[i].nRow = rows[i];
            out[i].nCol = cols[i];
        }
    }
}

CellRef pickLandingCell(const BubbleGrid& grid, int hitRow, int hitCol, float px, float py,
                        float scrollOffset) {
    CellRef slots[6];
    fillLandingSlots(grid, hitRow, hitCol, slots);
    CellRef best;
    int bestDistance = 1000;
    for (const CellRef& s : slots) {
        if (!s.valid()) continue;
        // Dropping the fraction makes close distances tie: 30.2 and 30.9 both count as 30, and the
        // earlier slot wins.
        int d = static_cast<int>(distanceTo(px, py, calcCellCenter(s.nRow, s.nCol, scrollOffset)));
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    return best;
}

CellRef pickWallCaptureCell(const BubbleGrid& grid, float px, float py, float scrollOffset) {
    // 240 rather than the screen centre: the right-hand edge column of odd rows
    // sits half a cell further in, and the capture was tuned with this split.
    bool left = px < 240.f;
    // Starts at row 2 because the body looks at r - 1 and r - 2. The lowest row that qualifies
    // wins.
    for (int r = 2; r < BOARD_ROWS; ++r) {
        bool even = (r % 2 == 0);
        int edgeCol = left ? 0 : (even ? 8 : 7);
        if (!occupied(grid, r, edgeCol)) continue;
        float d = distanceTo(px, py, calcCellCenter(r, edgeCol, scrollOffset));
        // The row below has the other parity, so its right-hand edge is column 7 under an even row
        // and 8 under an odd one. Two rows down the parity is that of r again.
        int firstCol = left ? 0 : (even ? 7 : 8);
        int secondCol = left ? 0 : (even ? 8 : 7);
        float firstLimit = 65.f;
        float secondLimit = (!left && !even) ? 55.f : 65.f;
        if (d <= firstLimit && !occupied(grid, r - 1, firstCol) && isBoardCell(r - 1, firstCol)) {
            return CellRef{r - 1, firstCol};
        }
        // Within its limit this is reached only when the edge cell at r - 1 is taken, as
        // secondLimit is never above firstLimit.
        if (d <= secondLimit && !occupied(grid, r - 2, secondCol)) {
            return CellRef{r - 2, secondCol};
        }
    }
    return CellRef();
}

// maxRow leaves out the highest occupied row, because walkFromCeiling treats maxRow + 1 as the
// ceiling: bubbles in rows 3 to 10 give 3 and 9.
void calcMinAndMaxRow(const BubbleGrid& grid, int& minRow, int& maxRow) {
    int lowest = 1000, highest = 0;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (grid[r][c].vecFlag.empty()) continue;
            if (r < lowest) lowest = r;
            if (r > highest) highest = r;
        }
    }
    if (lowest == highest) {
        minRow = highest - 1;
        maxRow = highest - 1;
    } else {
        minRow = lowest;
        maxRow = highest - 1;
    }
}

float lowestBubbleY(const BubbleGrid& grid, float scrollOffset) {
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (!grid[r][c].vecFlag.empty()) return calcCellCenter(r, c, scrollOffset).y;
        }
    }
    return 0.f;
}
