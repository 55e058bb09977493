// The renderer every node draws with. Until a host installs one, a null
// renderer stands in so that nodes can be drawn (and counted) without GL.
#include "Renderer.h"
#include <algorithm>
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

bool Renderer::forEachBand(int width, int height, const RowFill& fill,
                           const std::function<void(const uint8_t* rows, int y, int count)>& take) {
    if (width <= 0 || height <= 0 || !fill) return false;
    const size_t rowBytes = (size_t)width * 4;
    const int bandRows = std::max(1, (int)((256 * 1024) / rowBytes));
    std::vector<uint8_t> band(rowBytes * (size_t)std::min(bandRows, height));
    for (int y = 0; y < height; y += bandRows) {
        const int rows = std::min(bandRows, height - y);
        if (!fill(band.data(), y, rows)) return false;
        take(band.data(), y, rows);
    }
    return true;
}

}  // namespace engine
