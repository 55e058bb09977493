// Gameplay scene: the prop bar below the board (its buttons, count badges and
// slide button), what a press does, and the title banner of a prop taken into use.
#include "BubbleSprite.h"
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "GameLayer.h"
#include "GameLayerShared.h"
#include "MyMenu.h"
#include "PropRules.h"
#include "UserData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LabelAtlas.h"
#include "engine/LabelTTF.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {

const int kTagBanner = 21;

struct PropButton {
    const char* frame;
    int tag;
    float x;
};
// Positions are in the strip; the window shows x 0-400 of it.
const PropButton kButtons[] = {
    {"prop_through.png", 14, 50},      {"prop_bomb.png", 13, 150},     {"prop_chain.png", 16, 250},
    {"prop_cross.png", 15, 350},       {"prop_timestands.png", 18, 450}, {"prop_recovery.png", 19, 550},
    {"prop_cleanup.png", 20, 650},
};
const float kBadgeX[4] = {30, 130, 230, 330};

// Banner titles by prop value - 1.
const char* const kTitleFrames[] = {
    "props_title_effect_time.png",    "props_title_effect_recovery.png", "props_title_effect_cleanup.png",
    "props_title_effect_through.png", "props_title_effect_bomb.png",     "props_title_effect_chain.png",
    "props_title_effect_cross.png",   "props_title_effect_giant.png",    "props_title_effect_sightline.png",
    "props_title_effect_doublescore.png",
};

// The counter a shot prop is bought from; nullptr for every other kind.
int32_t* shotPropCounter(int prop) {
    return isShotProp(prop) ? propCounter(prop) : nullptr;
}

PROP_TYPE shotPropOfTag(int tag) {
    switch (tag) {
        case 14: return PROP_THROUGH;
        case 13: return PROP_BOMB;
        case 16: return PROP_CHAIN;
        case 15: return PROP_CROSS;
        default: return PROP_NONE;
    }
}

// The effect sheets the props draw from: the logo scene loads them on a normal
// start, a scene opened directly (tests, the headless host) loads them here.
void loadPropSheets() {
    for (const char* sheet : {"effect/Props_Effect.plist", "effect/light.plist", "effect/lighting.plist"})
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

}  // namespace

// ---- the bar -------------------------------------------------------------------

void GameLayer::buildPropBar() {
    if (m_pPropScrollView) return;
    loadPropSheets();
    Layer* strip = Layer::create();
    strip->setContentSize(Size(800, 70));
    strip->setPosition(0, 0);
    m_pPropBar = strip;

    std::vector<MenuItem*> items;
    for (const PropButton& b : kButtons) {
        DynamicMenuItem* item = DynamicMenuItem::create(frameSprite(b.frame), frameSprite(b.frame), this,
                                                        menu_selector(GameLayer::propBtnCallBack));
        if (!item) continue;
        item->setTag(b.tag);
        item->setPosition(b.x, 40);
        items.push_back(item);
    }
    m_pPropMenu = MyMenu::create(items);
    m_pPropMenu->setPosition(0, 0);
    m_pPropMenu->setEnabled(false);
    strip->addChild(m_pPropMenu);

    for (int i = 0; i < 4; ++i) {
        Sprite* badge = frameSprite("prop_subscript.png");
        badge->setPosition(kBadgeX[i], 20);
        strip->addChild(badge, 1);
        LabelAtlas* count = LabelAtlas::create("0", "fonts/digital_step.png", 14, 15, '0');
        count->setAnchorPoint(Vec2(0.5f, 0.5f));
        count->setPosition(kBadgeX[i], 20);
        strip->addChild(count, 2);
        count->retain();  // released by the destructor with the list
        m_arrPropCountLabel.push_back(count);
    }

    m_pPropScrollView = ScrollView::create(Size(400, 70), strip);
    m_pPropScrollView->setDirection(ScrollViewDirection::HORIZONTAL);
    m_pPropScrollView->setBounceable(false);
    m_pPropScrollView->setTouchEnabled(false);  // the strip is not dragged; the slide button moves it
    m_pPropScrollView->setPosition(70, 0);
    m_pPropScrollView->setDelegate(this);
    m_pPropScrollView->setContentOffset(Vec2(0, 0));
    addChild(m_pPropScrollView);

    // Right of the window: slides the strip between the shot props and the level props.
    LabelTTF* arrow = LabelTTF::create(">>", "Arial", 26);
    LabelTTF* arrowDown = LabelTTF::create(">>", "Arial", 26);
    DynamicMenuItem* slide = DynamicMenuItem::create(arrow, arrowDown, this,
                                                     menu_selector(GameLayer::propBarSlideCallBack));
    slide->setPosition(505, 35);
    m_pPropSlideMenu = MyMenu::create(std::vector<MenuItem*>{slide});
    m_pPropSlideMenu->setPosition(0, 0);
    m_pPropSlideMenu->setEnabled(false);
    addChild(m_pPropSlideMenu, 2);
    updatePropsCount();
}

void GameLayer::propBarSlideCallBack(Ref* sender) {
    if (!m_pPropScrollView || !m_bGameRunning) return;
    m_bPropBarSlid = !m_bPropBarSlid;
    m_pPropScrollView->setContentOffsetInDuration(Vec2(m_bPropBarSlid ? -300.f : 0.f, 0), 0.2f);
    MenuItemSprite* item = dynamic_cast<MenuItemSprite*>(sender);
    const char* text = m_bPropBarSlid ? "<<" : ">>";
    if (item)
        for (Node* picture : {item->getNormalImage(), item->getSelectedImage()})
            if (LabelTTF* label = dynamic_cast<LabelTTF*>(picture)) label->setString(text);
}

void GameLayer::updatePropsCount() {
    // The bar takes presses exactly while play runs: off during the start
    // signs, the pause and once the level is decided.
    bool live = m_bGameRunning && !m_bIsVictory && !m_bIsFailure;
    if (m_pPropMenu && m_pPropMenu->isEnabled() != live) m_pPropMenu->setEnabled(live);
    if (m_pPropSlideMenu && m_pPropSlideMenu->isEnabled() != live) m_pPropSlideMenu->setEnabled(live);
    const int32_t counts[4] = {g_iProp_Through, g_iProp_Bomb, g_iProp_Chain, g_iProp_Cross};
    for (size_t i = 0; i < m_arrPropCountLabel.size() && i < 4; ++i) {
        std::string text = std::to_string(counts[i] < 0 ? 0 : counts[i]);
        if (m_arrPropCountLabel[i]->getString() != text) m_arrPropCountLabel[i]->setString(text);
    }
}

// ---- a press ---------------------------------------------------------------------

void GameLayer::propBtnCallBack(Ref* sender) {
    Node* button = dynamic_cast<Node*>(sender);
    if (!button || !m_bCanShoot || m_bIsVictory || m_bIsFailure) return;
    // Buttons outside the window are clipped away but still under the finger.
    if (!propPressInWindow(m_ptTouchEnd.x, m_ptTouchEnd.y)) return;
    UserDataSaveOnChange saveSpentProp;  // a prop taken from its counter reaches the database at once
    playSound("music/effect/UI_01.ogg");
    button->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.0f), nullptr));

    int tag = button->getTag();
    if (tag == 18) {
        if (g_iProp_TimeStands > 0) useTimeStands();
        return;
    }
    if (tag == 19) {
        if (g_iProp_RecoveryForce > 0) useRecoveryForce();
        return;
    }
    if (tag == 20) {
        if (g_iProp_CleanUp > 0) useCleanUp();
        return;
    }
    PROP_TYPE prop = shotPropOfTag(tag);
    int32_t* counter = shotPropCounter(prop);
    if (!counter || *counter < 1) return;
    // Without a bubble in the launcher there is nothing to load: the prop stays
    // in its counter instead of being taken and lost.
    if (!m_pReadySprite) return;
    --*counter;
    playPropTitleAction(prop);
    if (int32_t* back = shotPropCounter(propRefundOnReplace(m_pReadySprite->m_iPropType, m_bReadyPropPaid))) ++*back;
    m_pReadySprite->setPropType(prop);
    m_bReadyPropPaid = true;
}

// ---- title banner -------------------------------------------------------------------

void GameLayer::playPropTitleAction(PROP_TYPE prop) {
    if (prop < PROP_TIMESTANDS || prop > PROP_DOUBLESCORE) return;
    if (prop != PROP_CLEANUP) playSound("music/effect/Props.ogg");
    loadPropSheets();
    Sprite* banner = frameSprite("props_title_effect_bluebc.png");
    banner->setPosition(270, 480);
    banner->setScaleY(0.f);
    addChild(banner, 4, kTagBanner);
    banner->runAction(Sequence::create(
        ScaleTo::create(0.15f, 1.f, 1.f), DelayTime::create(0.5f), ScaleTo::create(0.15f, 1.f, 0.f),
        CallFunc::create(this, callfunc_selector(GameLayer::playPropTitleActionCallBack)), nullptr));

    for (float x : {810.f, 1080.f}) {
        Sprite* light = frameSprite("prop_title_effect_light.png");
        light->setPosition(x, 63);
        banner->addChild(light);
        light->runAction(Sequence::create(DelayTime::create(0.15f), MoveBy::create(0.6f, Vec2(-1080, 0)), nullptr));
    }
    Sprite* title = frameSprite(kTitleFrames[prop - 1]);
    title->setPosition(665, 63);
    banner->addChild(title);
    title->runAction(Sequence::create(DelayTime::create(0.15f), MoveBy::create(0.2f, Vec2(-395, 0)),
                                      ScaleBy::create(0.07f, 1.2f), DelayTime::create(0.1f),
                                      ScaleBy::create(0.07f, 1.f / 1.2f), MoveBy::create(0.2f, Vec2(-395, 0)),
                                      nullptr));
}

void GameLayer::playPropTitleActionCallBack() { removeChildByTag(kTagBanner, true); }
