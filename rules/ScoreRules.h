// Score arithmetic of a level: star thresholds, the value of one bubble, the
// combo counter and the board's descent speed table. No engine include.
#pragma once
#include "BubbleTypes.h"

struct StarThresholds {
    int one = 0;
    int two = 0;
    int three = 0;
};

// 100/200/400 x (bubbles in rows 0..maxRow + 60); the ceiling row is not counted.
StarThresholds calcStarThresholds(const BubbleGrid& grid, int maxRow);

// Value of one removed bubble for the current combo counter (capped at 6).
int bubbleScoreValue(int comboCount, bool shotWithProp, bool doubleScore);

// The combo counter after a landing or prop effect: reset when nothing was
// matched and no count is given, +1 for a plain landing, kept for a count > 0.
int nextComboCount(int comboCount, bool matchedSetEmpty, int count);

// Stars reached for a score (0..3).
int starLevelFor(int score, const StarThresholds& t);

// The star bar's fill (percent) after `gain` points: the bar spans the three-star
// score and never drops below empty. Unchanged while that score is not known (0).
float nextProgressFill(float percent, int gain, int threeStarScore);

// Descent speed (m/s) for the screen y of the lowest bubble. `propHolds` is set
// while the chain effect or the recovery push-back is running.
float nextMoveSpeed(float lowestY, float speed, bool propHolds);
