// The title screen's exit confirmation: the back key opens it, No closes it and
// Yes saves the user data and ends the application.
#include "StartLayer.h"
#include "DynamicMenuItem.h"
#include "GameGlobals.h"
#include "MyMenu.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
DynamicMenuItem* panelButton(const char* frame, float x, StartLayer* target, SEL_MenuHandler selector) {
    Sprite* picture = Sprite::createWithSpriteFrameName(frame);
    if (!picture) {
        log("StartLayer: %s missing", frame);
        picture = Sprite::create();
    }
    DynamicMenuItem* item = DynamicMenuItem::create(picture, picture, target, selector);
    item->setPosition(x, 0.f);
    return item;
}
}  // namespace

void StartLayer::keyBackClicked() {
    // The reward board is a screen of its own above the title: back does not
    // reach through it to the confirmation.
    if (m_bExitOpen || !g_bAllowedExit || m_bRewardUp) return;
    m_bExitOpen = true;
    m_bMenuTouchBeforeExit = m_pMainMenu && m_pMainMenu->isTouchEnabled();
    if (m_pMainMenu) m_pMainMenu->setTouchEnabled(false);

    // The dimmer is a button without action over the whole screen: it swallows
    // every touch outside the panel.
    Sprite* shade = Sprite::create();
    shade->setTextureRect(Rect(0.f, 0.f, 540.f, 960.f));
    shade->setColor(Color3B::BLACK);
    shade->setOpacity(204);
    MenuItemSprite* dimmerItem = MenuItemSprite::create(shade, nullptr);
    dimmerItem->setPosition(270.f, 480.f);
    Menu* dimmer = Menu::createWithItem(dimmerItem);
    dimmer->setPosition(0.f, 0.f);
    addChild(dimmer, 3, kTagExitDimmer);

    Sprite* panel = Sprite::createWithSpriteFrameName("Exit.png");
    if (!panel) {
        log("StartLayer: Exit.png missing");
        panel = Sprite::create();
    }
    panel->setPosition(270.f, 580.f);
    addChild(panel, 3, kTagExitPanel);
    // Added after the dimmer at the same priority, so its buttons are asked first.
    Menu* buttons = Menu::createWithArray({panelButton("No.png", 80.f, this, menu_selector(StartLayer::menuCloseCallback)),
                                           panelButton("Yes.png", 211.f, this, menu_selector(StartLayer::menuExitCallback))});
    buttons->setPosition(0.f, 0.f);
    panel->addChild(buttons);
}

void StartLayer::menuCloseCallback(Ref*) {
    if (!m_bExitOpen) return;
    m_bExitOpen = false;
    // Removing the panel removes the menu whose button is calling us: keep this
    // layer alive through the call-back, and the panel until the pool drains.
    if (Node* panel = getChildByTag(kTagExitPanel)) {
        panel->retain();
        panel->autorelease();
        panel->removeFromParent();
    }
    removeChildByTag(kTagExitDimmer);
    if (m_pMainMenu) m_pMainMenu->setTouchEnabled(m_bMenuTouchBeforeExit);
}

void StartLayer::menuExitCallback(Ref*) {
    // Without a database nothing is saved and the game goes on.
    if (!saveData(USERDATA_SAVE_EXIT)) {
        log("StartLayer: user data not saved, the application stays");
        return;
    }
    Director::getInstance()->end();
}
