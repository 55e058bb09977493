// The game's button: a touch bounces its picture and clicks instead of swapping
// to a pressed picture; the call-back fires when the finger is lifted.
#pragma once
#include "engine/MenuItem.h"

class DynamicMenuItem : public engine::MenuItemSprite {
public:
    static DynamicMenuItem* create(engine::Node* normal, engine::Node* selected, engine::Ref* target,
                                   engine::SEL_MenuHandler selector);
    static DynamicMenuItem* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                   engine::Ref* target, engine::SEL_MenuHandler selector);
};
