// Honeycomb geometry and neighbour rules of the 60 x 9 board, over a plain grid.
// The gameplay scene wraps these with its own scroll offset and sprite grid.
#pragma once
#include <vector>
#include "BubbleTypes.h"

// The physics world measures in metres of 32 design pixels; the board's speed
// (getMoveSpeed) and a shot's velocity are in metres per second.
const float kPixelsPerMetre = 32.f;

struct BoardPoint {
    float x = 0.f;
    float y = 0.f;
};

// Screen centre of a cell in design pixels, with the board's current scroll.
BoardPoint calcCellCenter(int row, int col, float scrollOffset);

// The six occupied neighbours of (row, col), slots reset to -1/-1/empty first.
// Slot order: left, two above, right, two below (see the table in the .cpp).
void fillAroundBubble(const BubbleGrid& grid, int row, int col, tagBubble out[6]);

// The six free cells a shot may settle in around a hit bubble at (row, col).
// Same cells as the neighbours, but odd rows list their two lower cells the
// other way round; ties between equal distances go to the earlier slot.
struct CellRef {
    int nRow = -1;
    int nCol = -1;
    bool valid() const { return nRow != -1 && nCol != -1; }
};
bool operator==(const CellRef& a, const CellRef& b);

// The neighbour cells of (row, col) inside the grid, in slot order (left, two
// above, right, two below), occupied or not.
std::vector<CellRef> cellNeighbours(int row, int col);

void fillLandingSlots(const BubbleGrid& grid, int row, int col, CellRef out[6]);

// Picks the free slot around (hitRow, hitCol) nearest to the shot at (px, py):
// whole-number distances, the first strictly smaller one wins, best starts at 1000.
CellRef pickLandingCell(const BubbleGrid& grid, int hitRow, int hitCol, float px, float py,
                        float scrollOffset);

// Wall capture: a shot bouncing off a side wall next to an edge bubble settles
// below it. px/py is the shot in pixels. Returns an invalid ref when no row qualifies.
CellRef pickWallCaptureCell(const BubbleGrid& grid, float px, float py, float scrollOffset);

// Lowest and highest rows (all nine columns of every row are looked at):
// one occupied row gives both = that row - 1; an empty grid gives 1000 / -1.
void calcMinAndMaxRow(const BubbleGrid& grid, int& minRow, int& maxRow);

// The point the descent speed looks at: first occupied column of the lowest
// occupied row; y 0 when the grid is empty.
float lowestBubbleY(const BubbleGrid& grid, float scrollOffset);
