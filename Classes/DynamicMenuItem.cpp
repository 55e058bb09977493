// The bouncing button. For now it behaves as a plain picture button.
#include "DynamicMenuItem.h"

DynamicMenuItem* DynamicMenuItem::create(engine::Node* normal, engine::Node* selected, engine::Ref* target,
                                         engine::SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

DynamicMenuItem* DynamicMenuItem::create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                         engine::Ref* target, engine::SEL_MenuHandler selector) {
    DynamicMenuItem* item = new DynamicMenuItem();
    if (item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
