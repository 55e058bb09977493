// A layer of menu items: a targeted touch handler (priority -128, swallowing)
// that selects the item under the finger, follows it while it moves and
// activates it when the finger is lifted on it.
#pragma once
#include <vector>
#include "Layer.h"
#include "MenuItem.h"

namespace engine {

enum MenuState { kMenuStateWaiting, kMenuStateTrackingTouch };
constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer {
public:
    Menu();
    static Menu* create();
    // nullptr-terminated list of items.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    // Ignores the anchor, covers the window and starts at its centre (items
    // are placed relative to the menu's position).
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(Touch* touch, Event* event) override;
    void ccTouchMoved(Touch* touch, Event* event) override;
    void ccTouchEnded(Touch* touch, Event* event) override;
    void ccTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;  // a tracked item is released without activation
    // Switching touches off also releases a tracked item: the lift of that finger
    // never arrives, and the menu would otherwise wait for it for ever.
    void setTouchEnabled(bool enabled) override;

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);

    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isEnabled() const { return m_bEnabled; }
    MenuState getState() const { return m_eState; }
    MenuItem* getSelectedItem() const { return m_pSelectedItem; }

    void removeChild(Node* child, bool cleanup = true) override;

protected:
    // The enabled, visible item whose rect contains the touch, topmost first.
    virtual MenuItem* itemForTouch(Touch* touch);
    // Back to waiting; the tracked item (if any) is released without activation.
    void dropTrackedTouch();

    bool m_bEnabled = true;
    MenuState m_eState = kMenuStateWaiting;
    MenuItem* m_pSelectedItem = nullptr;
};

}  // namespace engine
