// Level-flow rules: red line, win and loss tests, the victory show's sums, the
// coin reward, hint levels and the idle wobble's row.
#include "FlowRules.h"

BoardPoint lowestBubblePoint(const BubbleGrid& grid, int maxRow, float scrollOffset) {
    int top = maxRow < BOARD_ROWS - 1 ? maxRow : BOARD_ROWS - 1;
    for (int r = 0; r <= top; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (grid[r][c].vecFlag.empty()) continue;
            BoardPoint p = calcCellCenter(r, c, scrollOffset);
            // Exactly 0 is how "not found" reads; such a centre is passed over.
            if (p.x == 0.f || p.y == 0.f) continue;
            return p;
        }
    }
    return BoardPoint();
}

RedLineState redLineStateFor(float y) {
    if (y != 0.f && y <= kWarningY) return REDLINE_WARN;
    if (y != 0.f && y - kBubbleRadius > kWarningY) return REDLINE_HIDE;
    // Between 380 and 407.5 the line keeps its state; with no bubble it is left alone.
    return REDLINE_KEEP;
}

bool reachedRedLine(float y) { return y != 0.f && y < kRedLineY; }

FailureCause failureCauseFor(const FailureInputs& in) {
    if (reachedRedLine(in.lowestY)) return FAILURE_RED_LINE;
    // An empty launcher loses only once the last shot has settled and nothing
    // it set off is still falling or striking.
    if (in.launcherEmpty && in.shotSettled && !in.dynamicBody && !in.chainRunning) return FAILURE_NO_SHOTS;
    if (in.bombExploded) return FAILURE_BOMB;
    return FAILURE_NONE;
}

const char* failureCauseName(FailureCause cause) {
    switch (cause) {
        case FAILURE_RED_LINE: return "redLine";
        case FAILURE_NO_SHOTS: return "noShots";
        case FAILURE_BOMB: return "bomb";
        default: return "";
    }
}

bool boardCleared(int kinematicBodies, int anchorBodies) { return kinematicBodies <= anchorBodies; }

VictoryShow victoryShowFor(int shotsLeft) {
    VictoryShow show;
    int n = shotsLeft > 0 ? shotsLeft : 0;
    int k = n > 10 ? 10 : n;
    show.instantScore = n > 10 ? (n - 10) * 600 : 0;
    show.flyingBubbles = k;
    show.showTime = k * 0.2f + 0.7f;
    // With no shot left there is nothing to count down, and T / 0 is no interval.
    show.countdownSteps = n;
    show.countdownStep = n > 0 ? show.showTime / n : 0.f;
    show.dialogDelay = show.showTime + 0.5f;
    return show;
}

int coinRewardFor(int starGain) {
    if (starGain < 0 || starGain > 3) return 0;
    return starGain * 50;
}

int nextCountUpScore(int shown, int score) {
    if (score - shown > 2500) return shown + 2500;
    return score;
}

bool levelHasHint(int storyIndex, int level) {
    return (storyIndex == 1 && level >= 1 && level <= 4) || (storyIndex > 1 && level == 1);
}

int pickLeisureRow(int minRow, int maxRow, int randomValue) {
    if (minRow < 0 || maxRow < minRow || maxRow >= BOARD_ROWS) return -1;
    if (minRow == maxRow) return minRow;
    unsigned int span = static_cast<unsigned int>(maxRow - minRow);
    return minRow + static_cast<int>(static_cast<unsigned int>(randomValue) % span);
}
