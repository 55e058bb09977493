// The application's scenes and hooks, handed to the registry with explicit calls:
// every host calls this when it starts, and so does any test that needs the
// registry without a host.
#pragma once

// Registers "logo" (the first scene of a launch that names none), "title",
// "story", "level" (on the launch's story) and "game" (on the launch's story and
// level), installs the gameplay scene's state-dump writer, and lets the game
// open registered scenes by name.
void registerAppScenes();
