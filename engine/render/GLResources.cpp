// The registry behind GLResources.h. Resources register on construction, so a
// texture made anywhere (cache, label, particle) is rebuilt after a context loss.
#include "GLResources.h"
#include <algorithm>
#include <vector>
#include "Renderer.h"

namespace engine {

namespace {
std::vector<GLResource*>& registry() {
    static std::vector<GLResource*> s_list;
    return s_list;
}
bool g_bContextAvailable = false;
}  // namespace

GLResource::GLResource() { registry().push_back(this); }

GLResource::~GLResource() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

bool isGLContextAvailable() { return g_bContextAvailable; }
void setGLContextAvailable(bool available) { g_bContextAvailable = available; }

void invalidateAllGLResources() {
    Renderer::getInstance()->onContextLost();
    setGLContextAvailable(false);
    // A copy: a resource may be destroyed by another's callback.
    std::vector<GLResource*> list = registry();
    for (GLResource* r : list) r->onGLContextLost();
}

void reloadAllGLResources() {
    invalidateAllGLResources();
    Renderer::getInstance()->onContextRestored();
    if (!isGLContextAvailable()) return;  // the renderer could not rebuild: stay headless
    std::vector<GLResource*> list = registry();
    for (GLResource* r : list) r->onGLContextRestored();
}

}  // namespace engine
