// A menu that fires a button only when the finger is lifted close to where it
// went down, so buttons in a scrolling strip can be dragged over.
#pragma once
#include <vector>
#include "engine/Menu.h"

class MyMenu : public engine::Menu {
public:
    static MyMenu* create(const std::vector<engine::MenuItem*>& items);
    bool initWithArray(const std::vector<engine::MenuItem*>& items) override;

    // Priority 4 and no swallowing: the strip that holds the menu sees the same
    // touch and scrolls with it.
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void ccTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    const engine::Vec2& getTouchBegan() const { return m_ptTouchBegan; }
    const engine::Vec2& getTouchEnded() const { return m_ptTouchEnded; }

    static constexpr int kTouchPriority = 4;
    // The largest sideways travel, in whole points, that still counts as a tap.
    static constexpr int kTapSlop = 9;

protected:
    MyMenu() = default;
    // Ends the tracked touch: within the slop the item is released (and fired
    // when `fire`); beyond it released without a click and not fired.
    void finishTouch(engine::Touch* touch, bool fire, const char* handler);

    engine::Vec2 m_ptTouchBegan;
    engine::Vec2 m_ptTouchEnded;
};
