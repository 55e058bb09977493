// Level selection: the 5 x 5 grid of the current story's levels, its star total,
// the back button to story selection and the sky behind them.
#include "LevelLayer.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "MyMenu.h"
#include "RoomLayer.h"
#include "SelectionRules.h"
#include "SelectionSheets.h"
#include "SkyBackground.h"
#include "StartLayer.h"
#include "StoreLayer.h"
#include "XmlManager.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

using namespace engine;

namespace {
// Seconds of fade, shared by the three ways out of this screen.
const float kSceneFade = 1.f;
}

engine::Scene* LevelLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (LevelLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LevelLayer* LevelLayer::create() {
    LevelLayer* layer = new LevelLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Gives back the retain that initMenu took on each button.
LevelLayer::~LevelLayer() {
    for (MenuItem* item : m_pLevelItems) item->release();
}

// The order matters: the sheets come before any sprite made from a frame name, m_pBgLayer before
// the steps that add to it, and initData before initMenu and initStarTotal, which read the star
// data it loads.
bool LevelLayer::init() {
    if (!engine::Layer::init()) return false;
    loadSelectionSheets();
    m_pBgLayer = Layer::create();
    m_pBgLayer->setContentSize(Size(540, 960));
    m_pBgLayer->setPosition(0, 0);
    addChild(m_pBgLayer, 0, kBgLayerTag);

    initData();

    Sprite* back = Sprite::createWithSpriteFrameName("Level_BackGround.png");
    Size win = Director::getInstance()->getWinSize();
    back->setPosition(win.width / 2, win.height / 2);
    m_pBgLayer->addChild(back);

    m_pBgLayer->addChild(SkyBackground::create(kMeteorTag));
    scheduleUpdate();
    initMenu();
    initStarTotal();
    StartLayer::notifyUI(3, "Level");
    return true;
}

void LevelLayer::initData() {
    setKeypadEnabled(true);
    XmlManager* progress = XmlManager::shareXmlManager();
    if (!progress->SetStoryInfo()) log("Load Story Error!");
    // Without the level list every button stays locked and the total reads 0.
    if (!progress->SetLevelInfo()) log("Load Level Error!");
}

void LevelLayer::initMenu() {
    DynamicMenuItem* backItem =
        DynamicMenuItem::create(Sprite::createWithSpriteFrameName("Back.png"), Sprite::createWithSpriteFrameName("Backed.png"),
                                this, menu_selector(LevelLayer::menuBackCallback));
    backItem->setPosition(460, 70);
    m_pBackMenu = Menu::createWithItem(backItem);
    // The shop button is optional: when none is made, the menu holds Back alone.
    if (MenuItem* shop = createStoreButton(this, menu_selector(LevelLayer::menuShopCallback))) {
        shop->setPosition(105, 70);  // across from Back
        m_pBackMenu->addChild(shop);
    }
    m_pBackMenu->setPosition(0, 0);
    m_pBgLayer->addChild(m_pBackMenu, 1);

    const std::vector<int>& stars = XmlManager::shareXmlManager()->m_vLevelStars;
    int open = selection::openLevelCount(static_cast<int>(stars.size()));
    for (int i = 0; i < selection::LEVEL_BUTTONS; ++i) {
        // Stars are read only for open levels, so a locked index beyond the end of the list never
        // touches it.
        MenuItem* item = createLevelButton(i, i < open, i < open ? stars[i] : 0);
        // The layer keeps its own reference because m_pLevelItems holds raw pointers that
        // menuLevelCallback searches later.
        item->retain();
        m_pLevelItems.push_back(item);
    }
    m_pLevelMenu = MyMenu::create(m_pLevelItems);
    m_pLevelMenu->setPosition(0, 0);
    m_pBgLayer->addChild(m_pLevelMenu, 1);
}

// Index counts from 0, while the number drawn is index + 1. A locked button is disabled, which
// shows its third sprite, and returns before any digits or stars are added.
MenuItem* LevelLayer::createLevelButton(int index, bool open, int stars) {
    MenuItemSprite* item = MenuItemSprite::create(
        Sprite::createWithSpriteFrameName("UnLock.png"), Sprite::createWithSpriteFrameName("UnLock.png"),
        Sprite::createWithSpriteFrameName("Lock.png"), this, menu_selector(LevelLayer::menuLevelCallback));
    selection::SelPoint pos = selection::levelButtonPosition(index);
    item->setPosition(pos.x, pos.y);
    if (!open) {
        item->setEnabled(false);
        return item;
    }
    // Index 11 is level 12: its two digits become children tagged 200 and 201.
    std::vector<selection::LevelDigit> digits = selection::levelNumberDigits(index + 1);
    for (size_t k = 0; k < digits.size(); ++k) {
        char frame[16];
        std::snprintf(frame, sizeof frame, "%d.png", digits[k].iDigit);
        Sprite* digit = Sprite::createWithSpriteFrameName(frame);
        digit->setPosition(digits[k].pos.x, digits[k].pos.y);
        item->addChild(digit, 1, kDigitTagBase + static_cast<int>(k));
    }
    // A damaged progress file may hold any number; the button has room for three.
    int shown = selection::clampLevelStars(stars);
    for (int j = 0; j < shown; ++j) {
        Sprite* star = Sprite::createWithSpriteFrameName("Star_Small.png");
        // With the anchor in the corner, levelStarPosition gives each star's lower left corner,
        // not its centre.
        star->setAnchorPoint(Vec2(0, 0));
        selection::SelPoint at = selection::levelStarPosition(j);
        star->setPosition(at.x, at.y);
        item->addChild(star, 1, kStarTagBase + j);
    }
    return item;
}

void LevelLayer::initStarTotal() {
    Sprite* badge = Sprite::createWithSpriteFrameName("starcount_back.png");
    badge->setPosition(270, 760);
    // Badge and label hang on the layer itself, at 1 and 2, so they draw above m_pBgLayer at 0 and
    // the number above its badge.
    addChild(badge, 1);
    // A negative total is shown as 0: the atlas starts at the character 0, and a minus sign comes
    // before it.
    std::string total = std::to_string(std::max(0, XmlManager::shareXmlManager()->m_iStoryStars));
    LabelAtlas* label = LabelAtlas::create(total, "fonts/digital_starcount.png", 27, 28, '0');
    if (!label) return;
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(270, 763);
    addChild(label, 2, kStarTotalTag);
    m_pStarTotal = label;
}

// The button's place in m_pLevelItems gives the level, so the list has to stay in level order: the
// seventh button, at offset 6, selects level 7. A sender that is not one of these buttons is
// ignored before anything changes.
void LevelLayer::menuLevelCallback(Ref* sender) {
    if (!g_bAllowedExit) return;
    auto found = std::find(m_pLevelItems.begin(), m_pLevelItems.end(), dynamic_cast<MenuItem*>(sender));
    if (found == m_pLevelItems.end()) return;
    // Set before the gameplay scene is built, because the current level lives in the progress
    // store and is not passed to GameLayer::scene.
    XmlManager::shareXmlManager()->m_iCurLevel = static_cast<int>(found - m_pLevelItems.begin()) + 1;
    // Closes the gate for all three exits, so a second tap during the fade cannot replace the
    // scene again.
    g_bAllowedExit = false;
    AudioEngine::getInstance()->stopBackgroundMusic();
    // A run that opened this screen directly has not loaded the play sheets yet.
    loadGameSheets();
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFade, GameLayer::scene(e_GamePattern_Story)));
}

void LevelLayer::menuShopCallback(Ref*) {
    if (!g_bAllowedExit) return;
    g_bAllowedExit = false;
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFade, StoreLayer::scene(STORE_FROM_LEVELS)));
}

void LevelLayer::menuBackCallback(Ref*) { keyBackClicked(); }

// The Back button and the device's back key both end up here, so they share one gate and one
// destination.
void LevelLayer::keyBackClicked() {
    if (!g_bAllowedExit) return;
    g_bAllowedExit = false;
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFade, RoomLayer::scene()));
}

// Opens the exits only once the fade into this screen has finished; until then the level, shop and
// back handlers return without effect if the flag was cleared on the way in.
void LevelLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    g_bAllowedExit = true;
}
