// The tap-only menu. For now it behaves as a plain menu.
#include "MyMenu.h"

MyMenu* MyMenu::create(const std::vector<engine::MenuItem*>& items) {
    MyMenu* menu = new MyMenu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}
