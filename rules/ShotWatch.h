// When a shot in flight has to be given up: it flies only upwards and settles
// within moments, so one that sinks below the launcher (the board pushes it) or
// flies on for seconds is stuck, and the launcher would otherwise stay dead.
#pragma once

// Lower than this and the shot is being pushed down (it starts at y 180, and the get-ready move holds it at 155).
const float kShotStuckBelowY = 120.f;
// No flight across the board, bounces included, takes this long.
const float kShotMaxFlightSeconds = 5.f;

// A through shot is left alone: it passes the board and ends with its sweep.
bool shotIsStuck(float shotY, float flightSeconds, bool throughShot);
