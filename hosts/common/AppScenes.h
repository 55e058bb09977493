// The application's scenes and hooks, handed to the registry with explicit calls:
// every host calls this when it starts, and so does any test that needs the
// registry without a host.
#pragma once

// Registers "game" (the launch options pick story and level), installs the
// gameplay scene's state-dump writer, and lets the game open registered scenes by
// name (level selection from the back key).
void registerAppScenes();
