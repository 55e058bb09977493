// Design checks for shipped levels. They use the game's own hold walk: a cell stays on the
// board only while a chain of occupied neighbours links it to the ceiling row.
#include "LevelCheck.h"

#include "BoardRules.h"

namespace levelc {

namespace {
bool isColour(const std::vector<int>& codes) { return !codes.empty() && isColourCode(codes[0]); }

std::string at(int r, int c) { return "row " + std::to_string(r) + " column " + std::to_string(c); }
}  // namespace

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

    BoardMarks held;
    walkFromCeiling(board.grid, 0, top, [](const tagBubble&) { return true; }, held);
    for (int r = 0; r <= top; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (board.occupied(r, c) && !held[r][c]) problems.push_back(at(r, c) + " is floating");

    // A special that reaches the ceiling through specials alone never falls, and no match
    // can clear it, so the board could only be won with props.
    BoardMarks stuck;
    walkFromCeiling(board.grid, 0, top, [](const tagBubble& cell) { return !isColour(cell.vecFlag); }, stuck);
    for (int r = 0; r <= top; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (board.occupied(r, c) && stuck[r][c])
                problems.push_back("the special at " + at(r, c) + " hangs from the ceiling through specials only");

    // The launcher draws its colours from the lowest rows upwards; the first of them must be
    // on the row the player reaches first.
    bool lowestHasColour = false;
    for (int c = 0; c < BOARD_COLS; ++c) lowestHasColour = lowestHasColour || isColour(board.codes(low, c));
    if (!lowestHasColour) problems.push_back("the lowest row holds no colour for the launcher");
    return problems;
}

}  // namespace levelc
