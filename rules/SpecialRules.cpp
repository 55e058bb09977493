// The special cells' reactions to a landing and the bomb clock's tick.
#include "SpecialRules.h"

int topCode(const tagBubble& cell) { return cell.vecFlag.empty() ? -1 : cell.vecFlag.back(); }

// Slots with a negative row or column lie off the board and are skipped before their codes count.
// The scan runs upwards, so front() of the result is the lowest matching slot.
std::vector<int> slotsWithTopCode(const tagBubble around[6], int code,
                                  const std::function<bool(const tagBubble&)>& usable) {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) {
        const tagBubble& slot = around[i];
        if (slot.nRow < 0 || slot.nCol < 0 || topCode(slot) != code) continue;
        if (usable && !usable(slot)) continue;
        out.push_back(i);
    }
    return out;
}

// Looks at the first code, not the last as topCode does, so a bomb with other codes stacked on it
// still arms the clock.
bool landingArmsBomb(const tagBubble around[6]) {
    for (int i = 0; i < 6; ++i)
        if (around[i].nRow >= 0 && !around[i].vecFlag.empty() && around[i].vecFlag.front() == CELL_BOMB)
            return true;
    return false;
}

// Only the top code is replaced and the colour beneath stays. A cell whose top is anything but the
// shell, cracked ice included, is left alone and gives false.
bool freezeLandingCell(BubbleGrid& grid, int row, int col, const tagBubble around[6]) {
    if (!isBoardCell(row, col)) return false;
    std::vector<int>& codes = grid[row][col].vecFlag;
    if (codes.empty() || codes.back() != CELL_SHELL) return false;
    if (slotsWithTopCode(around, CELL_FROZEN).empty()) return false;
    codes.back() = CELL_CRACKED_ICE;
    return true;
}

std::vector<CellRef> crackAroundFrozen(BubbleGrid& grid, const std::vector<tagFrozen>& frozen) {
    std::vector<CellRef> changed;
    for (const tagFrozen& ball : frozen) {
        if (!isBoardCell(ball.nRow, ball.nCol)) continue;
        tagBubble around[6];
        fillAroundBubble(grid, ball.nRow, ball.nCol, around);
        for (const tagBubble& slot : around) {
            if (slot.nRow < 0) continue;
            // The codes are taken from the grid rather than the slot, so the change lands on the
            // board and the next frozen ball in the list meets it.
            std::vector<int>& codes = grid[slot.nRow][slot.nCol].vecFlag;
            // Only a plain bubble cracks; one cracked already is no longer plain.
            if (codes.size() != 2 || codes.back() != CELL_SHELL) continue;
            codes.back() = CELL_CRACKED_ICE;
            CellRef ref;
            ref.nRow = slot.nRow;
            ref.nCol = slot.nCol;
            changed.push_back(ref);
        }
    }
    return changed;
}

// A needle that needleUsable rejects does not block the swirl: with a rejected needle in slot 1
// and a swirl in slot 4, the outcome is the swirl in slot 4.
LandingOutcome landingReaction(const tagBubble around[6], bool matched,
                               const std::function<bool(const tagBubble&)>& needleUsable) {
    LandingOutcome out;
    if (matched) return out;
    std::vector<int> needles = slotsWithTopCode(around, CELL_NEEDLE, needleUsable);
    if (!needles.empty()) {
        out.reaction = LANDING_NEEDLE;
        out.slot = needles.front();
        return out;
    }
    std::vector<int> swirls = slotsWithTopCode(around, CELL_SWIRL);
    if (!swirls.empty()) {
        out.reaction = LANDING_SWIRL;
        out.slot = swirls.front();
    }
    return out;
}

// The bounds test must come before the grid is indexed. Two records naming the same occupied cell
// count twice.
int countLiveBombs(const BubbleGrid& grid, const std::vector<tagBomb>& bombs) {
    int live = 0;
    for (const tagBomb& bomb : bombs)
        if (isBoardCell(bomb.nRow, bomb.nCol) && !grid[bomb.nRow][bomb.nCol].vecFlag.empty()) ++live;
    return live;
}

// The order of the tests matters: a hold freezes even the disarming, and a clock standing at 0 can
// still be disarmed and reset once no bomb is live. From 1 the tick gives 0 and
// BOMB_TICK_EXPLODED; running stays true, so later ticks give BOMB_TICK_NONE until then.
BombTick bombClockTick(bool& running, int& secondsLeft, bool held, int liveBombs) {
    if (held || !running) return BOMB_TICK_NONE;
    if (liveBombs <= 0) {
        running = false;
        secondsLeft = kBombClockSeconds;
        return BOMB_TICK_DISARMED;
    }
    // At 0 the explosion is under way: the clock stays there and says nothing more.
    if (secondsLeft < 1) return BOMB_TICK_NONE;
    --secondsLeft;
    return secondsLeft == 0 ? BOMB_TICK_EXPLODED : BOMB_TICK_COUNTED;
}

float bombLabelX(int secondsLeft) { return secondsLeft <= 9 ? 60.f : 40.f; }
