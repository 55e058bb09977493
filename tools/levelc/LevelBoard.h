// The level compiler's in-memory board and its readable source format.
// Pure functions over plain data: the compiler, the tests and the design checks share them.
// The board size, row widths and story names are the game's own, from the rules library.
#pragma once
#include <string>
#include <vector>

#include "BubbleTypes.h"

namespace levelc {

// The ceiling goes on the row above the top one, so 58 is the highest a board may reach.
enum { kMaxTopRow = BOARD_ROWS - 2 };

struct LevelBoard {
    std::string story;
    int level = 0;
    std::string title;
    BubbleGrid grid;  // codes per cell, bottom layer first; empty = no bubble

    bool occupied(int row, int col) const { return !grid[row][col].vecFlag.empty(); }
    const std::vector<int>& codes(int row, int col) const { return grid[row][col].vecFlag; }
    int lowestRow() const;   // -1 on an empty board
    int highestRow() const;  // -1 on an empty board
    int cellCount() const;
};

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;  // "file:line: error: message"
};

// Cell tokens of the source format: "." empty, "B" a plain bird, "B*" in cracked ice,
// "B#" under a cobweb, "po" "tb" "fr" "nd" "sw" the specials, "(3,10)" a raw code list.
bool tokenToCodes(const std::string& token, std::vector<int>& codes);
std::string codesToToken(const std::vector<int>& codes);

// Parses a level source. Errors name the file and line; the board is only
// meaningful when the result is true.
bool parseLevelSource(const std::string& text, const std::string& fileName, LevelBoard& board,
                      std::vector<Diagnostic>& errors);

// The source text of a board, as the design script writes it.
std::string formatLevelSource(const LevelBoard& board);

}  // namespace levelc
