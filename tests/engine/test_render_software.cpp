// The software renderer's shortcuts against drawing afresh: a changed rectangle
// left uncleared under an opaque backdrop, and the cache that keeps large
// sampled parts only when they come again.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "engine/EngineReset.h"
#include "engine/Texture2D.h"
#include "engine/render/software/OverRows.h"
#include "engine/render/software/SampleCache.h"
#include "engine/render/software/SoftwareRenderer.h"

using namespace engine;

namespace {

Quad rectQuad(float x0, float y0, float x1, float y1) {
    Quad q;
    const V2F_C4B_T2F corner{0, 0, 255, 255, 255, 255, 0, 0};
    q.bl = q.br = q.tl = q.tr = corner;
    q.bl.x = q.tl.x = x0, q.br.x = q.tr.x = x1;
    q.bl.y = q.br.y = y0, q.tl.y = q.tr.y = y1;
    q.bl.u = q.tl.u = 0, q.br.u = q.tr.u = 1;
    q.bl.v = q.br.v = 1, q.tl.v = q.tr.v = 0;
    return q;
}

class SoftwareShortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        resetEngine();
        Renderer::setInstance(&m_tRenderer);
    }
    void TearDown() override {
        for (Texture2D* t : m_vTextures) t->release();
        resetEngine();
    }
    Texture2D* solid(uint8_t r, uint8_t g, uint8_t b) {
        std::vector<uint8_t> rgba(4 * 4 * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = r, rgba[i + 1] = g, rgba[i + 2] = b, rgba[i + 3] = 255;
        auto* t = new Texture2D();
        t->initWithRGBA(rgba.data(), 4, 4);
        m_vTextures.push_back(t);
        return t;
    }
    void frame(const std::vector<std::pair<Texture2D*, Quad>>& quads) {
        m_tRenderer.beginFrame(Size(40, 30), 40, 30, Color4F(0, 0, 1, 1));
        for (const auto& tq : quads) m_tRenderer.drawQuads(tq.first, &tq.second, 1, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        m_tRenderer.endFrame();
    }
    SoftwareRenderer m_tRenderer;
    std::vector<Texture2D*> m_vTextures;
};

// A backdrop that covers the window in one frame and leaves its left column
// (or a part of it) in the next: whatever the backdrop no longer covers must be
// cleared, not keep the last frame's red.
TEST_F(SoftwareShortcuts, AChangedRectangleIsClearedWhereTheBackdropNoLongerCoversIt) {
    struct Case {
        float left;
        bool columnCovered;  // pixel 0's centre (0.5) is inside [left, 40)
    } cases[] = {{0.f, true}, {0.49f, true}, {0.5f, true}, {0.51f, false}, {1.f, false}, {3.f, false}};
    Texture2D* red = solid(255, 0, 0);
    Texture2D* green = solid(0, 255, 0);
    for (const Case& c : cases) {
        m_tRenderer.invalidateFrame();
        frame({{red, rectQuad(0, 0, 40, 30)}});
        frame({{green, rectQuad(c.left, 0, 40, 30)}});
        int w = 0, h = 0, fw = 0, fh = 0;
        std::vector<uint8_t> kept, whole;
        ASSERT_TRUE(m_tRenderer.readPixels(w, h, kept));
        ASSERT_TRUE(m_tRenderer.readFullRedraw(fw, fh, whole));
        EXPECT_EQ(kept, whole) << "left edge " << c.left;
        const uint8_t* p = &kept[(size_t)(15 * w) * 4];  // column 0, a middle row
        if (c.columnCovered) EXPECT_EQ(p[1], 255) << "left edge " << c.left;
        else EXPECT_EQ(p[2], 255) << "left edge " << c.left << ": the clear colour, not the old red";
        EXPECT_EQ(p[0], 0) << "left edge " << c.left;
    }
}

// A shell drawn over an animal in one texture is composed into one picture.
// Against the two drawn one by one (an item between them keeps them apart) it
// may differ by the rounding of one blend, and a changed rectangle cutting
// through the pair gives the pixels of the full redraw.
TEST_F(SoftwareShortcuts, APartOverTheOneBeforeIsComposedWithItAsDrawnOneByOne) {
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &rgba[(size_t)(y * 8 + x) * 4];
            p[0] = (uint8_t)(x * 30), p[1] = (uint8_t)(y * 30), p[2] = 200, p[3] = (uint8_t)(40 + x * 25);
        }
    auto* sheet = new Texture2D();
    sheet->initWithRGBA(rgba.data(), 8, 8);
    m_vTextures.push_back(sheet);
    Texture2D* back = solid(20, 90, 40);
    Texture2D* other = solid(255, 255, 255);
    auto part = [](float x0, float y0, float x1, float y1, float u0, float u1) {
        Quad q = rectQuad(x0, y0, x1, y1);
        q.bl.u = q.tl.u = u0, q.br.u = q.tr.u = u1;
        return q;
    };
    const Quad animal = part(10.3f, 8.6f, 19.3f, 17.6f, 0.f, 0.5f), shell = part(8.3f, 6.6f, 22.3f, 20.6f, 0.25f, 1.f);
    const Quad away = rectQuad(-10, -10, -5, -5);  // off the window: changes no pixel
    auto drawn = [&](bool apart, float moverX) {
        m_tRenderer.invalidateFrame();
        std::vector<std::pair<Texture2D*, Quad>> quads = {{back, rectQuad(0, 0, 40, 30)}, {sheet, animal}};
        if (apart) quads.push_back({other, away});
        quads.push_back({sheet, shell});
        frame(quads);
        quads.push_back({other, rectQuad(moverX, 10, moverX + 2, 12)});  // a rectangle through the pair changes
        frame(quads);
        int w = 0, h = 0;
        std::vector<uint8_t> kept, whole;
        EXPECT_TRUE(m_tRenderer.readPixels(w, h, kept));
        EXPECT_TRUE(m_tRenderer.readFullRedraw(w, h, whole));
        EXPECT_EQ(kept, whole) << (apart ? "one by one" : "composed");
        return kept;
    };
    const std::vector<uint8_t> composed = drawn(false, 14), oneByOne = drawn(true, 14);
    ASSERT_EQ(composed.size(), oneByOne.size());
    int worst = 0;
    for (size_t i = 0; i < composed.size(); ++i) worst = std::max(worst, std::abs(composed[i] - oneByOne[i]));
    EXPECT_LE(worst, 2);
    EXPECT_EQ(drawn(false, 30), drawn(false, 30));
}

// Frames drawn into memory given by the host (a window's pixels, rows wider
// than the picture) hold the same picture as the renderer's own, leave the
// rows' ends alone, and a frame of another size goes back to the renderer's.
TEST_F(SoftwareShortcuts, FramesDrawnIntoAGivenPictureWithWiderRowsMatchTheRenderersOwn) {
    Texture2D* red = solid(255, 0, 0);
    Texture2D* green = solid(0, 255, 0);
    const std::vector<std::pair<Texture2D*, Quad>> quads = {{red, rectQuad(0, 0, 40, 30)},
                                                            {green, rectQuad(5.5f, 3.25f, 17, 22.5f)}};
    frame(quads);
    int w = 0, h = 0;
    std::vector<uint8_t> own, given;
    ASSERT_TRUE(m_tRenderer.readPixels(w, h, own));
    const int stride = 48;
    std::vector<uint32_t> window((size_t)stride * 30, 0x12345678u);
    m_tRenderer.setTarget(window.data(), 40, 30, stride);
    frame(quads);
    EXPECT_TRUE(m_tRenderer.drawsIntoTarget());
    ASSERT_TRUE(m_tRenderer.readPixels(w, h, given));
    EXPECT_EQ(given, own) << "the whole picture is drawn into the new memory";
    for (int y = 0; y < 30; ++y)
        for (int x = 40; x < stride; ++x) ASSERT_EQ(window[(size_t)y * stride + x], 0x12345678u) << x << "," << y;
    EXPECT_EQ(window[(size_t)10 * stride + 10] & 0xffffffu, 0x00ff00u);

    m_tRenderer.beginFrame(Size(40, 30), 20, 15, Color4F(0, 0, 1, 1));
    m_tRenderer.endFrame();
    EXPECT_FALSE(m_tRenderer.drawsIntoTarget()) << "a frame of another size is not drawn into the given memory";
    m_tRenderer.setTarget(nullptr, 0, 0, 0);
}

// The wide OVER rows give pixman's bytes for every kind of pixel (clear,
// opaque, in between, channels above their alpha) and row length (runs of
// eight and what is left), so either may draw any pixel.
TEST(OverRows, GivePixmansOverForEveryPixel) {
    const int w = 37, h = 5, stride = 40;
    std::vector<uint32_t> src((size_t)stride * h), dst((size_t)stride * h);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (size_t i = 0; i < src.size(); ++i) {
        const uint32_t r = next(), kind = (uint32_t)(i / 8) % 4;  // runs of eight alike, then mixed
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : (r >> 24);
        const uint32_t c = kind == 0 ? 0 : r & 0xffffff;
        src[i] = a << 24 | c;  // channels may exceed alpha: saturation counts too
        dst[i] = next();
    }
    std::vector<uint32_t> viaPixman = dst, viaRows = dst;
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, src.data(), stride * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, viaPixman.data(), stride * 4);
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_unref(s);
    pixman_image_unref(d);
    if (!overRows(viaRows.data(), stride, src.data(), stride, w, h)) GTEST_SKIP() << "no wide rows on this processor";
    for (size_t i = 0; i < viaRows.size(); ++i)
        ASSERT_EQ(viaRows[i], viaPixman[i]) << "pixel " << i % stride << "," << i / stride;
}

SampleCache::Key keyOf(uint64_t texture, int w, int h) {
    SampleCache::Key k;
    k.texture = texture;
    k.w = w;
    k.h = h;
    return k;
}

// The large parts' cache: kept only when asked for again in a later frame, and
// never more pixels than its budget, the parts used longest ago going first.
TEST(SampleCacheLarge, KeepsOnlyWhatComesAgainAndStaysInItsBudget) {
    SampleCache cache(8, 3 * 200 * 200, true);
    bool fresh = true;
    const SampleCache::Key a = keyOf(1, 200, 200), b = keyOf(2, 200, 200), c = keyOf(3, 200, 200),
                           d = keyOf(4, 200, 200);
    EXPECT_EQ(cache.lookup(a, fresh), nullptr) << "the first ask keeps nothing";
    EXPECT_EQ(cache.lookup(a, fresh), nullptr) << "nor a second one in the same frame";
    cache.nextFrame();
    const SampleCache::Picture* kept = cache.lookup(a, fresh);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(fresh) << "a new entry is the caller's to fill";
    EXPECT_EQ(cache.lookup(a, fresh), kept);
    EXPECT_FALSE(fresh);

    for (const SampleCache::Key& k : {b, c}) cache.lookup(k, fresh);
    cache.nextFrame();
    for (const SampleCache::Key& k : {b, c}) ASSERT_NE(cache.lookup(k, fresh), nullptr);
    cache.lookup(a, fresh);  // a is now the latest used, b the oldest
    cache.lookup(d, fresh);
    cache.nextFrame();
    ASSERT_NE(cache.lookup(d, fresh), nullptr);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(cache.find(b), nullptr) << "the oldest went for the fourth";
    EXPECT_NE(cache.find(a), nullptr);
    EXPECT_NE(cache.find(c), nullptr);
}

}  // namespace
