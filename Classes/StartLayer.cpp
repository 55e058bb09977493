// The title screen's set-up, its buttons and the native event bridge to the host.
#include "StartLayer.h"
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "MyMenu.h"
#include "NativeEventSink.h"
#include "RoomLayer.h"
#include "StoreLayer.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Transition.h"

using namespace engine;

// Builds the title screen and carries its events to the host. scene() loads the sheet and then
// create() runs init(), which places the background, prepares input, builds the menu and finally
// reports the screen through notifyUI. Start and the shop share the global flag g_bAllowedExit:
// either one clears it when it leaves, and onEnterTransitionDidFinish sets it again. The two
// switches flip global sound flags that the menu reads when it is built. Observer and saver are
// replaceable hooks kept in file-level variables, so they outlive any single layer.
bool StartLayer::isFirstIn = true;

namespace {
std::function<void(int, const std::string&)> s_fnObserver;
// While this is empty, saveData goes to saveUserData.
std::function<bool(UserDataSaver)> s_fnSaver;

// Everything the title screen, its exit panel and the reward board's back button
// show; loading a sheet twice costs nothing, so the logo's loading is not needed.
void loadTitleSheets() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile("source/Start_Source.plist"); }

// A two-state switch: picture 0 means on, picture 1 off.
MenuItemToggle* makeSwitch(StartLayer* target, SEL_MenuHandler selector, const char* on, const char* off, bool isOn) {
    Sprite* onSprite = Sprite::createWithSpriteFrameName(on);
    Sprite* offSprite = Sprite::createWithSpriteFrameName(off);
    // Both pictures are needed; if one is missing the result is nullptr and initMenu leaves the
    // switch out.
    if (!onSprite || !offSprite) {
        log("StartLayer: switch picture %s or %s missing", on, off);
        return nullptr;
    }
    MenuItemToggle* toggle = MenuItemToggle::createWithTarget(
        target, selector, std::vector<MenuItem*>{MenuItemSprite::create(onSprite, nullptr), MenuItemSprite::create(offSprite, nullptr)});
    // The call-backs flip the global flag without looking at the toggle, so the starting picture
    // must match the flag or the two would stay opposite.
    toggle->setSelectedIndex(isOn ? 0 : 1);
    return toggle;
}
}  // namespace

// The observer hears each event first, whether or not a sink is installed. A sink that returns
// false logs the "No This Method" line on each event, while a missing sink logs it only when
// takeNoSinkNotice() grants it. With no sink from the start, the logo's event 0 logs it and the
// title's event 1 stays silent.
void StartLayer::notifyUI(int code, std::string text) {
    if (s_fnObserver) s_fnObserver(code, text);
    NativeEventSink* sink = getNativeEventSink();
    if (sink && sink->onNativeEvent(code, text))
        log("jni:Yes, Go On");
    else if (sink || takeNoSinkNotice())  // a host without a native activity hears it once
        log("jni:No This Method");
}

void StartLayer::setNotifyObserver(std::function<void(int, const std::string&)> observer) {
    s_fnObserver = std::move(observer);
}

void StartLayer::setUserDataSaver(std::function<bool(UserDataSaver)> saver) { s_fnSaver = std::move(saver); }

bool StartLayer::saveData(UserDataSaver saver) { return s_fnSaver ? s_fnSaver(saver) : saveUserData(saver); }

Scene* StartLayer::scene() {
    // Must come before create(), because init() looks its pictures up by frame name.
    loadTitleSheets();
    Scene* scene = Scene::create();
    // If the layer can't be made, the caller still gets a scene, only an empty one.
    if (StartLayer* layer = create()) scene->addChild(layer);
    return scene;
}

StartLayer* StartLayer::create() {
    StartLayer* layer = new StartLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool StartLayer::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    if (Sprite* background = Sprite::createWithSpriteFrameName("BackGround.png")) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
    } else {
        log("StartLayer: BackGround.png missing");
    }
    initData();
    initAnimation();
    initMenu();
    createLoginReward();
    // Sent last, so the host hears of the title only once its content is set up.
    notifyUI(1, "start");
    return true;
}

void StartLayer::initData() {
    setKeypadEnabled(true);
    m_bExitOpen = false;
    // Reseeds engine::rand() from the clock each time a title layer is built.
    engine::srand(static_cast<unsigned int>(timeNow()));
    // Lowest priority and no swallowing: the buttons see every tap first, and a
    // tap anywhere still reaches the intro's skip.
    setTouchMode(ONE_BY_ONE);
    setTouchPriority(9999);
    setSwallowsTouches(false);
    setTouchEnabled(true);
}

void StartLayer::initMenu() {
    std::vector<MenuItem*> items;
    Sprite* start = Sprite::createWithSpriteFrameName("Start.png");
    if (start) {
        // The same sprite serves as both the normal and the pressed picture.
        DynamicMenuItem* item = DynamicMenuItem::create(start, start, this, menu_selector(StartLayer::menuStartCallback));
        item->setPosition(402.f, 521.f);
        items.push_back(item);
    } else {
        log("StartLayer: Start.png missing");
    }
    if (MenuItemToggle* voice = makeSwitch(this, menu_selector(StartLayer::menuVoiceCallback), "Voice.png", "Voiced.png", g_bAllowedVoice)) {
        voice->setPosition(147.f, 890.f);
        items.push_back(voice);
    }
    if (MenuItemToggle* music = makeSwitch(this, menu_selector(StartLayer::menuMusicCallback), "Music.png", "Musiced.png", g_bAllowedMusic)) {
        music->setPosition(70.f, 890.f);
        items.push_back(music);
    }
    if (MenuItem* shop = createStoreButton(this, menu_selector(StartLayer::menuShopCallback))) {
        shop->setPosition(402.f, 436.f);  // under Start
        items.push_back(shop);
    }
    // Missing buttons were skipped above, so the menu may hold fewer than four items. MyMenu fires
    // only when the finger lifts within 9 whole points sideways of where it went down.
    m_pMainMenu = MyMenu::create(items);
    m_pMainMenu->setPosition(0.f, 0.f);
    addChild(m_pMainMenu, 2);
}

void StartLayer::menuStartCallback(Ref*) {
    // Ignores a second tap during the 1 s fade, and a tap on Start after the shop was chosen, so
    // only one scene change is begun.
    if (!g_bAllowedExit) return;
    g_bAllowedExit = false;
    Director::getInstance()->replaceScene(TransitionFade::create(1.f, RoomLayer::scene()));
}

void StartLayer::menuShopCallback(Ref*) {
    if (!g_bAllowedExit) return;
    g_bAllowedExit = false;
    Director::getInstance()->replaceScene(TransitionFade::create(1.f, StoreLayer::scene(STORE_FROM_TITLE)));
}

void StartLayer::menuMusicCallback(Ref*) {
    AudioEngine* audio = AudioEngine::getInstance();
    if (g_bAllowedMusic) {
        g_bAllowedMusic = false;
        // Paused rather than stopped, so that switching back on can resume the same music.
        audio->pauseBackgroundMusic();
    } else {
        g_bAllowedMusic = true;
        audio->resumeBackgroundMusic();
    }
}

void StartLayer::menuVoiceCallback(Ref*) {
    if (g_bAllowedVoice) {
        g_bAllowedVoice = false;
        // Cuts off the effects already playing; switching on again only sets the flag, as there is
        // nothing to resume.
        AudioEngine::getInstance()->stopAllEffects();
    } else {
        g_bAllowedVoice = true;
    }
}

void StartLayer::keyMenuClicked() { log("clicked menu button\n"); }

void StartLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Reopens Start and the shop, whose call-backs do nothing until the screen has fully entered
    // if the flag was cleared before.
    g_bAllowedExit = true;
}
