// The renderer every node draws with. Until a host installs one, a null
// renderer stands in so that nodes can be drawn (and counted) without GL.
#include "Renderer.h"
#include "NullRenderer.h"

namespace engine {

namespace {
Renderer* g_pRenderer = nullptr;
NullRenderer& fallbackRenderer() {
    static NullRenderer s_renderer;
    return s_renderer;
}
}  // namespace

Renderer* Renderer::getInstance() { return g_pRenderer ? g_pRenderer : &fallbackRenderer(); }

void Renderer::setInstance(Renderer* renderer) { g_pRenderer = renderer; }

}  // namespace engine
