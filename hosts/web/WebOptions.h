// What the page's address asks of a run: the first scene, the game's clock and a
// frame limit, as the headless command line has them, so a page can show the
// very frame a headless run draws ("?scene=game&story=2&level=5&clock=T&frames=N").
#pragma once
#include <string>
#include "common/SceneRegistry.h"

struct WebOptions {
    LaunchOptions launch;
    long long clock = -1;  // seconds since 1970 at the first frame; -1: the browser's clock
    int frames = 0;        // > 0: stop after this many frames of exactly 1/60 s
    bool audio = true;     // "audio=0" keeps the sound off
};

// Reads a query string, with or without its leading '?'. Unknown keys and bad
// values are logged and skipped: the page still starts, as a player expects.
WebOptions parseWebOptions(const std::string& query);
