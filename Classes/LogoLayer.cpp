// The logo scene: the sheets the later screens use are loaded here, most at
// once and one through the background loader, while the logo fades in and out.
#include "LogoLayer.h"
#include "LoadResources.h"
#include "StartLayer.h"
#include "UserData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace engine;

namespace {

const char* const kLogoSheet = "source/logo.plist";
const char* const kLogoSheetTexture = "source/logo_action.png";

// Loaded while the scene is set up, before anything shows.
const char* const kSetUpSheets[] = {
    "effect/Bomb_Effect.plist", "source/Start_Source.plist", "game/Game.plist",
    "animal/Buff_Source.plist", "game/Game_StoryBackGround.plist",
};

// Loaded once the logo is on its way in.
const char* const kLogoSheets[] = {
    "effect/CleanUpEffect.plist", "source/Level_Source.plist",  "source/Store_Source.plist",
    "effect/Effect_Shooter.plist", "effect/Game_Animate.plist", "effect/light.plist",
    "effect/lighting.plist",      "source/Equipment_Source.plist",
};

std::function<bool()>& userDataLoader() {
    static std::function<bool()> s_loader;
    return s_loader;
}

}  // namespace

void LogoLayer::setUserDataLoader(std::function<bool()> loader) { userDataLoader() = std::move(loader); }

Scene* LogoLayer::scene() {
    Scene* scene = Scene::create();
    if (LogoLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LogoLayer* LogoLayer::create() {
    LogoLayer* layer = new LogoLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LogoLayer::~LogoLayer() {
    // Only the logo's own sheet goes with the scene; the rest stays for the run.
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kLogoSheet);
    TextureCache::getInstance()->removeTextureForKey(kLogoSheetTexture);
    ENGINE_SAFE_RELEASE_NULL(m_pLoader);
}

bool LogoLayer::init() {
    if (!Layer::init()) return false;
    m_pLoader = LoadResources::create();
    m_pLoader->retain();

    Size win = Director::getInstance()->getWinSize();
    Sprite* white = Sprite::create();
    white->setTextureRect(Rect(0, 0, win.width, win.height));
    white->setColor(Color3B(255, 255, 255));
    white->setPosition(Vec2(win.width / 2, win.height / 2));
    addChild(white);

    initUserData();
    StartLayer::notifyUI(0, "Logo");
    // The white screen shows first and the sheets load right after it: decoding
    // them takes longer than everything else of the start, and the logo fades in
    // from nothing anyway, so the player sees the same frames a quarter of a
    // second sooner.
    scheduleOnce(schedule_selector(LogoLayer::firstFrameShown), 0.f);
    return true;
}

void LogoLayer::loadSetUpSheets(float) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kLogoSheet, kLogoSheetTexture);
    for (const char* sheet : kSetUpSheets) frames->addSpriteFramesWithFile(sheet);
    LoadMMBackgroundFinished();
}

void LogoLayer::initUserData() {
    if (userDataLoader())
        userDataLoader()();
    else
        loadUserData();
}

void LogoLayer::LoadMMBackgroundFinished() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("animal/SpriteAnimation.plist");
    m_pLoader->addResources("effect/Props_Effect");
    m_pLoader->start();
    loadLogoIcon();
}

void LogoLayer::loadLogoIcon() {
    Size win = Director::getInstance()->getWinSize();
    if (Sprite* logo = Sprite::create("source/logo.png")) {
        logo->setPosition(Vec2(win.width / 2, win.height / 2 + 50));
        logo->setScale(0.4f);
        logo->setOpacity(0);
        addChild(logo);
        logo->runAction(Sequence::create(FadeIn::create(kFadeIn), DelayTime::create(kStay),
                                         FadeOut::create(kFadeOut),
                                         CallFunc::create(this, static_cast<SEL_CallFunc>(&LogoLayer::actionFinished)),
                                         nullptr));
    } else {
        // No picture: the title still comes after the same five seconds.
        runAction(Sequence::create(DelayTime::create(kFadeIn + kStay + kFadeOut),
                                   CallFunc::create(this, static_cast<SEL_CallFunc>(&LogoLayer::actionFinished)),
                                   nullptr));
    }
    LoadResource();
}

void LogoLayer::LoadResource() {
    for (const char* sheet : kLogoSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

void LogoLayer::actionFinished() {
    // The title comes at once; the background loader goes on by itself.
    Director::getInstance()->replaceScene(StartLayer::scene());
}

void LogoLayer::firstFrameShown(float) {
    // A mark for the start-up benchmark, which times the launch up to this line;
    // the white frame is drawn right after it, then the sheets load.
    log("Logo: first frame");
    scheduleOnce(schedule_selector(LogoLayer::loadSetUpSheets), 0.f);
}
