// The software renderer's quad path: whatever the quads hold (NaN, infinite or
// huge positions and texture coordinates from a broken particle file, zero
// sizes, any blend factors, clip rectangles of any kind, a texture larger than
// the renderer takes), two frames are drawn and read back without a fault,
// and the second, drawn over the first where it changed, equals its own
// full redraw pixel for pixel.
#include <cstring>
#include <vector>
#include "FuzzQuietLog.h"
#include "FuzzSupport.h"
#include "engine/Texture2D.h"
#include "engine/render/software/SoftwareRenderer.h"

using namespace engine;

namespace {

SoftwareRenderer* s_renderer = nullptr;
Texture2D* s_textures[2] = {nullptr, nullptr};

// Reads the input front to back; past its end everything reads as zero.
struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    template <class T>
    T take() {
        T v{};
        if (at + sizeof v <= size) std::memcpy(&v, data + at, sizeof v);
        at += sizeof v;
        return v;
    }
    bool more() const { return at < size; }
};

const uint32_t kFactors[] = {0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308, 0x1234};

void drawFrame(Reader& in, int frame) {
    // A small window keeps each run fast; the design area is the game's.
    s_renderer->beginFrame(Size(540, 960), 54, 96, Color4F(0.1f, 0.2f, 0.3f, 1.f));
    int scissors = 0;
    for (int n = 0; n < 24 && in.more(); ++n) {
        const uint8_t op = in.take<uint8_t>();
        if (op % 8 == 7) {  // a clip rectangle, or the end of one
            if (op & 8) {
                const float x = in.take<float>(), y = in.take<float>(), w = in.take<float>(), h = in.take<float>();
                s_renderer->pushScissor(Rect(x, y, w, h));
                ++scissors;
            } else if (scissors > 0) {
                s_renderer->popScissor();
                --scissors;
            }
            continue;
        }
        Quad q;
        for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            v->x = in.take<float>();
            v->y = in.take<float>();
            v->u = in.take<float>();
            v->v = in.take<float>();
            v->r = in.take<uint8_t>(), v->g = in.take<uint8_t>(), v->b = in.take<uint8_t>(), v->a = in.take<uint8_t>();
        }
        const uint8_t pick = in.take<uint8_t>();
        BlendFunc blend{kFactors[(pick >> 4) % 12], kFactors[pick % 12]};
        Texture2D* tex = op % 3 == 2 ? nullptr : s_textures[op % 3];
        // The first frame's quads come again in the second, some moved.
        s_renderer->drawQuads(tex, &q, 1, blend);
    }
    while (scissors-- > 0) s_renderer->popScissor();
    s_renderer->endFrame();
    (void)frame;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    s_renderer = new SoftwareRenderer();
    Renderer::setInstance(s_renderer);
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (uint8_t)(i * 37 + (i >> 6));
    for (int t = 0; t < 2; ++t) {
        s_textures[t] = new Texture2D();
        s_textures[t]->initWithRGBA(rgba.data(), t ? 7 : 16, t ? 5 : 16);
        if (t) s_textures[t]->setAliasTexParameters();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const uint8_t flags = in.take<uint8_t>();
    if (flags & 1) {  // a texture wider than any the renderer takes: refused, no storage
        const unsigned handle = s_renderer->createTexture();
        const size_t before = s_renderer->getTextureBytes();
        std::vector<uint8_t> row((size_t)(SoftwareRenderer::kMaxTextureSide + 1) * 4, 200);
        s_renderer->uploadTexture(handle, SoftwareRenderer::kMaxTextureSide + 1, 1, row.data(), true);
        FUZZ_CHECK(s_renderer->getTextureBytes() == before);
        s_renderer->deleteTexture(handle);
    }
    s_renderer->invalidateFrame();
    const size_t start = in.at;
    drawFrame(in, 0);
    in.at = start + (flags >> 1) % 64;  // the second frame: the same bytes, shifted
    drawFrame(in, 1);
    int w = 0, h = 0, fw = 0, fh = 0;
    std::vector<uint8_t> kept, whole;
    FUZZ_CHECK(s_renderer->readPixels(w, h, kept));
    FUZZ_CHECK(w == 54 && h == 96 && kept.size() == (size_t)w * h * 4);
    FUZZ_CHECK(s_renderer->readFullRedraw(fw, fh, whole));
    FUZZ_CHECK(kept == whole);
    return 0;
}
