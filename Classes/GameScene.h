// The gameplay scene's entry in the scene registry.
#pragma once

// Registers "game" (also done at start-up by this file itself).
void registerGameScene();
// Loads the sprite sheets the gameplay scene draws from.
void loadGameSheets();
