// The helpers the gameplay scene's sources share (GameLayerShared.h).
#include "GameLayerShared.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"

engine::Size windowSize() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    // One bad side replaces both: 0 x 800 also becomes 540 x 960.
    if (win.width <= 0.f || win.height <= 0.f) win = engine::Size(540, 960);
    return win;
}

void takeCell(BubbleGrid& grid, int row, int col, std::vector<tagBubble>& same) {
    tagBubble& cell = grid[row][col];
    tagBubble entry;
    entry.nRow = row;
    entry.nCol = col;
    // The codes are copied before the cell is cleared, because the removal steps read them from
    // the entry. Row and column are not checked, so callers must pass a cell on the grid.
    entry.vecFlag = cell.vecFlag;
    same.push_back(entry);
    cell.vecFlag.clear();
}

void clearCloudsKey() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("HASOBSTACLE", false);
    settings->flush();
}
