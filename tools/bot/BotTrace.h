// BA_BOT_TRACE=1: the board, each decision and the shot's real path against the
// forecast on stderr, to see why a run went as it did. Off by default.
#pragma once
#include <vector>
#include "ShotChoice.h"

class GameLayer;
namespace engine { struct Vec2; }

bool botTraceOn();
void traceDecision(const GameLayer* layer, int shot, const ShotContext& ctx, const ShotPlan& plan);
// `forecast` is the flight forecast before the shot (with its path).
void traceLanding(bool asForecast, int bubblesLeft, const Flight& forecast, const std::vector<BoardPoint>& flown);
