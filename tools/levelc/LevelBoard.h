// The level compiler's in-memory board and its readable source format.
// Pure functions over plain data: the compiler, the tests and the design checks share them.
#pragma once
#include <string>
#include <vector>

namespace levelc {

enum { kRows = 60, kCols = 9, kMaxTopRow = 58 };

// Rows are counted from the bottom; even rows hold nine cells, odd rows eight.
inline int rowWidth(int row) { return row % 2 == 0 ? 9 : 8; }

extern const char* const kStoryNames[6];
// 1-based story number of a name, or 0.
int storyNumber(const std::string& name);

struct LevelBoard {
    std::string story;
    int level = 0;
    std::string title;
    std::vector<int> cells[kRows][kCols];  // codes, bottom layer first; empty = no bubble

    bool occupied(int row, int col) const { return !cells[row][col].empty(); }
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
