// Score arithmetic, the star bar and the descent speed table.
#include "ScoreRules.h"

StarThresholds calcStarThresholds(const BubbleGrid& grid, int maxRow) {
    int n = 0;
    for (int r = 0; r <= maxRow && r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (!grid[r][c].vecFlag.empty()) ++n;
    StarThresholds t;
    t.one = 100 * (n + 60);
    t.two = 200 * (n + 60);
    t.three = 400 * (n + 60);
    return t;
}

int bubbleScoreValue(int comboCount, bool shotWithProp, bool doubleScore) {
    int c = comboCount > 6 ? 6 : comboCount;
    if (shotWithProp) return doubleScore ? 1200 : 600;
    // A bubble scored while no combo runs (a faller, say) is never doubled.
    if (c <= 0) return 100;
    return doubleScore ? 200 * c : 100 * c;
}

int nextComboCount(int comboCount, bool matchedSetEmpty, int count) {
    if (matchedSetEmpty && count <= 0) return 0;
    if (count == 0) return comboCount + 1;
    return comboCount;
}

int starLevelFor(int score, const StarThresholds& t) {
    int level = 0;
    if (score >= t.one) {
        level = 1;
        if (score >= t.two) {
            level = 2;
            if (score >= t.three) level = 3;
        }
    }
    return level;
}

float nextProgressFill(float percent, int gain, int threeStarScore) {
    if (threeStarScore <= 0) return percent;
    float fill = percent + (float)gain / (float)threeStarScore * 100.f;
    return fill < 0.f ? 0.f : fill;
}

float nextMoveSpeed(float y, float speed, bool propHolds) {
    // Far above the screen the board rushes into view, then it crawls.
    if (y > 770.f && !propHolds) return -10.f;
    if (y > 450.f && y < 660.f && (speed == -10.f || speed == -0.25f)) return -0.5f;
    if (y < 450.f && speed == -0.5f) return -0.25f;
    return speed;
}
