// The hosts' registry of scenes by name: what `--scene NAME` and the game's
// named screens are looked up in. Each host registers its scenes with explicit
// calls (registerAppScenes, and the demos a host offers).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// What the host asks the first scene to be (command line: --scene, --story, --level).
struct LaunchOptions {
    std::string scene;  // empty: the first registered of "logo", "game", "showcase"
    // story: for "level" and "game"; level: for "game".
    int story = 1, level = 1;
};

using SceneFactory = std::function<engine::Scene*(const LaunchOptions&)>;

// Registering a name twice replaces the factory; an empty factory removes the name.
void registerSceneFactory(const std::string& name, SceneFactory factory);
bool hasSceneFactory(const std::string& name);
std::vector<std::string> registeredSceneNames();
// nullptr (and a log line) for an unknown name or a factory that fails.
engine::Scene* createSceneByName(const std::string& name, const LaunchOptions& options);
// The name the launch runs for these options: their own, else the first registered
// of "logo", "game", "showcase" (a host with the game's scenes starts at the logo).
std::string firstSceneName(const LaunchOptions& options);
