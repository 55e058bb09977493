// One call that puts every piece of game-wide state back to its state at load
// (counters and flags, the progress store, the particle factory).
#pragma once

void resetGameState();
