// Forecast of one shot: the flight over the board and the landing's rules.
// The flight follows what the scene does frame by frame: the shot moves 30 px a
// frame along its sprite's rotation; a side wall stops it where it touches
// (x 27.5 / 512.5) and it comes off with 0.65 of its sideways speed for the rest
// of that frame, mirrored from the next; the wall capture looks at that point;
// a board bubble is met at the first frame-end position that overlaps it
// (centres 45 px apart or less), and the shot settles in the free cell next to
// it nearest to that position.
#include "ShotModel.h"
#include <algorithm>
#include <cmath>
#include "BoardRules.h"
#include "PropRules.h"
#include "ShotRules.h"
#include "SpecialRules.h"
#include "ThroughRules.h"

namespace {

const float kFrame = 1.f / 60.f;
const float kWallLeftX = 27.5f;    // wall edge x 10 plus the shot's radius 17.5
const float kWallRightX = 512.5f;  // x 530 minus 17.5
const float kTouchDistance = 45.f; // board bubble 27.5 + shot 17.5
const float kWallRestitution = 0.65f;
const float kWallFriction = 0.2f;
const int kMaxFlightFrames = 300;  // the scene gives a shot up after 5 s
const float kLaunchTopY = 3840.f;  // walls end there; nothing flies higher

struct Occupied {
    int row, col;
    float x, y;  // centre without scroll
};

std::vector<Occupied> occupiedCells(const BubbleGrid& grid) {
    std::vector<Occupied> out;
    out.reserve(160);
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (!grid[r][c].vecFlag.empty()) {
                BoardPoint p = calcCellCenter(r, c, 0.f);
                out.push_back(Occupied{r, c, p.x, p.y});
            }
    return out;
}

// Shot velocity in pixels per frame for a launch angle, through the rotation the
// launcher gives the sprite (3.14, not pi, both ways).
BoardPoint frameVelocity(float angle) {
    BoardPoint v = shotVelocityForRotation(aimRotationDegrees(angle));
    return BoardPoint{v.x * kPixelsPerMetre * kFrame, v.y * kPixelsPerMetre * kFrame};
}

// The shot in flight: position and velocity in pixels per frame, and the spin
// the walls' friction gave it (its rim's speed, counter-clockwise positive).
// The scene steers the velocity every frame but never the spin, so a spin
// from one bounce changes how much the next one slows the shot.
struct ShotState {
    BoardPoint p, v;
    float spin = 0.f;
    BoardPoint wallPoint;  // where the last frame touched a wall
};

// One frame of flight with the side walls; true when a wall was touched. The
// wall stops the shot where it touches; for the rest of the frame it comes
// off with 0.65 of its sideways speed, and the friction (0.2 of the bounce's
// impulse, or less when that would stop the rim sliding) takes some of its
// speed along the wall. From the next frame it flies mirrored at full speed.
bool advance(ShotState& s, bool bounceOff) {
    BoardPoint& p = s.p;
    BoardPoint& v = s.v;
    BoardPoint q{p.x + v.x, p.y + v.y};
    float wall = 0.f;
    if (q.x > kWallRightX && v.x > 0.f) wall = kWallRightX;
    else if (q.x < kWallLeftX && v.x < 0.f) wall = kWallLeftX;
    if (wall == 0.f) {
        p = q;
        return false;
    }
    float t = (wall - p.x) / v.x;  // part of the frame before the touch
    s.wallPoint = BoardPoint{wall, p.y + t * v.y};
    float along = v.y;
    if (bounceOff) {
        bool right = wall == kWallRightX;
        float slip = right ? v.y + s.spin : v.y - s.spin;  // the rim's speed along the wall
        float sliding = kWallFriction * (1.f + kWallRestitution) * std::fabs(v.x);
        // A disc: an impulse J along the rim slows the centre by J and the rim by 3 J.
        float j = std::min(std::fabs(slip) / 3.f, sliding) * (slip > 0.f ? 1.f : -1.f);
        along = v.y - j;
        s.spin += right ? -2.f * j : 2.f * j;
    }
    float restitution = bounceOff ? kWallRestitution : 1.f;
    p.x = wall - restitution * (1.f - t) * v.x;
    p.y = p.y + t * v.y + (1.f - t) * along;
    v.x = -v.x;
    return true;
}

// The board bubble that a shot moving from `a` to `b` touches first (centres
// 45 px apart), or nullptr.
const Occupied* firstTouched(const std::vector<Occupied>& cells, BoardPoint a, BoardPoint b, float offset) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    const float r2 = kTouchDistance * kTouchDistance;
    const Occupied* first = nullptr;
    float firstT = 2.f;
    for (const Occupied& o : cells) {
        float fx = a.x - o.x, fy = a.y - (o.y + offset);
        float c = fx * fx + fy * fy - r2;
        if (c <= 0.f) {  // already touching where the step starts
            if (firstT > 0.f) first = &o, firstT = 0.f;
            continue;
        }
        if (len2 <= 0.f) continue;
        float bq = 2.f * (fx * dx + fy * dy);
        float disc = bq * bq - 4.f * len2 * c;
        if (disc < 0.f) continue;
        float t = (-bq - std::sqrt(disc)) / (2.f * len2);
        if (t >= 0.f && t <= 1.f && t < firstT) first = &o, firstT = t;
    }
    return first;
}

void clearCells(BubbleGrid& grid, const std::vector<tagBubble>& cells, Outcome& o, bool matched) {
    for (const tagBubble& e : cells) {
        tagBubble& cell = grid[e.nRow][e.nCol];
        if (cell.vecFlag.empty()) continue;
        if (std::find(cell.vecFlag.begin(), cell.vecFlag.end(), CELL_BOMB) != cell.vecFlag.end()) ++o.bombsCleared;
        cell.vecFlag.clear();
        if (matched) ++o.matched;
        else ++o.dropped;
    }
}

void dropUnheld(BubbleGrid& grid, int minRow, int maxRow, Outcome& o) {
    clearCells(grid, collectUnheld(grid, minRow, maxRow), o, false);
}

// Cells a bomb, cross or chain shot clears where it would have settled: the
// game's own prop areas.
std::vector<tagBubble> propTargets(const BubbleGrid& grid, int maxRow, const CellRef& at, int prop,
                                   float scrollOffset) {
    std::vector<CellRef> cells;
    if (prop == PROP_BOMB) cells = bombArea(grid, maxRow, at.nRow, at.nCol, scrollOffset);
    else if (prop == PROP_CROSS) cells = crossArea(grid, maxRow, at.nRow, at.nCol, scrollOffset);
    else if (prop == PROP_CHAIN) {
        tagBubble around[6];
        fillAroundBubble(grid, at.nRow, at.nCol, around);
        for (const std::vector<CellRef>& list : chainLists(grid, around, scrollOffset))
            cells.insert(cells.end(), list.begin(), list.end());
    }
    std::vector<tagBubble> out;
    for (const CellRef& c : cells) out.push_back(cellEntry(grid, c.nRow, c.nCol));
    return out;
}

}  // namespace

Flight predictFlight(const BoardView& view, float angle, bool keepPath) {
    Flight f;
    if (!view.grid) return f;
    const BubbleGrid& grid = *view.grid;
    std::vector<Occupied> cells = occupiedCells(grid);
    ShotState shot{BoardPoint{kLaunchX, kLaunchY}, frameVelocity(angle), 0.f, BoardPoint()};
    for (int frame = 1; frame <= kMaxFlightFrames; ++frame) {
        BoardPoint from = shot.p;  // where the sprite stands while the world steps
        bool wall = advance(shot, true);
        const BoardPoint& p = shot.p;
        if (keepPath) f.path.push_back(p);
        float offset = view.scrollOffset + view.scrollPerFrame * frame;
        // The step sweeps the shot from `from` to `p` (through the wall point
        // after a bounce); the physics stops it at the first board bubble it
        // touches on the way, and the landing is picked around that bubble,
        // nearest to where the sprite stood.
        const Occupied* hit = wall ? firstTouched(cells, from, shot.wallPoint, offset) : nullptr;
        if (!hit) hit = firstTouched(cells, wall ? shot.wallPoint : from, p, offset);
        if (wall && !hit) {
            ++f.bounces;
            CellRef capture = pickWallCaptureCell(grid, p.x, p.y, offset);
            if (capture.valid()) {
                f.end = FLIGHT_LANDED;
                f.cell = capture;
                f.frames = frame;
                f.wallCapture = true;
                return f;
            }
        }
        if (hit) {
            f.frames = frame;
            CellRef landing = pickLandingCell(grid, hit->row, hit->col, from.x, from.y, offset);
            f.end = landing.valid() ? FLIGHT_LANDED : FLIGHT_BLOCKED;
            f.cell = landing.valid() ? landing : CellRef{hit->row, hit->col};
            return f;
        }
        if (p.y > kLaunchTopY) break;
    }
    f.end = FLIGHT_LOST;
    return f;
}

std::vector<BoardPoint> predictThroughPath(const BoardView& view, float angle, float highLineY) {
    std::vector<BoardPoint> path;
    ShotState shot{BoardPoint{kLaunchX, kLaunchY}, frameVelocity(angle), 0.f, BoardPoint()};
    const BoardPoint& p = shot.p;
    for (int frame = 1; frame <= kMaxFlightFrames; ++frame) {
        advance(shot, true);
        BoardBox box = throughShotBoxAt(p.x, p.y, 55.f, 55.f);
        if (throughSweepEnds(box, highLineY > 0.f, highLineY)) break;
        path.push_back(p);
    }
    return path;
}

Outcome applyLanding(BubbleGrid& grid, int minRow, int maxRow, const CellRef& cell, int colour, int prop,
                     float scrollOffset) {
    Outcome o;
    if (!cell.valid() || !grid[cell.nRow][cell.nCol].vecFlag.empty()) return o;
    if (prop == PROP_BOMB || prop == PROP_CROSS || prop == PROP_CHAIN) {
        clearCells(grid, propTargets(grid, maxRow, cell, prop, scrollOffset), o, true);
        dropUnheld(grid, minRow, maxRow, o);
        return o;
    }
    tagBubble around[6];
    fillAroundBubble(grid, cell.nRow, cell.nCol, around);
    tagBubble& landed = grid[cell.nRow][cell.nCol];
    landed.vecFlag = {colour, CELL_SHELL};
    o.landed = true;
    o.armsBomb = landingArmsBomb(around);
    freezeLandingCell(grid, cell.nRow, cell.nCol, around);
    std::vector<tagBubble> group = collectSameColour(grid, colour, cell.nRow, cell.nCol, minRow, maxRow);
    bool matched = group.size() >= 3;
    if (matched) {
        o.thawed = static_cast<int>(thawCrackedIce(grid, group).size());
        clearCells(grid, group, o, true);
    }
    LandingOutcome reaction = landingReaction(around, matched);
    if (reaction.reaction != LANDING_NORMAL) {
        o.popped = reaction.reaction == LANDING_NEEDLE;
        o.swallowed = reaction.reaction == LANDING_SWIRL;
        o.landed = false;
        landed.vecFlag.clear();
        return o;
    }
    dropUnheld(grid, minRow, maxRow, o);
    o.stays = !landed.vecFlag.empty();
    return o;
}

Outcome applyThrough(BubbleGrid& grid, int minRow, int maxRow, const std::vector<BoardPoint>& path,
                     float scrollOffset) {
    Outcome o;
    for (const BoardPoint& p : path) {
        std::vector<CellRef> hit = cellsUnderBox(grid, maxRow, throughShotBoxAt(p.x, p.y, 55.f, 55.f), scrollOffset);
        std::vector<tagBubble> entries;
        for (const CellRef& c : hit) entries.push_back(cellEntry(grid, c.nRow, c.nCol));
        clearCells(grid, entries, o, true);
    }
    dropUnheld(grid, minRow, maxRow, o);
    return o;
}
