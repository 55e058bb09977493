// Registers the gameplay scene as "game" with the application's scene registry:
// the launch options pick the story and level, and the sheets the screens
// before it would have loaded are loaded here when the scene is opened directly.
#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "XmlManager.h"
#include <cstdio>
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {
engine::Scene* createGameScene(const LaunchOptions& options) {
    XmlManager::shareXmlManager()->m_iCurStory = options.story;
    XmlManager::shareXmlManager()->m_iCurLevel = options.level;
    loadGameSheets();
    return GameLayer::scene(e_GamePattern_Story);
}

// `--dump FILE`: the state of the gameplay scene the run ended in.
bool writeGameDump(const std::string& path) {
    GameLayer* layer = GameLayer::findIn(engine::Director::getInstance()->getRunningScene());
    if (!layer) {
        engine::log("no gameplay scene running: %s not written", path.c_str());
        return false;
    }
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        engine::log("cannot write the dump %s", path.c_str());
        return false;
    }
    std::string json = layer->dumpState() + "\n";
    bool ok = std::fwrite(json.data(), 1, json.size(), out) == json.size();
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

struct Registrar {
    Registrar() { registerGameScene(); }
} s_registrar;
}  // namespace

void loadGameSheets() {
    // Loading a sheet twice is a no-op, so a run that came through the logo
    // scene pays nothing here.
    static const char* const kSheets[] = {
        "effect/Bomb_Effect.plist",   "source/Start_Source.plist", "game/Game.plist",
        "animal/Buff_Source.plist",   "game/Game_StoryBackGround.plist", "animal/SpriteAnimation.plist",
        "effect/CleanUpEffect.plist", "effect/Effect_Shooter.plist", "effect/Game_Animate.plist",
    };
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void registerGameScene() {
    registerSceneFactory("game", createGameScene);
    setStateDumpWriter(writeGameDump);
}
