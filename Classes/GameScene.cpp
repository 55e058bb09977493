// Opening the gameplay scene directly on a level, and its state dump.
#include "GameScene.h"
#include <cstdio>
#include "GameLayer.h"
#include "XmlManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

engine::Scene* createGameScene(int story, int level) {
    // The current story and level live in the progress store, not in the scene.
    XmlManager::shareXmlManager()->m_iCurStory = story;
    XmlManager::shareXmlManager()->m_iCurLevel = level;
    loadGameSheets();
    return GameLayer::scene(e_GamePattern_Story);
}

void loadGameSheets() {
    // Loading a sheet twice is a no-op, so a run that came through the logo
    // scene pays nothing here. The title's sheet is not among them: nothing in
    // play draws from it, and the screens that do load it themselves.
    static const char* const kSheets[] = {
        "effect/Bomb_Effect.plist",   "game/Game.plist",
        "animal/Buff_Source.plist",   "game/Game_StoryBackGround.plist", "animal/SpriteAnimation.plist",
        "effect/CleanUpEffect.plist", "effect/Effect_Shooter.plist", "effect/Game_Animate.plist",
    };
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

bool isGameInPlay() {
    GameLayer* layer = GameLayer::findIn(engine::Director::getInstance()->getRunningScene());
    return layer && layer->isGameRunning() && !layer->isPaused() && !layer->isVictory() && !layer->isFailure();
}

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
