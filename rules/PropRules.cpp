// The props' areas, the chain's lists and bolts, the descent speed under props,
// the prop bar's press and refund rules and the cloud rule.
#include "PropRules.h"
#include <algorithm>
#include <cmath>

namespace {

// The empty test has to come first, since front() needs at least one code. Only the first code
// decides whether a cell is an anchor.
bool clearable(const tagBubble& cell) { return !cell.vecFlag.empty() && cell.vecFlag.front() != CELL_ANCHOR; }

// Rows 0..maxRow, never past the grid: a board whose top row is the grid's last
// must not send the walk into the row beyond it.
int lastRowOf(int maxRow) { return std::min(maxRow, static_cast<int>(BOARD_ROWS) - 1); }

CellRef cellRef(int row, int col) {
    CellRef ref;
    ref.nRow = row;
    ref.nCol = col;
    return ref;
}

// Exactly two codes also means that front() may be read once this has returned true.
bool isPlainBubble(const tagBubble& cell) { return cell.vecFlag.size() == 2; }

}  // namespace

// ---- areas ---------------------------------------------------------------------

std::vector<CellRef> bombArea(const BubbleGrid& grid, int maxRow, int row, int col, float scrollOffset) {
    std::vector<CellRef> out;
    // Only the centre of the landing cell is used; its content is not looked at, so it may be
    // empty.
    BoardPoint c = calcCellCenter(row, col, scrollOffset);
    for (int r = 0; r <= lastRowOf(maxRow); ++r) {
        for (int k = 0; k < BOARD_COLS; ++k) {
            if (!clearable(grid[r][k])) continue;
            BoardPoint p = calcCellCenter(r, k, scrollOffset);
            if (p.y >= kPropTopY) continue;
            // The limit is inclusive: a centre exactly 172.5 away is cleared.
            if (std::hypot(p.x - c.x, p.y - c.y) <= kBombRadius) out.push_back(cellRef(r, k));
        }
    }
    return out;
}

std::vector<CellRef> crossArea(const BubbleGrid& grid, int maxRow, int row, int col, float scrollOffset) {
    std::vector<CellRef> out;
    BoardPoint c = calcCellCenter(row, col, scrollOffset);
    for (int r = 0; r <= lastRowOf(maxRow); ++r) {
        for (int k = 0; k < BOARD_COLS; ++k) {
            if (!clearable(grid[r][k])) continue;
            BoardPoint p = calcCellCenter(r, k, scrollOffset);
            // The height limit belongs to the band alone; the row test below does not use it, so
            // the landing row is cleared even above the screen top.
            bool band = std::fabs(p.x - c.x) <= kCrossHalfWidth && p.y < kPropTopY;
            // One combined test lists a cell that lies in both the row and the band just once.
            if (band || r == row) out.push_back(cellRef(r, k));
        }
    }
    return out;
}

std::vector<std::vector<CellRef>> chainLists(const BubbleGrid& grid, const tagBubble around[6], float scrollOffset) {
    std::vector<std::vector<CellRef>> lists;
    // Shared by all six slots, so that no cell enters two lists.
    bool taken[BOARD_ROWS][BOARD_COLS] = {};
    for (int slot = 0; slot < 6; ++slot) {
        const tagBubble& n = around[slot];
        // A skipped slot adds no list, so a list's index is not its slot: with plain bubbles in
        // slots 1 and 4 only, they get lists 0 and 1.
        if (n.nRow < 0 || n.nCol < 0 || !isPlainBubble(n)) continue;
        int colour = n.vecFlag.front();
        std::vector<CellRef> list;
        // The whole grid is walked, as no maxRow is given; the height test below does the
        // limiting.
        for (int r = 0; r < BOARD_ROWS; ++r) {
            for (int k = 0; k < BOARD_COLS; ++k) {
                const tagBubble& cell = grid[r][k];
                if (taken[r][k] || !isPlainBubble(cell) || cell.vecFlag.front() != colour) continue;
                if (calcCellCenter(r, k, scrollOffset).y >= kPropTopY) continue;
                taken[r][k] = true;
                list.push_back(cellRef(r, k));
            }
        }
        lists.push_back(list);
    }
    return lists;
}

float chainDuration(const std::vector<std::vector<CellRef>>& lists) {
    size_t longest = 0;
    for (const auto& list : lists) longest = std::max(longest, list.size());
    // Ten entries give 0.5 s, and no lists at all give 0.3 s.
    return 0.3f + 0.02f * static_cast<float>(longest);
}

float chainCallbackDelay(const std::vector<std::vector<CellRef>>& lists) {
    // The 1 s floor holds up to 35 entries (0.3 + 0.7); with 40 the delay is 1.1 s.
    return std::max(chainDuration(lists), 1.0f);
}

float chainBoltRotation(BoardPoint s, BoardPoint e) {
    // 3.14 rather than pi: the bolt pictures were laid out with it.
    float theta = std::atan2(e.y - s.y, e.x - s.x);
    // A bolt pointing right has theta 0 and turns 90 degrees; one pointing straight up stays close
    // to 0.
    return 90.f - theta * 180.f / 3.14f;
}

// A distance of 440 gives a scale of 2, and two equal points give 0.
float chainBoltScaleY(BoardPoint s, BoardPoint e) { return std::hypot(e.x - s.x, e.y - s.y) / 220.f; }

// ---- descent speed ---------------------------------------------------------------

float overriddenMoveSpeed(const SpeedOverrides& on, float baseSpeed) {
    // Standing still wins over recovery, so this test must come first: with recovery and chain
    // both on, the speed is 0.
    if (on.chain || on.timeStands) return 0.f;
    if (on.recovery) return kRecoverySpeed;
    return baseSpeed;
}

namespace {
// Changes one flag and leaves the others, so keeping time stop and recovery apart is up to the
// caller.
void setOverride(SpeedOverrides& on, SpeedOverride which, bool value) {
    switch (which) {
        case SPEED_TIMESTANDS: on.timeStands = value; break;
        case SPEED_RECOVERY: on.recovery = value; break;
        case SPEED_CHAIN: on.chain = value; break;
    }
}
}  // namespace

float startSpeedOverride(SpeedOverrides& on, SpeedOverride which, float currentSpeed, float& baseSpeed) {
    // This must run before the flag is set, or any() would be true and the base never stored. At
    // speed -0.5, starting recovery stores -0.5 and returns 1.2; a chain on top then returns 0 and
    // keeps the base.
    if (!on.any()) baseSpeed = currentSpeed;
    setOverride(on, which, true);
    return overriddenMoveSpeed(on, baseSpeed);
}

float endSpeedOverride(SpeedOverrides& on, SpeedOverride which, float baseSpeed) {
    // Continuing that example, ending the chain returns 1.2, and ending recovery after it returns
    // -0.5. Any order of ending works, because the speed is worked out from the remaining flags.
    setOverride(on, which, false);
    return overriddenMoveSpeed(on, baseSpeed);
}

// ---- prop bar ----------------------------------------------------------------------

bool propPressInWindow(float x, float y) { return x >= 70.f && x <= 470.f && y >= 0.f && y <= 70.f; }

bool isShotProp(int prop) {
    return prop == PROP_THROUGH || prop == PROP_BOMB || prop == PROP_CHAIN || prop == PROP_CROSS;
}

int propRefundOnReplace(int carriedProp, bool carriedPropPaid) {
    // Both conditions are needed: a paid bomb comes back as PROP_BOMB, while a free bomb or a prop
    // that is not a shot gives PROP_NONE.
    return (carriedPropPaid && isShotProp(carriedProp)) ? carriedProp : PROP_NONE;
}

// ---- clouds --------------------------------------------------------------------------

bool cloudsNeverShown(int story, int level) { return story == 1 && level <= 6; }

bool levelHasClouds(int story, int level, int roll, bool keySet) {
    // Tested first so that a set key cannot bring clouds to the first six levels.
    if (cloudsNeverShown(story, level)) return false;
    // Rolls 0 to 19 are the one in five; 20 is already a miss.
    return roll < 20 || keySet || (story == 1 && level == 7);
}
