// The menu layer: hit-testing its items and driving their selected/unselected/
// activate calls from one tracked touch.
#include "Menu.h"
#include <cstdarg>
#include "Director.h"
#include "Log.h"

namespace engine {

namespace {
constexpr float kDefaultPadding = 5.f;
}

Menu::Menu() {
    m_obAnchorPoint = Vec2(0.f, 0.f);
    m_bIgnoreAnchorPointForPosition = true;
}

// An empty list still gives a valid menu; items can be added later as children.
Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    // The list must end with a null MenuItem pointer; a bare 0 would be passed as an int. A null
    // first item gives an empty menu.
    for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items.push_back(i);
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // The fields are set directly, as registration only happens in onEnter.
    m_bTouchEnabled = true;
    m_eTouchMode = ONE_BY_ONE;
    m_iTouchPriority = kMenuHandlerPriority;
    m_bSwallowsTouches = true;
    m_bEnabled = true;
    Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    // With a 960 x 640 window the menu sits at (480, 320), so an item at (0, 0) appears in the
    // middle of the window.
    setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    for (MenuItem* item : items)
        if (item) addChild(item, 0);
    m_pSelectedItem = nullptr;
    m_eState = kMenuStateWaiting;
    return true;
}

void Menu::registerWithTouchDispatcher() {
    // A fresh registration knows no claimed touch, so neither may the menu.
    dropTrackedTouch();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kMenuHandlerPriority,
                                                                       true);
}

void Menu::setTouchEnabled(bool enabled) {
    // Switching on may register again, and that path drops the tracked touch itself; only
    // switching off needs the extra call below.
    Layer::setTouchEnabled(enabled);
    if (!enabled) dropTrackedTouch();
}

void Menu::dropTrackedTouch() {
    if (m_eState != kMenuStateTrackingTouch) return;
    // State and pointer are reset before unselected() runs, so code reached from there already
    // finds the menu waiting.
    m_eState = kMenuStateWaiting;
    MenuItem* item = m_pSelectedItem;
    m_pSelectedItem = nullptr;
    if (item) item->unselected();
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == m_pSelectedItem) {
        // Cleared before the base call, which may free the child. The finger may still be down,
        // but its further moves are ignored.
        m_pSelectedItem = nullptr;
        m_eState = kMenuStateWaiting;
    }
    Layer::removeChild(child, cleanup);
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    Vec2 location = touch->getLocation();
    // Backwards through the children, so among overlapping items the later one wins. Children that
    // are no MenuItem are passed over.
    for (auto it = m_vChildren.rbegin(); it != m_vChildren.rend(); ++it) {
        MenuItem* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        Rect r = item->rect();
        // The touch is now in the item's own space, where its corner is (0, 0), while rect() is in
        // the menu's space. A 100 x 40 centred item at (0, 0) has rect origin (-50, -20); without
        // the reset its upper right part would miss touches.
        r.origin = Vec2();
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::ccTouchBegan(Touch* touch, Event* event) {
    // A second finger is refused while one is being tracked.
    if (m_eState != kMenuStateWaiting || !m_bVisible || !m_bEnabled) return false;
    // An ancestor can be hidden while the menu's own flag still says visible, so the whole chain
    // is checked.
    for (Node* c = m_pParent; c; c = c->getParent())
        if (!c->isVisible()) return false;
    m_pSelectedItem = itemForTouch(touch);
    if (!m_pSelectedItem) return false;
    m_eState = kMenuStateTrackingTouch;
    m_pSelectedItem->selected();
    return true;
}

void Menu::ccTouchMoved(Touch* touch, Event* event) {
    if (m_eState != kMenuStateTrackingTouch) return;
    // May be null when the finger slides off. Tracking goes on, so sliding back selects again, and
    // lifting outside activates nothing.
    MenuItem* item = itemForTouch(touch);
    if (item == m_pSelectedItem) return;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
    m_pSelectedItem = item;
    if (m_pSelectedItem) m_pSelectedItem->selected();
}

void Menu::ccTouchEnded(Touch* touch, Event* event) {
    if (m_eState != kMenuStateTrackingTouch) {
        log("Menu::ccTouchEnded: menu is not tracking a touch");
        return;
    }
    // Waiting again before the callback, so if that takes the menu off the stage, onExit finds no
    // touch to drop. After activate() no member of the menu is used, as the menu may be gone.
    m_eState = kMenuStateWaiting;
    MenuItem* item = m_pSelectedItem;
    if (!item) return;
    item->retain();  // activation may remove the item or the whole menu
    item->unselected();
    item->activate();
    item->release();
}

void Menu::ccTouchCancelled(Touch* touch, Event* event) {
    if (m_eState != kMenuStateTrackingTouch) return;
    m_eState = kMenuStateWaiting;
    if (m_pSelectedItem) m_pSelectedItem->unselected();
}

void Menu::onExit() {
    dropTrackedTouch();
    Layer::onExit();
}

void Menu::alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at minus one padding gives one gap fewer than there are children.
    float height = -padding;
    for (Node* c : m_vChildren) height += c->getContentSize().height * c->getScaleY() + padding;
    // Two children 40 high with padding 5 total 85: the centres land at 22.5 and -22.5. The first
    // child gets the highest y, and positions assume centred anchors.
    float y = height / 2.f;
    for (Node* c : m_vChildren) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0.f, y - h / 2.f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same scheme from left to right: widths 100 and 60 with padding 5 total 165, so the centres
    // land at -32.5 and 52.5.
    float width = -padding;
    for (Node* c : m_vChildren) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2.f;
    for (Node* c : m_vChildren) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2.f, 0.f));
        x += w + padding;
    }
}

}  // namespace engine
