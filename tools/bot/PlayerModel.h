// The player model: the bot as a person plays. It sees only what the screen
// shows (no cell under a cloud), judges a shot by how likely its hand is to hit
// it, and aims with a person's error: a normal angle error that is larger for a
// bank shot whose wall bounce lies past the aim guide's dots, and now and then a
// hasty shot with a much larger one.
#pragma once
#include <random>
#include <vector>
#include "ShotModel.h"

struct AimSkill {
    // One standard deviation of the launch angle, in degrees. A cell is 55 px
    // wide: 7 degrees seen from the launcher at 450 px, 4 at 800. A finger
    // about 8 mm wide on a phone 65 mm across covers some 65 design pixels; a
    // person lines the guide's dots up with a target to a fifth of that, 12 px
    // at 450 px from the launcher, 1.5 degrees. A bank shot whose wall point
    // lies past the guide is judged by eye and goes twice as wide.
    float directDegrees = 1.5f;
    float bankDegrees = 3.0f;
    // One shot in twelve is played in a hurry (the board near the line, a
    // slip): six degrees wide, a flick rather than a placed aim.
    float hastyChance = 1.f / 12.f;
    float hastyDegrees = 6.0f;
    // The guide: five dots 40 px apart from the launcher, eighteen with the
    // sight line switched on.
    float guideLength = 200.f;
    // Frames between the launcher being ready and the finger going down.
    int thinkMinFrames = 20;
    int thinkMaxFrames = 70;
};

// The guide's length for the game's five dots or the sight line's eighteen.
float guideLengthFor(bool sightLine);

// Cell code of a bubble the player cannot see: it is there (the cloud shows
// its shape at the edges), but matches nothing it could plan with.
const int kUnseenCode = 99;

// A screen rectangle (left, bottom, width, height) a cloud covers.
struct CloudRect {
    float x, y, w, h;
};
// Replaces every bubble whose centre lies under a cloud with kUnseenCode.
void hideUnderClouds(BubbleGrid& grid, const std::vector<CloudRect>& clouds, float scrollOffset);

// The spread of the aim at `angle` (radians) for a flight: bank or direct.
float aimSpreadDegrees(const Flight& flight, float angle, const AimSkill& skill);
// The chance that an aim of `widthDegrees` (the range of aims ending in the
// same cell) is hit with that spread, the hasty shots included.
double hitChance(float widthDegrees, float spreadDegrees, const AimSkill& skill);
// The launch angle the hand gives for an intended one (radians).
float humanAim(float angle, float spreadDegrees, const AimSkill& skill, std::mt19937& rng);
// Frames the player thinks before a shot.
int thinkFrames(const AimSkill& skill, std::mt19937& rng);
