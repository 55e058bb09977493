// What happens to the board after a landing, over a plain grid: the same-colour
// flood fill, the hold test against the ceiling, and the launcher's colour scan.
#pragma once
#include <functional>
#include <vector>
#include "BubbleTypes.h"

typedef bool BoardMarks[BOARD_ROWS][BOARD_COLS];
typedef std::function<bool(const tagBubble&)> CellPredicate;

// The hold walk: marks in `held` (cleared first) the ceiling row maxRow + 1 and
// every occupied cell of rows minRow..maxRow that a chain of occupied cells, each
// accepted by `joins`, links to it. The game's hold test lets every cell join; the
// level compiler also walks through specials alone to find ones no match can clear.
void walkFromCeiling(const BubbleGrid& grid, int minRow, int maxRow, const CellPredicate& joins,
                     BoardMarks& held);

// The cell at (r, c) as a board entry: its place and its codes.
tagBubble cellEntry(const BubbleGrid& grid, int r, int c);

// Cells joined to (row, col) through neighbours whose first code is `colour`,
// limited to rows minRow..maxRow, returned in board order (row 0 first, then
// column 0 first). The start cell is always part of the result.
std::vector<tagBubble> collectSameColour(const BubbleGrid& grid, int colour, int row, int col,
                                         int minRow, int maxRow);

// Cells in rows minRow..maxRow that no chain of occupied cells links to the
// ceiling row maxRow + 1, in board order.
std::vector<tagBubble> collectUnheld(const BubbleGrid& grid, int minRow, int maxRow);

// The thaw of a matched set: every member whose top code is cracked ice stays
// on the board with the ice turned into a shell, and leaves the set. Returns
// the thawed members in set order; `matched` keeps the others in their order.
std::vector<tagBubble> thawCrackedIce(BubbleGrid& grid, std::vector<tagBubble>& matched);

// The first up to four distinct colours met from row minRow upwards to maxRow,
// left to right; the rest of `out` is -1. Returns how many were found.
int scanColourCandidates(const BubbleGrid& grid, int minRow, int maxRow, int out[4]);
