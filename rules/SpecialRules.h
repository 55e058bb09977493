// How the special cells react to a landing next to them (cobweb, time bomb,
// frozen ball, needle, swirl), the frozen ball's cracking at level start and the
// time bomb's once-a-second countdown, over a plain grid and the six neighbour
// slots of the landing cell. The gameplay scene animates what these decide.
#pragma once
#include <functional>
#include <vector>
#include "BoardGeometry.h"
#include "BubbleTypes.h"

// The cell's top (last) code, or -1 for an empty cell.
int topCode(const tagBubble& cell);

// Slots (0-5, slot order) whose cell's top code is `code`; with `usable` given,
// only the cells it accepts (the scene passes "has a sprite").
std::vector<int> slotsWithTopCode(const tagBubble around[6], int code,
                                  const std::function<bool(const tagBubble&)>& usable = nullptr);

// A landing next to a cell whose first code is the time bomb arms the clock.
bool landingArmsBomb(const tagBubble around[6]);

// A landing next to a frozen ball cracks the landing cell's shell: its top code
// 9 becomes 8. True when it did.
bool freezeLandingCell(BubbleGrid& grid, int row, int col, const tagBubble around[6]);

// Level start: every plain bubble ([colour, 9], exactly two codes) next to a
// frozen ball turns into cracked ice ([colour, 8]). Returns the cells changed,
// in the order they were reached; a cell reached twice changes once.
std::vector<CellRef> crackAroundFrozen(BubbleGrid& grid, const std::vector<tagFrozen>& frozen);

// What ends a normal landing early: a needle pops the shot, a swirl swallows
// it. A match always wins; the needle is looked at before the swirl.
enum LandingReaction { LANDING_NORMAL = 0, LANDING_NEEDLE = 1, LANDING_SWIRL = 2 };
struct LandingOutcome {
    LandingReaction reaction = LANDING_NORMAL;
    int slot = -1;  // the slot of the needle or swirl that reacted
};
// `needleUsable` limits the needles to those that can play their reaction (a
// sprite); a swirl reacts whether or not it has one.
LandingOutcome landingReaction(const tagBubble around[6], bool matched,
                               const std::function<bool(const tagBubble&)>& needleUsable = nullptr);

// Registered bombs whose board cell still holds something: a bomb that fell
// and was replaced by another bubble still counts. Records off the grid never do.
int countLiveBombs(const BubbleGrid& grid, const std::vector<tagBomb>& bombs);

// One tick of the bomb clock.
enum BombTick {
    BOMB_TICK_NONE = 0,      // held (paused, time stop, chain, level over), idle, or spent
    BOMB_TICK_DISARMED = 1,  // no bomb left: the clock goes and resets to 60
    BOMB_TICK_COUNTED = 2,   // one second less
    BOMB_TICK_EXPLODED = 3   // the count reached 0 on this tick
};
const int kBombClockSeconds = 60;
// `held` is any of: level won or lost, paused, time stop, chain lightning.
// Updates `running` and `secondsLeft` to the state after the tick.
BombTick bombClockTick(bool& running, int& secondsLeft, bool held, int liveBombs);

// The countdown label sits at x 40 for two digits and moves to 60 for one.
float bombLabelX(int secondsLeft);
