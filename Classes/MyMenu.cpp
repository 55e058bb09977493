// The tap-only menu: the menu's own hit test and tracking, with firing limited
// to touches that ended at most 9 points sideways from where they began.
#include "MyMenu.h"
#include "DynamicMenuItem.h"
#include "engine/Director.h"
#include "engine/Log.h"

using namespace engine;

MyMenu* MyMenu::create(const std::vector<MenuItem*>& items) {
    MyMenu* menu = new MyMenu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool MyMenu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Menu::initWithArray(items)) return false;
    m_iTouchPriority = kTouchPriority;
    m_bSwallowsTouches = false;
    return true;
}

void MyMenu::registerWithTouchDispatcher() {
    dropTrackedTouch();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

bool MyMenu::ccTouchBegan(Touch* touch, Event* event) {
    m_ptTouchBegan = touch->getLocation();
    return Menu::ccTouchBegan(touch, event);
}

void MyMenu::ccTouchEnded(Touch* touch, Event*) { finishTouch(touch, true, "ccTouchEnded"); }

void MyMenu::ccTouchCancelled(Touch* touch, Event*) { finishTouch(touch, false, "ccTouchCancelled"); }

void MyMenu::finishTouch(Touch* touch, bool fire, const char* handler) {
    m_ptTouchEnded = touch->getLocation();
    if (m_eState != kMenuStateTrackingTouch) {
        log("Assertion failed: [Classes/MyMenu] %s: invalid state", handler);
        m_pSelectedItem = nullptr;  // whatever it holds is from an older touch
    }
    m_eState = kMenuStateWaiting;
    MenuItem* item = m_pSelectedItem;
    m_pSelectedItem = nullptr;
    if (!item) return;
    int dx = static_cast<int>(m_ptTouchEnded.x - m_ptTouchBegan.x);
    item->retain();  // the call-back may remove the item or the whole menu
    if (dx >= -kTapSlop && dx <= kTapSlop) {
        item->unselected();
        if (fire) item->activate();
    } else if (DynamicMenuItem* dynamic = dynamic_cast<DynamicMenuItem*>(item)) {
        // A drag over the strip: no click, no call-back, but the button must not
        // stay pressed.
        dynamic->unselectedWithoutSound();
    } else {
        item->unselected();
    }
    item->release();
}
