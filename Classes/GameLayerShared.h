// What the gameplay scene's sources (GameLayer*.cpp) share besides the class:
// the sound and frame-animation helpers, and the conversions between design
// pixels and the physics world's metres.
#pragma once
#include <box2d/box2d.h>
#include "BoardGeometry.h"
#include "GameEffects.h"
#include "engine/Types.h"

inline b2Vec2 toMetres(const engine::Vec2& p) { return b2Vec2(p.x / kPixelsPerMetre, p.y / kPixelsPerMetre); }
inline engine::Vec2 toPixels(const b2Vec2& p) { return engine::Vec2(p.x * kPixelsPerMetre, p.y * kPixelsPerMetre); }
