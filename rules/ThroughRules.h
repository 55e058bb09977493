// The through shot's sweep over a plain grid: which cells its box touches in a
// frame, and when the sweep is over. The gameplay scene empties those cells.
#pragma once
#include <vector>
#include "BoardGeometry.h"

// The sweep ends once the shot's box is this high: nothing above the top of the
// screen is cleared.
const float kThroughTopY = 860.f;

// An axis-aligned box in design pixels, origin at its lower left.
struct BoardBox {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

// The box a through shot sweeps: the animal picture (animalW x animalH) shrunk
// by 15, anchored 27.5 below and left of the shot's centre; a shot without a
// picture (animalW < 0) sweeps one cell.
BoardBox throughShotBoxAt(float shotX, float shotY, float animalW, float animalH);

// Occupied cells of rows 0..maxRow whose 55 x 55 square touches `box` (a shared
// edge counts), in board order.
std::vector<CellRef> cellsUnderBox(const BubbleGrid& grid, int maxRow, const BoardBox& box, float scrollOffset);

// The sweep is over once the box's bottom is above the top of the screen or
// above the high line (when the board has one).
bool throughSweepEnds(const BoardBox& box, bool hasHighLine, float highLineY);
