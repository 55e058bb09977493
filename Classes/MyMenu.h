// A menu that fires a button only when the finger is lifted close to where it
// went down, so buttons in a scrolling strip can be dragged over.
#pragma once
#include <vector>
#include "engine/Menu.h"

class MyMenu : public engine::Menu {
public:
    static MyMenu* create(const std::vector<engine::MenuItem*>& items);
};
