// What the gameplay scene's sources (GameLayer*.cpp) share besides the class:
// the sound and frame-animation helpers, and the conversions between design
// pixels and the physics world's metres.
#pragma once
#include <vector>
#include <box2d/box2d.h>
#include "BoardGeometry.h"
#include "GameEffects.h"
#include "engine/Types.h"

inline b2Vec2 toMetres(const engine::Vec2& p) { return b2Vec2(p.x / kPixelsPerMetre, p.y / kPixelsPerMetre); }
inline engine::Vec2 toPixels(const b2Vec2& p) { return engine::Vec2(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre); }

// The window's size, or the 540 x 960 design size while there is no window
// (tools and tests that build the scene without one).
engine::Size windowSize();

// Moves the codes of cell (row, col) into `same` as one entry and empties the
// cell; its sprite and body leave later through the removal pipeline.
void takeCell(BubbleGrid& grid, int row, int col, std::vector<tagBubble>& same);

// Clears the "clouds are up" key and writes the settings at once, as putting the
// clouds up does: a won or lost level, or the clean-up, must not hand its clouds
// to the next level after the process is killed.
void clearCloudsKey();
