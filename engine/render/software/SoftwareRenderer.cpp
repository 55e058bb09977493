// The software renderer's frame: record, compare with the frame before, draw
// the changed rectangles into the kept picture; its textures; reading back.
#include "SoftwareRenderer.h"
#include <algorithm>
#include <cmath>
#include "../../Log.h"
#include "../../Texture2D.h"
#include "../GLResources.h"

namespace engine {

namespace {

int clampToInt(double v) { return (int)std::max(-1e8, std::min(1e8, v)); }

uint32_t toWord(const uint8_t* rgba) {
    return (uint32_t)rgba[3] << 24 | (uint32_t)rgba[0] << 16 | (uint32_t)rgba[1] << 8 | rgba[2];
}

uint8_t unit(float c) { return (uint8_t)std::lround(std::min(1.f, std::max(0.f, c)) * 255.f); }

}  // namespace

SoftwareRenderer::SoftwareRenderer() {
    // Textures are taken at once: the picture lives in memory, not in a context.
    setGLContextAvailable(true);
}

SoftwareRenderer::~SoftwareRenderer() {
    for (auto& kv : m_mapTextures) releaseTexture(kv.second);
    if (m_tCanvas.image) pixman_image_unref(m_tCanvas.image);
}

bool SoftwareRenderer::ensureCanvas(Canvas& canvas, std::vector<uint32_t>& store, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (canvas.image && canvas.width == w && canvas.height == h) return true;
    if (canvas.image) pixman_image_unref(canvas.image);
    store.assign((size_t)w * h, 0xff000000u);
    canvas.pixels = store.data();
    canvas.width = w;
    canvas.height = h;
    canvas.stride = w;
    canvas.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, store.data(), w * 4);
    return canvas.image != nullptr;
}

void SoftwareRenderer::setTarget(uint32_t* pixels, int width, int height, int stride) {
    if (m_pTarget == pixels && m_iTargetW == width && m_iTargetH == height && m_iTargetStride == stride) return;
    const bool usable = pixels && width > 0 && height > 0 && stride >= width;
    m_pTarget = usable ? pixels : nullptr;
    m_iTargetW = usable ? width : 0;
    m_iTargetH = usable ? height : 0;
    m_iTargetStride = usable ? stride : 0;
    dropCanvas();  // what the memory holds is not the picture
}

void SoftwareRenderer::dropCanvas() {
    if (m_tCanvas.image) pixman_image_unref(m_tCanvas.image);
    m_tCanvas = Canvas();
    m_bPictureValid = false;
}

// The picture for this frame's size: the memory given by setTarget when it
// has that size, else the renderer's own.
bool SoftwareRenderer::ensureFrameCanvas(int w, int h) {
    if (!m_pTarget || m_iTargetW != w || m_iTargetH != h) {
        if (m_tCanvas.image && m_tCanvas.pixels != m_vPixels.data()) dropCanvas();
        return ensureCanvas(m_tCanvas, m_vPixels, w, h);
    }
    if (m_tCanvas.image && m_tCanvas.pixels == m_pTarget) return true;
    dropCanvas();
    m_tCanvas.pixels = m_pTarget;
    m_tCanvas.width = w;
    m_tCanvas.height = h;
    m_tCanvas.stride = m_iTargetStride;
    m_tCanvas.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, m_pTarget, m_iTargetStride * 4);
    return m_tCanvas.image != nullptr;
}

void SoftwareRenderer::beginFrame(const Size& designSize, int viewportWidth, int viewportHeight,
                                  const Color4F& clearColor) {
    m_obDesignSize = designSize;
    m_tClearColor = clearColor;
    m_vScissors.clear();
    m_tFrame.begin(viewportWidth, viewportHeight, designSize, clearColor);
    m_uCurDrawCalls = 0;
    m_uCurFilled = 0;
}

void SoftwareRenderer::drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) {
    if (!quads || count == 0) return;
    // A first use uploads now, so the frame records the picture it will draw.
    if (texture) texture->getName();
    m_tFrame.add(texture, quads, count, blend, m_vScissors.empty() ? nullptr : &m_vScissors.back());
}

void SoftwareRenderer::pushScissor(const Rect& designRect) {
    PixelRect r = m_tFrame.toPixels(designRect);
    m_vScissors.push_back(m_vScissors.empty() ? r : intersectRects(m_vScissors.back(), r));
}

void SoftwareRenderer::popScissor() {
    if (!m_vScissors.empty()) m_vScissors.pop_back();
}

void SoftwareRenderer::endFrame() {
    m_vScissors.clear();
    m_uQuads = (unsigned int)m_tFrame.items().size();
    m_bFrameDrawn = true;
    if (m_tFrame.nonFiniteQuads() > 0) noteSkip(kQuadNotFinite);
    const PixelRect whole = m_tFrame.window();
    if (!ensureFrameCanvas(whole.x1, whole.y1)) {
        m_vDamage.clear();
        m_bFrameDrawn = false;
    } else {
        const bool keep = m_bIncremental && m_bPictureValid;
        m_vDamage = keep ? computeDamage(m_tLastFrame, m_tFrame) : std::vector<PixelRect>{whole};
        if (m_vDamage.empty()) {
            m_bFrameDrawn = false;
            ++m_uSkippedFrames;
        }
        m_tRaster.nextFrame();
        for (const PixelRect& r : m_vDamage) drawArea(m_tCanvas, r);
        m_bPictureValid = true;
    }
    m_tLastFrame.swap(m_tFrame);
    m_uDrawCalls = m_uCurDrawCalls;
    m_uFilledPixels = m_uCurFilled;
}

// Window pixels (origin bottom left) to canvas rows (top first).
PixelRect SoftwareRenderer::toCanvas(const PixelRect& r, int height) const {
    return PixelRect{r.x0, height - r.y1, r.x1, height - r.y0};
}

void SoftwareRenderer::drawArea(Canvas& canvas, const PixelRect& area) {
    const PixelRect box = toCanvas(area, canvas.height);
    const pixman_color_t clear{(uint16_t)(unit(m_tClearColor.r) * 257), (uint16_t)(unit(m_tClearColor.g) * 257),
                               (uint16_t)(unit(m_tClearColor.b) * 257), (uint16_t)(unit(m_tClearColor.a) * 257)};
    const float sx = m_obDesignSize.width > 0.f ? canvas.width / m_obDesignSize.width : 1.f;
    const float sy = m_obDesignSize.height > 0.f ? canvas.height / m_obDesignSize.height : 1.f;
    m_tRaster.setScale(sx, sy);
    // Not cleared when the first picture drawn there (the backdrop) replaces all of it.
    if (!firstOverwrites(canvas, area)) {
        const pixman_box32_t b{box.x0, box.y0, box.x1, box.y1};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, canvas.image, &clear, 1, &b);
        m_uCurFilled += (unsigned long long)area.area();
    }
    const FrameItem* open = nullptr;
    const std::vector<FrameItem>& items = m_tFrame.items();
    for (size_t i = 0; i < items.size(); ++i) {
        const FrameItem& it = items[i];
        // Whether the item goes with the next one depends on the items alone,
        // never on the area: every pixel is drawn the same way in every piece.
        const bool pair = pairsWithNext(items, i) && !(i > 0 && pairsWithNext(items, i - 1));
        if (!it.bounds.intersects(area) && !(pair && items[i + 1].bounds.intersects(area))) {
            i += pair;
            continue;
        }
        // Draw calls counted as the GL renderer batches: by texture, blend and clip.
        if (!open || !open->sameState(it)) ++m_uCurDrawCalls;
        open = &it;
        const SoftTexture* tex = nullptr;
        if (it.texture) {
            auto found = m_mapTextures.find(it.texture->getName());
            // A texture that could not be uploaded draws nothing, as in GL.
            if (found == m_mapTextures.end() || !found->second.texture.image) {
                i += pair;  // the same texture: nor does the next
                continue;
            }
            tex = &found->second.texture;
        }
        const PixelRect limit = toCanvas(it.clipped ? intersectRects(it.clip, area) : area, canvas.height);
        if (pair && m_tRaster.drawPair(canvas, it.quad, items[i + 1].quad, *tex, it.blend, limit, m_uCurFilled)) {
            open = &items[++i];
            continue;
        }
        if (!it.bounds.intersects(area)) continue;  // only the next one reaches the area
        const QuadSkip skip = m_tRaster.draw(canvas, it.quad, tex, sourceOpaque(it, tex), it.blend, limit, m_uCurFilled);
        if (skip != kQuadDrawn) noteSkip(skip);
    }
}

// A part drawn straight over the one before it with the same texture, blend
// and clip, inside its bounds (a bubble's shell over its animal), is composed
// with it. An item that would pair with both neighbours goes with neither.
bool SoftwareRenderer::pairsWithNext(const std::vector<FrameItem>& items, size_t i) {
    if (i + 1 >= items.size()) return false;
    const FrameItem &under = items[i], &over = items[i + 1];
    const PixelRect& o = over.bounds;
    const PixelRect& u = under.bounds;
    return under.texture && under.sameState(over) && under.blend == BlendFunc::ALPHA_NON_PREMULTIPLIED &&
           !u.empty() && u.x0 >= o.x0 && u.y0 >= o.y0 && u.x1 <= o.x1 && u.y1 <= o.y1;
}

// The first item reaching the area writes every pixel of it whatever was there.
bool SoftwareRenderer::firstOverwrites(const Canvas& canvas, const PixelRect& area) {
    for (const FrameItem& it : m_tFrame.items()) {
        if (!it.bounds.intersects(area)) continue;
        if (!it.texture || (it.clipped && !(intersectRects(it.clip, area) == area))) return false;
        auto found = m_mapTextures.find(it.texture->getName());
        if (found == m_mapTextures.end() || !found->second.texture.image) return false;
        const SoftTexture* tex = &found->second.texture;
        return m_tRaster.overwritesAll(canvas, it.quad, tex, sourceOpaque(it, tex), it.blend,
                                       toCanvas(area, canvas.height));
    }
    return false;
}

// True when every texel the quad can sample is opaque.
bool SoftwareRenderer::sourceOpaque(const FrameItem& it, const SoftTexture* tex) {
    if (!tex) return true;
    const Quad& q = it.quad;
    const double w = tex->width, h = tex->height;
    const double u0 = std::min({q.bl.u, q.br.u, q.tl.u, q.tr.u}) * w, u1 = std::max({q.bl.u, q.br.u, q.tl.u, q.tr.u}) * w;
    const double v0 = std::min({q.bl.v, q.br.v, q.tl.v, q.tr.v}) * h, v1 = std::max({q.bl.v, q.br.v, q.tl.v, q.tr.v}) * h;
    if (!std::isfinite(u0 + u1 + v0 + v1)) return false;
    // Half a texel beyond the region: smooth sampling at its edge reads that far.
    // The texture keeps its answers, which the same regions ask for every frame.
    return it.texture->isRectOpaque(clampToInt(std::floor(u0 - 0.5)), clampToInt(std::floor(v0 - 0.5)),
                                    clampToInt(std::ceil(u1 + 0.5)), clampToInt(std::ceil(v1 + 0.5)));
}

void SoftwareRenderer::noteSkip(QuadSkip cause) {
    if (m_uLoggedSkips & cause) return;
    m_uLoggedSkips |= cause;
    log("SoftwareRenderer: a quad with a NaN or infinite coordinate; such quads are skipped (logged once)");
}

bool SoftwareRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = m_tCanvas.width;
    height = m_tCanvas.height;
    rgba.clear();
    if (!m_tCanvas.image || !m_bPictureValid) return false;
    rgba.resize((size_t)width * height * 4);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = m_tCanvas.pixels + (size_t)y * m_tCanvas.stride;
        uint8_t* out = &rgba[(size_t)y * width * 4];
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            out[x * 4] = (uint8_t)(p >> 16);
            out[x * 4 + 1] = (uint8_t)(p >> 8);
            out[x * 4 + 2] = (uint8_t)p;
            out[x * 4 + 3] = 255;  // the screen is opaque
        }
    }
    return true;
}

bool SoftwareRenderer::readFullRedraw(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = m_tCanvas.width;
    height = m_tCanvas.height;
    rgba.clear();
    if (!m_tCanvas.image || !m_bPictureValid) return false;
    Canvas scratch;
    std::vector<uint32_t> store;
    if (!ensureCanvas(scratch, store, width, height)) return false;
    const unsigned int calls = m_uCurDrawCalls;
    const unsigned long long filled = m_uCurFilled;
    m_tFrame.swap(m_tLastFrame);  // drawArea draws m_tFrame
    drawArea(scratch, m_tFrame.window());
    m_tFrame.swap(m_tLastFrame);
    m_uCurDrawCalls = calls;
    m_uCurFilled = filled;
    std::swap(m_tCanvas, scratch);
    const bool ok = readPixels(width, height, rgba);
    std::swap(m_tCanvas, scratch);
    pixman_image_unref(scratch.image);
    return ok;
}

void SoftwareRenderer::onContextLost() {
    for (auto& kv : m_mapTextures) releaseTexture(kv.second);
    m_mapTextures.clear();
    m_uTextureBytes = 0;
    m_bPictureValid = false;
}

void SoftwareRenderer::onContextRestored() { setGLContextAvailable(true); }

// ---- textures ------------------------------------------------------------------------

unsigned int SoftwareRenderer::createTexture() {
    const unsigned int handle = m_uNextTexture++;
    m_mapTextures[handle] = Held();
    return handle;
}

void SoftwareRenderer::releaseTexture(Held& held) {
    if (held.texture.image) pixman_image_unref(held.texture.image);
    if (held.texture.colourView) pixman_image_unref(held.texture.colourView);
    held.texture.image = held.texture.colourView = nullptr;
    std::vector<uint32_t>().swap(held.texture.texels);
    m_uTextureBytes -= held.bytes;
    held.bytes = 0;
}

// The handle's storage at the new size, its texels still to be written.
SoftwareRenderer::Held* SoftwareRenderer::prepareTexture(unsigned int handle, int width, int height, bool smooth) {
    auto it = m_mapTextures.find(handle);
    if (it == m_mapTextures.end() || width <= 0 || height <= 0) {
        log("SoftwareRenderer: upload to texture %u refused", handle);
        return nullptr;
    }
    Held& held = it->second;
    releaseTexture(held);
    if (width > kMaxTextureSide || height > kMaxTextureSide) {
        log("SoftwareRenderer: a %dx%d texture is larger than %d texels a side; it draws nothing", width, height,
            kMaxTextureSide);
        return nullptr;
    }
    held.texture.texels.assign((size_t)width * height, 0);
    held.texture.width = width;
    held.texture.height = height;
    held.texture.smooth = smooth;
    held.bytes = (size_t)width * height * 4;
    m_uTextureBytes += held.bytes;
    return &held;
}

void SoftwareRenderer::uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba, bool smooth) {
    if (!rgba) return;
    Held* held = prepareTexture(handle, width, height, smooth);
    if (!held) return;
    uint32_t* out = held->texture.texels.data();
    for (size_t i = 0, n = (size_t)width * height; i < n; ++i) out[i] = toWord(rgba + i * 4);
    makeViews(held->texture);
}

void SoftwareRenderer::makeViews(SoftTexture& tex) {
    static uint64_t s_uUploads = 0;
    tex.generation = ++s_uUploads;  // what the sample cache knows this upload by
    uint32_t* bits = tex.texels.data();
    tex.image = pixman_image_create_bits(PIXMAN_a8r8g8b8, tex.width, tex.height, bits, tex.width * 4);
    tex.colourView = pixman_image_create_bits(PIXMAN_x8r8g8b8, tex.width, tex.height, bits, tex.width * 4);
}

bool SoftwareRenderer::uploadTextureRows(unsigned int handle, int width, int height, bool smooth,
                                         const RowFill& fill) {
    Held* held = prepareTexture(handle, width, height, smooth);
    if (!held) return false;
    uint32_t* out = held->texture.texels.data();
    const bool ok = forEachBand(width, height, fill, [&](const uint8_t* rows, int y, int count) {
        uint32_t* dst = out + (size_t)y * width;
        for (size_t i = 0, n = (size_t)width * count; i < n; ++i) dst[i] = toWord(rows + i * 4);
    });
    if (!ok) {
        releaseTexture(*held);
        return false;
    }
    makeViews(held->texture);
    return true;
}

void SoftwareRenderer::setTextureSmooth(unsigned int handle, bool smooth) {
    auto it = m_mapTextures.find(handle);
    if (it != m_mapTextures.end()) it->second.texture.smooth = smooth;
}

void SoftwareRenderer::deleteTexture(unsigned int handle) {
    auto it = m_mapTextures.find(handle);
    if (it == m_mapTextures.end()) return;
    releaseTexture(it->second);
    m_mapTextures.erase(it);
}

}  // namespace engine
