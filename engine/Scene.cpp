// The scene root node.
#include "Scene.h"
#include "Director.h"

namespace engine {

Scene::Scene() { m_bIgnoreAnchorPointForPosition = true; }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
