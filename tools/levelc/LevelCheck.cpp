// Design checks for shipped levels. They mirror the game's hold test: a cell stays on the
// board only while a chain of occupied neighbours links it to the ceiling row.
#include "LevelCheck.h"

#include <deque>

namespace levelc {

namespace {
bool isColour(const std::vector<int>& codes) { return !codes.empty() && codes[0] >= 0 && codes[0] <= 5; }

std::string at(int r, int c) { return "row " + std::to_string(r) + " column " + std::to_string(c); }

// Breadth-first walk from the ceiling row above `top` through the cells `joins` accepts.
template <typename Pred>
std::vector<std::vector<bool>> walkFromCeiling(const LevelBoard& board, int top, Pred joins) {
    std::vector<std::vector<bool>> seen(kRows + 1, std::vector<bool>(kCols, false));
    std::deque<std::pair<int, int>> queue;
    for (int c = 0; c < kCols; ++c) {
        seen[top + 1][c] = true;
        queue.push_back({top + 1, c});
    }
    while (!queue.empty()) {
        auto [r, c] = queue.front();
        queue.pop_front();
        if (r % 2 == 1 && c == 8) continue;
        for (auto [nr, nc] : cellNeighbours(r, c)) {
            if (nr > top || seen[nr][nc] || !board.occupied(nr, nc) || !joins(board.cells[nr][nc])) continue;
            seen[nr][nc] = true;
            queue.push_back({nr, nc});
        }
    }
    return seen;
}
}  // namespace

std::vector<std::pair<int, int>> cellNeighbours(int r, int c) {
    std::vector<std::pair<int, int>> out;
    bool odd = r % 2 == 1;
    if (c >= 1) out.push_back({r, c - 1});
    if (r <= 58) {
        if (!odd && c >= 1) out.push_back({r + 1, c - 1});
        if (odd && c <= 7) out.push_back({r + 1, c + 1});
        if (odd || c <= 7) out.push_back({r + 1, c});
    }
    if (odd ? c <= 6 : c <= 7) out.push_back({r, c + 1});
    if (r >= 1) {
        if (!odd && c >= 1) out.push_back({r - 1, c - 1});
        if (odd) out.push_back({r - 1, c});
        if (!odd && c <= 7) out.push_back({r - 1, c});
        if (odd && c <= 7) out.push_back({r - 1, c + 1});
    }
    return out;
}

std::vector<std::string> checkSensible(const LevelBoard& board) {
    std::vector<std::string> problems;
    int low = board.lowestRow();
    int top = board.highestRow();
    if (low < 0) return {"the board is empty"};
    // No cell lies below row 0: a board that starts there leaves shots nowhere to land.
    if (low < kMinLandingRows)
        problems.push_back("the lowest row is " + std::to_string(low) + ": fewer than " +
                           std::to_string(kMinLandingRows) + " empty rows beneath it for shots to land in");
    if (top > kMaxTopRow) problems.push_back("the top row " + std::to_string(top) + " is above 58");
    for (int c = 0; c < rowWidth(top); ++c)
        if (!board.occupied(top, c)) problems.push_back("the ceiling row has a gap at " + at(top, c));
    if (top > kMaxTopRow) return problems;

    auto held = walkFromCeiling(board, top, [](const std::vector<int>&) { return true; });
    for (int r = 0; r <= top; ++r)
        for (int c = 0; c < kCols; ++c)
            if (board.occupied(r, c) && !held[r][c]) problems.push_back(at(r, c) + " is floating");

    // A special that reaches the ceiling through specials alone never falls, and no match
    // can clear it, so the board could only be won with props.
    auto stuck = walkFromCeiling(board, top, [](const std::vector<int>& codes) { return !isColour(codes); });
    for (int r = 0; r <= top; ++r)
        for (int c = 0; c < kCols; ++c)
            if (board.occupied(r, c) && stuck[r][c])
                problems.push_back("the special at " + at(r, c) + " hangs from the ceiling through specials only");

    // The launcher draws its colours from the lowest rows upwards; the first of them must be
    // on the row the player reaches first.
    bool lowestHasColour = false;
    for (int c = 0; c < kCols; ++c) lowestHasColour = lowestHasColour || isColour(board.cells[low][c]);
    if (!lowestHasColour) problems.push_back("the lowest row holds no colour for the launcher");
    return problems;
}

}  // namespace levelc
