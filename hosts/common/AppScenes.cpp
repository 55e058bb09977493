// Connects the game's scenes to the hosts' registry.
#include "common/AppScenes.h"
#include "AppDelegate.h"
#include "GameScene.h"
#include "common/NativeEntry.h"
#include "common/SceneRegistry.h"
#include "common/StateDump.h"

void registerAppScenes() {
    registerSceneFactory("game", [](const LaunchOptions& options) {
        return createGameScene(options.story, options.level);
    });
    setStateDumpWriter(writeGameDump);
    // The screens the game goes to by name get the launch the host asked for.
    AppDelegate::setSceneSource([](const std::string& name) { return createSceneByName(name, getLaunchOptions()); });
}
