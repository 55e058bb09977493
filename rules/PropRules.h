// The props' board rules over a plain grid: which cells the bomb, cross and
// chain shots clear, the chain bolt's geometry, the descent speed while props
// hold the board, the press and refund rules of the prop bar and the cloud rule.
#pragma once
#include <vector>
#include "BoardGeometry.h"

// Nothing at or above this height (the top of the screen) is cleared by a prop,
// except the cross shot's own row.
const float kPropTopY = 860.f;
// The bomb clears every bubble whose centre lies within this distance.
const float kBombRadius = 172.5f;
// The cross shot's vertical band: cell centres this close to the landing x.
const float kCrossHalfWidth = 29.f;
// The recovery prop pushes the board back up at this speed (m/s).
const float kRecoverySpeed = 1.2f;
// How long the level props hold the board.
const float kTimeStandsSeconds = 4.8f;
const float kRecoverySeconds = 5.0f;

// ---- areas ---------------------------------------------------------------------

// Occupied cells of rows 0..maxRow (clamped to the grid) within kBombRadius of
// the centre of (row, col) and below kPropTopY, in board order. Anchors never count.
std::vector<CellRef> bombArea(const BubbleGrid& grid, int maxRow, int row, int col, float scrollOffset);

// Occupied cells of the landing row (wherever it lies) and of the column band
// through the landing point below kPropTopY, in board order.
std::vector<CellRef> crossArea(const BubbleGrid& grid, int maxRow, int row, int col, float scrollOffset);

// The chain's target lists: one per neighbour slot (slot order 0-5) that holds
// a plain bubble (exactly two codes); each list takes, in board order, every
// plain bubble of that slot's colour below kPropTopY not taken by an earlier
// list, so a repeated colour gets an empty list.
std::vector<std::vector<CellRef>> chainLists(const BubbleGrid& grid, const tagBubble around[6], float scrollOffset);

// How long the lightning shows: 0.3 s plus 0.02 s per entry of the longest list.
float chainDuration(const std::vector<std::vector<CellRef>>& lists);
// The chain's clean-up comes after the lightning, but never before 1 s.
float chainCallbackDelay(const std::vector<std::vector<CellRef>>& lists);

// A bolt from s to e: rotation (degrees, clockwise) that lays a vertical bolt
// picture along the segment, and the y-scale that stretches its 220 pixels to fit.
// The angle comes from atan2, so a vertical segment (dx = 0) is exact.
float chainBoltRotation(BoardPoint s, BoardPoint e);
float chainBoltScaleY(BoardPoint s, BoardPoint e);

// ---- descent speed ---------------------------------------------------------------

// What holds the board at the moment: time stop and chain stand it still,
// recovery pushes it up. Time stop and recovery exclude each other; the chain
// may come on top of either.
enum SpeedOverride { SPEED_TIMESTANDS, SPEED_RECOVERY, SPEED_CHAIN };
struct SpeedOverrides {
    bool timeStands = false;
    bool recovery = false;
    bool chain = false;
    bool any() const { return timeStands || recovery || chain; }
};

// The speed the board runs at with these overrides on; `baseSpeed` with none.
float overriddenMoveSpeed(const SpeedOverrides& on, float baseSpeed);
// An override starts: the first one keeps the current speed as the base, later
// ones leave the base alone (it is never an override's speed). Returns the new speed.
float startSpeedOverride(SpeedOverrides& on, SpeedOverride which, float currentSpeed, float& baseSpeed);
// An override ends: the board goes on at the speed of those still on, or at
// the base once the last has ended. Returns the new speed.
float endSpeedOverride(SpeedOverrides& on, SpeedOverride which, float baseSpeed);

// ---- prop bar ----------------------------------------------------------------------

// A press counts only when its touch ended inside the bar's window (x 70-470, y 0-70).
bool propPressInWindow(float x, float y);
// True for the four props that load into the launcher.
bool isShotProp(int prop);
// What a shot prop loaded onto a launcher bubble gives back: the prop the bubble
// carried, if it was a shot prop taken from a counter; PROP_NONE for a free one.
int propRefundOnReplace(int carriedProp, bool carriedPropPaid);

// ---- clouds --------------------------------------------------------------------------

// The first six levels of the first story never have clouds (no roll is made).
bool cloudsNeverShown(int story, int level);
// Clouds for the level, given a roll of 0-99 and the kept "clouds are up" key:
// one in five by chance, always when the key is set, always on story 1 level 7.
bool levelHasClouds(int story, int level, int roll, bool keySet);
