// Flood fill, hold test and colour scan of the board rules.
#include "BoardRules.h"
#include <deque>

namespace {
// Neighbours visited by the fill and the hold test, in their order. Rows above
// maxRow (the ceiling) and below minRow are never entered.
template <class Visit>
void forEachFillNeighbour(int r, int c, int minRow, int maxRow, Visit visit) {
    // The limits stop steps, not starting places: from the ceiling row maxRow + 1 the walk can
    // still go down, but no step from maxRow leads up.
    bool up = r < maxRow && r + 1 < BOARD_ROWS;
    bool down = r > minRow && r - 1 >= 0;
    if (r % 2 == 0) {
        if (up && c > 0) visit(r + 1, c - 1);
        if (up && c != 8) visit(r + 1, c);
        if (c > 0) visit(r, c - 1);
        if (c != 8) visit(r, c + 1);
        if (down && c > 0) visit(r - 1, c - 1);
        if (down && c != 8) visit(r - 1, c);
    } else {
        if (up) visit(r + 1, c);
        if (up && c + 1 < BOARD_COLS) visit(r + 1, c + 1);
        if (c > 0) visit(r, c - 1);
        if (c + 1 < BOARD_COLS) visit(r, c + 1);
        if (down) visit(r - 1, c);
        if (down && c + 1 < BOARD_COLS) visit(r - 1, c + 1);
    }
}

// Breadth-first walk shared by the colour match and the hold test. Callers mark and queue the
// starting cells themselves, and those are never put to joins. The visited array both stops a cell
// from being queued twice and carries the result back.
template <class Joins>
void fill(const BubbleGrid& grid, bool visited[BOARD_ROWS][BOARD_COLS], std::deque<int>& queue,
          int minRow, int maxRow, Joins joins) {
    while (!queue.empty()) {
        int index = queue.front();
        queue.pop_front();
        // A cell is packed as row * 9 + column: 31 unpacks to row 3, column 4.
        int r = index / BOARD_COLS, c = index % BOARD_COLS;
        if (r % 2 == 1 && c == 8) continue;  // odd rows have no column 8
        forEachFillNeighbour(r, c, minRow, maxRow, [&](int nr, int nc) {
            if (visited[nr][nc]) return;
            const tagBubble& cell = grid[nr][nc];
            // The empty test must come first, because the colour predicate calls front(), which is
            // undefined on an empty vector.
            if (cell.vecFlag.empty() || !joins(cell)) return;
            visited[nr][nc] = true;
            queue.push_back(nr * BOARD_COLS + nc);
        });
    }
}

}  // namespace

tagBubble cellEntry(const BubbleGrid& grid, int r, int c) {
    tagBubble b;
    b.nRow = r;
    b.nCol = c;
    b.vecFlag = grid[r][c].vecFlag;
    return b;
}

std::vector<tagBubble> collectSameColour(const BubbleGrid& grid, int colour, int row, int col,
                                         int minRow, int maxRow) {
    std::vector<tagBubble> out;
    if (row < 0 || row >= BOARD_ROWS || col < 0 || col >= BOARD_COLS) return out;
    bool visited[BOARD_ROWS][BOARD_COLS] = {};
    std::deque<int> queue;
    // The start is taken without a look at its codes or at minRow and maxRow, which bound only the
    // steps away from it.
    visited[row][col] = true;
    queue.push_back(row * BOARD_COLS + col);
    fill(grid, visited, queue, minRow, maxRow,
         [colour](const tagBubble& cell) { return cell.vecFlag.front() == colour; });
    // Reading the marks back in a second pass gives board order, whatever order the fill reached
    // the cells in.
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (visited[r][c]) out.push_back(cellEntry(grid, r, c));
    return out;
}

void walkFromCeiling(const BubbleGrid& grid, int minRow, int maxRow, const CellPredicate& joins,
                     BoardMarks& held) {
    // Callers may pass an uninitialised array, as collectUnheld does.
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) held[r][c] = false;
    std::deque<int> queue;
    int ceiling = maxRow + 1;
    // All nine ceiling cells are marked, occupied or not, so any bubble touching that row is held.
    // With maxRow 59 there is no ceiling row and nothing is held.
    if (ceiling >= 0 && ceiling < BOARD_ROWS) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            held[ceiling][c] = true;
            queue.push_back(ceiling * BOARD_COLS + c);
        }
    }
    fill(grid, held, queue, minRow, maxRow, joins);
}

std::vector<tagBubble> collectUnheld(const BubbleGrid& grid, int minRow, int maxRow) {
    std::vector<tagBubble> out;
    BoardMarks held;
    // Every kind of cell holds the ones below it, specials included.
    walkFromCeiling(grid, minRow, maxRow, [](const tagBubble&) { return true; }, held);
    // The bounds can lie off the grid, so they are clamped before indexing. The empty board's 1000
    // and -1 make the loop run zero times.
    int first = minRow < 0 ? 0 : minRow;
    int last = maxRow >= BOARD_ROWS ? BOARD_ROWS - 1 : maxRow;
    for (int r = first; r <= last; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (!grid[r][c].vecFlag.empty() && !held[r][c]) out.push_back(cellEntry(grid, r, c));
    return out;
}

std::vector<tagBubble> thawCrackedIce(BubbleGrid& grid, std::vector<tagBubble>& matched) {
    std::vector<tagBubble> kept, thawed;
    for (const tagBubble& entry : matched) {
        // The colour is at the front and the top layer at the back, so an iced cell {2, 8} is
        // matched as colour 2. Its grid cell becomes {2, 9}, while the returned entry still shows
        // 8.
        if (entry.vecFlag.empty() || entry.vecFlag.back() != CELL_CRACKED_ICE) {
            kept.push_back(entry);
            continue;
        }
        if (isBoardCell(entry.nRow, entry.nCol)) {
            std::vector<int>& codes = grid[entry.nRow][entry.nCol].vecFlag;
            if (!codes.empty() && codes.back() == CELL_CRACKED_ICE) codes.back() = CELL_SHELL;
        }
        thawed.push_back(entry);
    }
    matched.swap(kept);
    return thawed;
}

int scanColourCandidates(const BubbleGrid& grid, int minRow, int maxRow, int out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = -1;
    int n = 0;
    int first = minRow < 0 ? 0 : minRow;
    int last = maxRow >= BOARD_ROWS ? BOARD_ROWS - 1 : maxRow;
    for (int r = first; r <= last && n < 4; ++r) {
        for (int c = 0; c < BOARD_COLS && n < 4; ++c) {
            const tagBubble& cell = grid[r][c];
            if (cell.vecFlag.empty()) continue;
            // Only front codes count, and repeats and other codes are passed over: fronts 3, 3, 6,
            // 1 fill out with 3, 1, -1, -1 and return 2.
            int code = cell.vecFlag.front();
            if (!isColourCode(code)) continue;
            bool known = false;
            for (int i = 0; i < n; ++i) known = known || out[i] == code;
            if (!known) out[n++] = code;
        }
    }
    return n;
}
