// Scene factories by name, kept in one map for the whole process.
#include "common/SceneRegistry.h"
#include <map>
#include "engine/Log.h"

namespace {
// Maps names to scene factories in a map built on first use, so registration works at any point in
// start-up. Hosts register factories, firstSceneName picks the name to launch, and
// createSceneByName looks a name up and runs its factory with the launch options.
std::map<std::string, SceneFactory>& sceneRegistry() {
    static std::map<std::string, SceneFactory> s_registry;
    return s_registry;
}
}  // namespace

void registerSceneFactory(const std::string& name, SceneFactory factory) {
    if (factory)
        sceneRegistry()[name] = std::move(factory);
    else
        sceneRegistry().erase(name);
}

bool hasSceneFactory(const std::string& name) { return sceneRegistry().count(name) > 0; }

std::vector<std::string> registeredSceneNames() {
    std::vector<std::string> names;
    for (const auto& kv : sceneRegistry()) names.push_back(kv.first);
    return names;
}

engine::Scene* createSceneByName(const std::string& name, const LaunchOptions& options) {
    auto it = sceneRegistry().find(name);
    if (it == sceneRegistry().end()) {
        engine::log("scene \"%s\" does not exist", name.c_str());
        return nullptr;
    }
    engine::Scene* scene = it->second(options);
    if (!scene) engine::log("scene \"%s\" could not be created", name.c_str());
    return scene;
}

std::string firstSceneName(const LaunchOptions& options) {
    // A requested name is returned unchecked; createSceneByName logs an unknown one.
    if (!options.scene.empty()) return options.scene;
    for (const char* name : {"logo", "game", "showcase"})
        if (hasSceneFactory(name)) return name;
    // Returned even when unregistered, so that creating the scene fails with a log line.
    return "showcase";
}
