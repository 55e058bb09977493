// What a frame draws, recorded before any GL call, and which window pixels can
// differ from the frame before. Two frames that draw the same quads with the
// same texture contents, blend functions and clips in the same order give the
// same pixels; only pixels under a quad that one frame drew and the other did
// not (or drew out of order) have to be drawn again. Knows nothing of GL.
#pragma once
#include <cstdint>
#include <vector>
#include "Renderer.h"

namespace engine {

// Window pixels, origin bottom left, half open: [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
PixelRect intersectRects(const PixelRect& a, const PixelRect& b);
PixelRect uniteRects(const PixelRect& a, const PixelRect& b);

struct FrameItem {
    Texture2D* texture;          // not retained: compared by identity and content serial
    unsigned int textureSerial;  // which upload of the texture's pixels was drawn
    bool smooth;
    BlendFunc blend;
    bool clipped;
    PixelRect clip;    // the scissor, when clipped
    PixelRect bounds;  // every pixel the quad can touch, clip and window applied
    uint64_t hash;     // of all of the above and the quad
    Quad quad;
    bool sameState(const FrameItem& o) const {
        return texture == o.texture && textureSerial == o.textureSerial && smooth == o.smooth &&
               blend == o.blend && clipped == o.clipped && (!clipped || clip == o.clip);
    }
    bool operator==(const FrameItem& o) const;
};

// One frame's quads in drawing order, with the target they were drawn for.
class FrameRecord {
public:
    void begin(int viewportWidth, int viewportHeight, const Size& designSize, const Color4F& clearColor);
    void add(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend, const PixelRect* clip);
    // Design rectangle to window pixels through the exact-fit scale.
    PixelRect toPixels(const Rect& designRect) const;
    const std::vector<FrameItem>& items() const { return m_vItems; }
    // Each item's hash, side by side: the match looks far ahead through these.
    const std::vector<uint64_t>& hashes() const { return m_vHashes; }
    PixelRect window() const { return PixelRect{0, 0, m_iWidth, m_iHeight}; }
    // Same size, scale and clear colour: only then can one frame be drawn over the other.
    bool sameTarget(const FrameRecord& o) const;
    // Quads of this frame left out for a NaN or infinite coordinate.
    unsigned int nonFiniteQuads() const { return m_uNonFinite; }
    void clear() {
        m_vItems.clear();
        m_vHashes.clear();
        m_iWidth = m_iHeight = 0;
    }
    void swap(FrameRecord& o) { std::swap(*this, o); }

private:
    std::vector<FrameItem> m_vItems;
    std::vector<uint64_t> m_vHashes;
    // The state hash of the last add, kept for the next one with the same
    // texture, blend and clip (a board's sprites come one draw each).
    FrameItem m_tLastState{};
    uint64_t m_uLastStateHash = 0;
    bool m_bLastState = false;
    int m_iWidth = 0, m_iHeight = 0;
    float m_fScaleX = 1.f, m_fScaleY = 1.f;
    Color4F m_tClear;
    unsigned int m_uNonFinite = 0;
};

// At most this many rectangles come back; more are merged.
const size_t kMaxDamageRects = 6;

// The rectangles to draw again so that `now` drawn over `before` equals `now`
// drawn afresh: empty when nothing changed, the whole window when the targets
// differ or most of it changed. The rectangles may overlap.
std::vector<PixelRect> computeDamage(const FrameRecord& before, const FrameRecord& now);

}  // namespace engine
