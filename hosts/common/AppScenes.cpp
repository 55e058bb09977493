// Connects the game's scenes to the hosts' registry.
#include "common/AppScenes.h"
#include "AppDelegate.h"
#include "GameScene.h"
#include "LevelLayer.h"
#include "LogoLayer.h"
#include "RoomLayer.h"
#include "StartLayer.h"
#include "StoreLayer.h"
#include "XmlManager.h"
#include "common/NativeEntry.h"
#include "common/SceneRegistry.h"
#include "common/StateDump.h"

void registerAppScenes() {
    registerSceneFactory("logo", [](const LaunchOptions&) { return LogoLayer::scene(); });
    registerSceneFactory("title", [](const LaunchOptions&) { return StartLayer::scene(); });
    registerSceneFactory("shop", [](const LaunchOptions&) { return StoreLayer::scene(STORE_FROM_TITLE); });
    registerSceneFactory("story", [](const LaunchOptions&) { return RoomLayer::scene(); });
    registerSceneFactory("level", [](const LaunchOptions& options) {
        // Level selection shows the progress store's current story.
        XmlManager::shareXmlManager()->m_iCurStory = options.story;
        return LevelLayer::scene();
    });
    registerSceneFactory("game", [](const LaunchOptions& options) {
        return createGameScene(options.story, options.level);
    });
    setStateDumpWriter(writeGameDump);
    // The screens the game goes to by name show where the player is now, not
    // where the launch began: Return from a level of the second story leads to
    // that story's levels.
    AppDelegate::setSceneSource([](const std::string& name) {
        LaunchOptions here = getLaunchOptions();
        here.story = XmlManager::shareXmlManager()->m_iCurStory;
        here.level = XmlManager::shareXmlManager()->m_iCurLevel;
        return createSceneByName(name, here);
    });
}
