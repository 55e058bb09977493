// Plain records and codes shared by the board rules and the gameplay scene.
// Nothing here knows about the engine, so rules and tests can use it directly.
#pragma once
#include <vector>

// Board size: rows are counted from the bottom so that a landed bubble keeps
// its row while the whole board slides down the screen.
enum { BOARD_ROWS = 60, BOARD_COLS = 9 };

// Cell codes as the level files write them.
enum {
    CELL_COLOUR_FIRST = 0,
    CELL_COLOUR_LAST = 5,
    CELL_POISON = 6,
    CELL_BOMB = 7,
    CELL_CRACKED_ICE = 8,
    CELL_SHELL = 9,
    CELL_FROZEN = 10,
    CELL_NEEDLE = 11,
    CELL_SWIRL = 12,
    CELL_COBWEB = 13,
    CELL_ANCHOR = 20
};

inline bool isColourCode(int code) { return code >= CELL_COLOUR_FIRST && code <= CELL_COLOUR_LAST; }
// A code a level file may place in a cell; the anchor is added by the loader only.
inline bool isLevelCellCode(int code) { return code >= 0 && code <= CELL_COBWEB; }
// Even rows hold nine cells, odd rows eight (they sit half a cell to the right).
inline int rowWidth(int row) { return (row % 2 == 0) ? 9 : 8; }
inline bool isBoardCell(int row, int col) {
    return row >= 0 && row < BOARD_ROWS && col >= 0 && col < rowWidth(row);
}

struct tagBubble {
    int nRow = -1;
    int nCol = -1;
    std::vector<int> vecFlag;  // bottom layer first; empty = no bubble

    bool empty() const { return vecFlag.empty(); }
    void reset() { nRow = -1; nCol = -1; vecFlag.clear(); }
};

typedef tagBubble BubbleGrid[BOARD_ROWS][BOARD_COLS];

struct tagBomb {
    int nRow = -1;
    int nCol = -1;
};

struct tagFrozen {
    int nRow = -1;
    int nCol = -1;
};

enum PROP_TYPE {
    PROP_NONE = 0,
    PROP_TIMESTANDS = 1,
    PROP_RECOVERY = 2,
    PROP_CLEANUP = 3,
    PROP_THROUGH = 4,
    PROP_BOMB = 5,
    PROP_CHAIN = 6,
    PROP_CROSS = 7,
    PROP_GIANT = 8,
    PROP_SIGHTLINE = 9,
    PROP_DOUBLESCORE = 10
};

enum e_GamePattern_Type {
    e_GamePattern_Story = 0
};
