// The renderer every node draws with. Until a host installs one, a null
// renderer stands in so that nodes can be drawn (and counted) without GL.
#include "Renderer.h"
#include "NullRenderer.h"

namespace engine {

namespace {
Renderer* g_pRenderer = nullptr;
unsigned int g_uNextSerial = 1;
// Never destroyed: textures that outlive static destruction still ask it
// whether their handle is its own.
NullRenderer& fallbackRenderer() {
    static NullRenderer* s_pRenderer = new NullRenderer();
    return *s_pRenderer;
}
}  // namespace

Renderer::Renderer() : m_uSerial(g_uNextSerial++) {}

Renderer::~Renderer() {
    if (g_pRenderer == this) g_pRenderer = nullptr;
}

Renderer* Renderer::getInstance() { return g_pRenderer ? g_pRenderer : &fallbackRenderer(); }

Renderer* Renderer::getInstalled() { return g_pRenderer; }

void Renderer::resetInstance() {
    g_pRenderer = nullptr;
    fallbackRenderer().clearRecords();
}

void Renderer::setInstance(Renderer* renderer) { g_pRenderer = renderer; }

}  // namespace engine
