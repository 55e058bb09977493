// Level-flow rules of a level: where the lowest bubble stands against the red
// line, when the level is won or lost, the victory show's timings and its coin
// reward, the hint pictures and the idle wobble's row pick. No engine include.
#pragma once
#include "BoardGeometry.h"

// The red line lies at y 230; a bubble centre at or below 380 starts the
// warning, one whose top edge (centre - 27.5) is above 380 hides the line again.
const float kRedLineY = 230.f;
const float kWarningY = 380.f;
const float kBubbleRadius = 27.5f;
// The bomb clock flashes the warning from 20 seconds left on.
const int kBombWarningSeconds = 20;

// The point both the warning and the loss test look at: the first occupied
// column of the lowest occupied row among rows 0..maxRow (maxRow included: a
// board left with bubbles in its top row only must still warn and lose). A
// centre whose x or y is exactly 0 counts as not found; nothing found is (0, 0).
BoardPoint lowestBubblePoint(const BubbleGrid& grid, int maxRow, float scrollOffset);

// What the red line does this frame for the lowest bubble's y.
enum RedLineState { REDLINE_KEEP, REDLINE_WARN, REDLINE_HIDE };
RedLineState redLineStateFor(float lowestY);

// A bubble has reached the line (y 0 means no bubble was found).
bool reachedRedLine(float lowestY);

// Why a level is lost; FAILURE_NONE while it goes on.
enum FailureCause { FAILURE_NONE, FAILURE_RED_LINE, FAILURE_NO_SHOTS, FAILURE_BOMB };
struct FailureInputs {
    float lowestY = 0.f;
    bool launcherEmpty = false;  // out of bubbles for good
    bool shotSettled = false;    // the launcher may fire again: nothing is being resolved
    bool dynamicBody = false;    // a shot or a falling bubble is still in the world
    bool chainRunning = false;   // the chain prop's lightning is still striking
    bool bombExploded = false;
};
FailureCause failureCauseFor(const FailureInputs& in);
const char* failureCauseName(FailureCause cause);

// The board is clear once no kinematic body is left besides the ceiling's
// anchors; the win itself waits until nothing dynamic is left either.
bool boardCleared(int kinematicBodies, int anchorBodies);

// The victory show for `shotsLeft` shots: above ten the surplus scores 600
// each at once, then up to ten launcher bubbles fly out 0.2 s apart, each
// worth a combo-6 bubble, while the shot counter runs down over the show.
struct VictoryShow {
    int instantScore = 0;      // (n - 10) x 600, not doubled
    int flyingBubbles = 0;     // k = min(n, 10)
    float showTime = 0.f;      // T = k x 0.2 + 0.7
    float countdownStep = 0.f; // T / n; 0 (no countdown) when no shot is left
    int countdownSteps = 0;    // n
    float dialogDelay = 0.f;   // T + 0.5 after the show starts
};
VictoryShow victoryShowFor(int shotsLeft);

// Coins for the stars a win added to the level's record: 0/50/100/150 for a
// gain of 0..3; anything else (an unknown or bad gain) pays nothing.
int coinRewardFor(int starGain);

// The victory dialog's score count-up: up to 2500 a tick, then the full score.
int nextCountUpScore(int shown, int score);

// Hint pictures: the second story (index 1) on levels 1-4, the later stories
// on level 1, the first story never.
bool levelHasHint(int storyIndex, int level);

// The idle wobble's row between minRow and maxRow (the top row only when the
// two are equal), from one random number. -1 when the bounds hold no row of the
// grid: an unloaded board (-1/-1), a cleared one (1000/-1) or any bounds
// outside rows 0..59.
int pickLeisureRow(int minRow, int maxRow, int randomValue);
