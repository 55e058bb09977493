// The gameplay scene as the application opens it: straight onto a story and
// level, with the sheets it draws from, and the state dump of a finished run.
#pragma once
#include <string>

namespace engine {
class Scene;
}

// Story and level are 1-based; the sheets the screens before it would have
// loaded are loaded here.
engine::Scene* createGameScene(int story, int level);
// Loads the sprite sheets the gameplay scene draws from.
void loadGameSheets();
// A gameplay scene runs and is in play (not paused, not over): where the keyboard aims.
bool isGameInPlay();
// The running gameplay scene's state as JSON in `path`; false (and a log line)
// when no gameplay scene runs or the file cannot be written.
bool writeGameDump(const std::string& path);
