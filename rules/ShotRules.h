// Aiming maths of the launcher: the aim angle from a touch and the predicted
// dotted path with its wall bounces. No engine include.
#pragma once
#include <functional>
#include <vector>
#include "BoardGeometry.h"

// The launch point: the ready bubble's place at the bottom centre.
const float kLaunchX = 270.f;
const float kLaunchY = 180.f;
// Touches below this line neither aim nor fire.
const float kAimMinY = 230.f;
// A through shot may only leave between 30 and 150 degrees.
const double kThroughMinAngle = 0.5235987666666667;
const double kThroughMaxAngle = 2.6179938333333332;

// Angle from the launch point to (x, y), 0 = right, pi/2 = up, pi = left.
// Returns false (angle untouched) for (0, 0) and for the launch point itself,
// where the distance is zero and the angle would be NaN.
bool calcAimAngle(float x, float y, float& angle);

// Clockwise-from-up rotation the ready bubble shows for an aim angle.
float aimRotationDegrees(float angle);

// Velocity (m/s) of a shot flying along a sprite rotation (degrees clockwise
// from up) at 1800 px/s; 3.14 rather than pi, as the rotation was made with it.
BoardPoint shotVelocityForRotation(float degrees);

// Path of 40-pixel steps from `start` along `slope`, mirrored at x 0 and 540,
// until `blocked(x, y)` says a bubble or the high line is in the way.
// `maxPoints` bounds the walk for lines that never meet anything.
std::vector<BoardPoint> predictPath(BoardPoint start, float slope,
                                    const std::function<bool(float, float)>& blocked,
                                    size_t maxPoints = 200);
