// The bot's forecast of one shot over a plain grid: where a bubble fired at an
// angle settles (straight flight at 30 px a frame, mirrored at the side walls,
// stopped by the first board bubble it overlaps, the wall capture) and what the
// landing does to the board (match, thaw, needle, swirl, drop, prop effects),
// with the game's own rules library. No engine, no physics world: it is cheap
// enough to try a few hundred aims per shot. It does not decide which shot is
// good; ShotChoice does.
#pragma once
#include <vector>
#include "BoardGeometry.h"
#include "BubbleTypes.h"

// The board as the bot sees it before a shot.
struct BoardView {
    const BubbleGrid* grid = nullptr;
    int minRow = 1000, maxRow = -1;   // the scene's row bounds of the last frame
    float scrollOffset = 0.f;         // board scroll when the shot leaves (pixels)
    float scrollPerFrame = 0.f;       // how far the board moves each frame of the flight (pixels, < 0 down)
};

// Where a flight ends.
enum FlightEnd { FLIGHT_LANDED, FLIGHT_BLOCKED, FLIGHT_LOST };
struct Flight {
    FlightEnd end = FLIGHT_LOST;
    CellRef cell;        // the cell it settles in (or, blocked, the bubble it met)
    int frames = 0;      // frames from launch to the landing
    bool wallCapture = false;
    int bounces = 0;
    std::vector<BoardPoint> path;  // positions frame by frame (kept only when asked for)
};

// Launch direction (0 = right, pi/2 = up) as the launcher turns it: through the
// sprite rotation with 3.14, as the game steers the shot.
Flight predictFlight(const BoardView& view, float angle, bool keepPath = false);
// A through shot passes the board; its path until the sweep ends (box above 860
// or above the high line at `highLineY`, 0 = none).
std::vector<BoardPoint> predictThroughPath(const BoardView& view, float angle, float highLineY);

// What a landing did.
struct Outcome {
    int matched = 0;      // bubbles cleared with score (the shot included)
    int thawed = 0;       // cracked-ice bubbles a match turned back into plain ones
    int dropped = 0;      // bubbles that lost their hold
    bool popped = false;  // a needle popped the shot
    bool swallowed = false;
    bool armsBomb = false;
    int bombsCleared = 0;  // time bombs matched away or dropped
    bool landed = false;   // the shot settled in its cell (it may be cleared or drop with the rest)
    bool stays = false;    // the shot is still on the board when the landing is over
};

// Applies a landing of `colour` (with shot prop `prop`) in `cell` to `grid`
// (changed in place) and tells what happened. minRow/maxRow are the scene's
// bounds before the shot.
Outcome applyLanding(BubbleGrid& grid, int minRow, int maxRow, const CellRef& cell, int colour, int prop,
                     float scrollOffset);
// Applies a through shot's sweep along `path` to `grid`.
Outcome applyThrough(BubbleGrid& grid, int minRow, int maxRow, const std::vector<BoardPoint>& path,
                     float scrollOffset);
