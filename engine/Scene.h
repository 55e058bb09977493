// The root of what the director shows: a node the size of the window whose
// origin sits at its position.
#pragma once
#include "Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene();
    CREATE_FUNC(Scene)
    bool init() override;

protected:
};

}  // namespace engine
