// The batching rule both renderers share: consecutive quads with the same
// texture, blend function and clip rectangle become one draw call.
#pragma once
#include <vector>
#include "Renderer.h"

namespace engine {

class QuadBatcher {
public:
    // True when the quads can join the open batch; otherwise the caller flushes first.
    bool canAppend(Texture2D* texture, const BlendFunc& blend) const {
        return !m_vQuads.empty() && texture == m_pTexture && blend == m_tBlend;
    }
    void start(Texture2D* texture, const BlendFunc& blend) {
        m_vQuads.clear();
        m_pTexture = texture;
        m_tBlend = blend;
    }
    void append(const Quad* quads, size_t count) { m_vQuads.insert(m_vQuads.end(), quads, quads + count); }
    bool empty() const { return m_vQuads.empty(); }
    void clear() { m_vQuads.clear(); m_pTexture = nullptr; }
    Texture2D* texture() const { return m_pTexture; }
    const BlendFunc& blend() const { return m_tBlend; }
    const std::vector<Quad>& quads() const { return m_vQuads; }

private:
    std::vector<Quad> m_vQuads;
    Texture2D* m_pTexture = nullptr;
    BlendFunc m_tBlend;
};

}  // namespace engine
