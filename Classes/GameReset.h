// The reset points: the game's own state, and a whole application run (the
// game's state and the engine's, in the order they can go in).
#pragma once

// Every piece of game-wide state back to its state at load: counters and flags,
// the progress store, the particle factory, what was read from the database,
// and the stand-ins for the database's save and load (the title's saver seam,
// the logo's loader seam). Leaves the engine alone.
void resetGameState();

// A whole run back to its state at load, as a new process finds it: the running
// scenes go first (so nothing they do as they leave re-creates game state the
// reset has dropped), then the game's state, then the engine's (resetEngine). Hosts call it when
// a run ends; tests and the bot before and after each run. Safe to call twice
// and before anything was used.
void resetApplication();
