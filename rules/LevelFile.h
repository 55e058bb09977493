// Reader of a decoded level file (XML) into a plain board grid. Bad cells are
// skipped with a log line, a bad ceiling row rejects the level; it never writes
// outside the 60 x 9 grid.
#pragma once
#include <functional>
#include <string>
#include "BubbleTypes.h"

typedef std::function<void(const std::string&)> LevelLogFn;
// Called for every code placed in a cell, after it has been appended.
typedef std::function<void(int row, int col, int code)> LevelFlagFn;

// Reads `path` into `grid` (which the caller has cleared). minRow/maxRow get
// "MinCol"/"MaxCol" when present and are left untouched otherwise. Returns false
// when the file has no root element or was rejected; the grid is then empty.
bool readLevelFile(const std::string& path, BubbleGrid& grid, int& minRow, int& maxRow,
                   const LevelFlagFn& onFlag, const LevelLogFn& log);

// Same, from XML text in memory (used by tools and tests).
bool readLevelText(const std::string& xml, BubbleGrid& grid, int& minRow, int& maxRow,
                   const LevelFlagFn& onFlag, const LevelLogFn& log);
