// One call that puts every piece of engine state back to its state at load:
// tests and hosts use it instead of purging singletons one by one.
#pragma once

namespace engine {

// Director (scenes, scheduler, actions, input), animation, sprite-frame and
// texture caches, the font files read, file utilities, the settings store
// (unsaved values are dropped, as by a killed process), notification centre,
// audio engine, autorelease pool, the installed renderer and the stand-in's
// records, the GL context flag, random numbers and the clock. Safe to call twice
// and before anything was used.
// Kept: the application's settings (AppSettings: told once by the host for the
// whole process), the log sink (owned by whoever installed it, e.g. a live
// LogCapture) and the objects still referenced from outside the engine.
void resetEngine();

}  // namespace engine
