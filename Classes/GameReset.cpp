// The game's one reset point.
#include "GameReset.h"
#include "GameGlobals.h"

void resetGameState() { resetGameGlobals(); }
