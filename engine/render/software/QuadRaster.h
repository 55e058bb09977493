// One quad drawn with the CPU into a picture of ARGB words, as the GL renderer
// would draw it: pixels whose centres lie inside either of its two triangles,
// the texture sampled through the quad's affine map (pixman, smooth or nearest,
// clamped at the edges), times the vertex colour, blended by the GL blend
// factors. Opaque rectangles go straight through pixman as copies.
#pragma once
#include <pixman.h>
#include <cstdint>
#include <vector>
#include "../FrameDamage.h"
#include "../Renderer.h"
#include "PairCache.h"
#include "SampleCache.h"

namespace engine {

// A texture's texels as the software renderer holds them: ARGB words (alpha in
// the top byte) of the uploaded RGBA bytes, not premultiplied, as GL samples them.
struct SoftTexture {
    std::vector<uint32_t> texels;
    pixman_image_t* image = nullptr;       // a8r8g8b8
    pixman_image_t* colourView = nullptr;  // the same texels as x8r8g8b8: alpha taken as 1
    int width = 0, height = 0;
    bool smooth = true;
    uint64_t generation = 0;  // unique per upload in this process
};

// Rows top first, ARGB words, `stride` words apart; the pixman image wraps the
// same memory.
struct Canvas {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    pixman_image_t* image = nullptr;
};

// Why a quad was not drawn; each cause is logged once per renderer.
enum QuadSkip : unsigned {
    kQuadDrawn = 0,
    kQuadNotFinite = 1,  // NaN or infinite positions or texture coordinates
};

class QuadRaster {
public:
    struct Pt;
    QuadRaster();
    ~QuadRaster();
    QuadRaster(const QuadRaster&) = delete;
    QuadRaster& operator=(const QuadRaster&) = delete;

    // Design units to canvas pixels (the exact-fit scale of the frame).
    void setScale(float sx, float sy) { m_fScaleX = sx, m_fScaleY = sy; }
    // Before each frame's drawing: what was asked for in earlier frames counts.
    void nextFrame() { m_tLargeCache.nextFrame(); }
    // Draws the quad into the canvas, only inside `limit` (canvas pixels, rows top
    // first, half open). `opaqueSource` says the sampled texels are all opaque.
    // Adds the pixels written to `filled`.
    QuadSkip draw(Canvas& canvas, const Quad& q, const SoftTexture* tex, bool opaqueSource,
                  const BlendFunc& blend, const PixelRect& limit, unsigned long long& filled);

    // Two quads of one texture, `over` drawn right after `under`, drawn as one
    // composed picture inside `limit`; false (nothing drawn) when they are not
    // both upright white quads blended straight, small enough to keep.
    bool drawPair(Canvas& canvas, const Quad& under, const Quad& over, const SoftTexture& tex,
                  const BlendFunc& blend, const PixelRect& limit, unsigned long long& filled);
    // True when drawing the quad writes every pixel of `limit` (canvas pixels)
    // with no regard to what was there: an opaque upright picture or colour
    // that covers it all.
    bool overwritesAll(const Canvas& canvas, const Quad& q, const SoftTexture* tex, bool opaqueSource,
                       const BlendFunc& blend, const PixelRect& limit) const;

private:
    struct Poly;
    struct Span {
        int y, x0, x1;
    };
    static bool polyOf(const Pt* pt, bool parallelogram, bool uniform, int part, const Canvas& canvas, Poly& p);
    PixelRect spansOf(const Poly& p, const PixelRect& limit, bool upright);
    void rectRows(const PixelRect& box);
    bool setSampling(const Poly& p, const SoftTexture& tex, int& ox, int& oy);
    void sampleToScratch(const Poly& p, const SoftTexture& tex, const PixelRect& box, bool withColour);
    void copyOpaque(Canvas& canvas, const Poly& p, const SoftTexture& tex, const PixelRect& box);
    void composite(Canvas& canvas, const Poly& p, const SoftTexture* tex, int kind, const PixelRect& box,
                   bool clipToSpans);
    void compositeClipped(Canvas& canvas, int op, pixman_image_t* src, pixman_image_t* mask, int sx, int sy,
                          const PixelRect& box, bool clipToSpans);
    void ensureScratch(int w, int h);
    void overPlain(Canvas& canvas, pixman_image_t* src, int sx, int sy, const PixelRect& box);
    void sampleInto(const Poly& p, const SoftTexture& tex, const PixelRect& box, bool withColour, int ox, int oy,
                    pixman_image_t* dst);
    void sampleByHand(const Poly& p, const SoftTexture& tex, const PixelRect& box);
    void blendSpans(Canvas& canvas, const Poly& p, bool textured, const BlendFunc& blend, const PixelRect& box);
    const SampleCache::Picture* cachedPart(const Poly& p, const SoftTexture& tex, bool white, bool through, int ox,
                                           int oy);
    SampleCache::Key partKey(const Poly& p, const SoftTexture& tex, bool white, bool through, int ox, int oy) const;
    pixman_image_t* wholeSample(const Poly& p, const SoftTexture& tex, int ox, int oy);

    // An opaque upright picture scaled onto the window (a backdrop) sampled
    // whole once: each frame then copies the changed rectangles of it instead of
    // sampling them again. Kept by the same things as a SampleCache entry.
    struct WholeSample {
        SampleCache::Key key;
        std::vector<uint32_t> pixels;
        pixman_image_t* image = nullptr;
        uint64_t used = 0;
    };
    static const size_t kWholeSlots = 2;
    static const int kWholeMinSide = 128;  // smaller opaque parts are copied box by box
    WholeSample m_aWhole[kWholeSlots];
    uint64_t m_uWholeTick = 0;

    float m_fScaleX = 1.f, m_fScaleY = 1.f;
    pixman_transform m_tMap;     // the last map setSampling set
    bool m_bTranslation = false;  // ... was a copy by whole texels
    SampleCache m_tCache{64, 64L * SampleCache::kSmallSide * SampleCache::kSmallSide, false};
    SampleCache m_tLargeCache{8, 1L << 20, true};  // 4 MiB
    PairCache m_tPairs;
    std::vector<Span> m_vSpans;
    std::vector<uint32_t> m_vScratch;
    std::vector<pixman_box32_t> m_vBoxes;
    pixman_image_t* m_pScratch = nullptr;        // a8r8g8b8
    pixman_image_t* m_pScratchColour = nullptr;  // the same texels, alpha taken as 1
    int m_iScratchW = 0, m_iScratchH = 0;
};

}  // namespace engine
