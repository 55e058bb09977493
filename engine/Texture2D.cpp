// RGBA8 textures. Pixels stay on the CPU until the renderer can hold them; after
// the upload they are dropped when the texture can be rebuilt from its file or
// by its reload function, and kept otherwise (generated pictures).
#include "Texture2D.h"
#include <algorithm>
#include "Image.h"
#include "Log.h"
#include "PngRowReader.h"
#include "render/Renderer.h"

namespace engine {

// Pixels reach the renderer by two routes: upload() sends a whole picture held in m_vPixels, and
// streamFromPng() passes rows on as they are read. Both store the new handle with the serial of
// the renderer that made it, fill the one-bit-per-texel opacity mask and take a new content
// serial. getName() starts either route on demand, going through onGLContextRestored() when no
// pixels are left. Initialisers give up the old handle before the new picture takes its place.
Texture2D::Texture2D() = default;

// One counter serves all textures, so two of them cannot share a number. It is incremented before
// use, which leaves 0 for a texture that was never filled.
void Texture2D::takeNewContentSerial() {
    static unsigned int s_uNext = 0;
    m_uContentSerial = ++s_uNext;
}

Texture2D::~Texture2D() { deleteGLName(); }

bool Texture2D::initWithImageData(ImageData&& image, const std::string& sourcePath) {
    // Checked before anything changes, so a refused image leaves the old picture intact.
    if (image.empty() || image.rgba.size() < (size_t)image.width * image.height * 4) return false;
    deleteGLName();
    dropOpaqueMask();  // describes the old pixels
    m_iWidth = image.width;
    m_iHeight = image.height;
    m_vPixels = std::move(image.rgba);
    // Must be set before upload(), which reads it to decide whether the pixels can be dropped.
    m_strPath = sourcePath;
    takeNewContentSerial();
    if (Renderer::getInstance()->canHoldTextures()) {
        upload();
    } else if (!m_strPath.empty()) {
        m_vPixels.clear();  // decoded again from the file if a context comes
        m_vPixels.shrink_to_fit();
    }
    return true;
}

// Nothing is read here. The first getName() with a context finds no pixels and rebuilds; a file
// whose size differs from the one given is then refused.
bool Texture2D::initWithFileSize(int width, int height, const std::string& sourcePath) {
    if (width <= 0 || height <= 0 || sourcePath.empty()) return false;
    deleteGLName();
    dropOpaqueMask();  // describes the old pixels
    m_iWidth = width;
    m_iHeight = height;
    m_vPixels.clear();
    m_strPath = sourcePath;
    takeNewContentSerial();
    return true;
}

bool Texture2D::initWithPngFile(const std::string& fullPath) { return streamFromPng(fullPath, false); }

bool Texture2D::streamFromPng(const std::string& fullPath, bool sizeMustMatch) {
    Renderer* r = Renderer::getInstance();
    PngRowReader png;
    if (!r->canHoldTextures() || !png.open(fullPath)) return false;
    // Up to here a refusal changes nothing; from the next line on the old picture is gone.
    if (sizeMustMatch && (png.width() != m_iWidth || png.height() != m_iHeight)) return false;
    deleteGLName();
    m_vPixels.clear();
    m_vPixels.shrink_to_fit();
    m_iWidth = png.width();
    m_iHeight = png.height();
    // On a reload fullPath refers to m_strPath itself, so clearing the member earlier would empty
    // the argument too.
    m_strPath = fullPath;
    m_uName = r->createTexture();
    m_uNameOwner = r->getSerial();
    // Sized from the new width and height, so it has to follow them and precede the first band.
    clearOpaqueMask();
    const bool ok = m_uName != 0 && r->uploadTextureRows(m_uName, m_iWidth, m_iHeight, m_bAntiAlias,
                                                         [&](uint8_t* dst, int y, int rows) {
                                                             if (!png.read(dst, rows)) return false;
                                                             markOpaqueRows(dst, y, rows);
                                                             return true;
                                                         });
    // Taken on failure as well, because the old picture has already been given up.
    takeNewContentSerial();
    if (!ok) {
        deleteGLName();
        dropOpaqueMask();
    }
    return ok;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image) return false;
    ImageData copy = image->getImageData();
    // No path is passed, so the pixels stay in memory after the upload unless a reload function is
    // set.
    return initWithImageData(std::move(copy));
}

bool Texture2D::initWithRGBA(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    ImageData d;
    d.width = width;
    d.height = height;
    d.rgba.assign(rgba, rgba + (size_t)width * height * 4);
    return initWithImageData(std::move(d));
}

bool Texture2D::initWithAlpha(const uint8_t* alpha, int width, int height) {
    if (!alpha || width <= 0 || height <= 0) return false;
    ImageData d;
    d.width = width;
    d.height = height;
    d.rgba.resize((size_t)width * height * 4);
    for (size_t i = 0, n = (size_t)width * height; i < n; ++i) {
        // Coverage 128 becomes the texel 255, 255, 255, 128.
        d.rgba[i * 4 + 0] = d.rgba[i * 4 + 1] = d.rgba[i * 4 + 2] = 255;
        d.rgba[i * 4 + 3] = alpha[i];
    }
    return initWithImageData(std::move(d));
}

bool Texture2D::isHeldByCurrentRenderer() const {
    const Renderer* r = Renderer::getInstance();
    // The serial is compared because another renderer may have given out the same handle number.
    return m_uName != 0 && m_uNameOwner == r->getSerial() && r->canHoldTextures();
}

unsigned int Texture2D::getName() {
    Renderer* r = Renderer::getInstance();
    if (!r->canHoldTextures()) return 0;
    if (m_uName != 0 && m_uNameOwner != r->getSerial()) m_uName = 0;  // another renderer's handle
    if (m_uName == 0) {
        if (m_vPixels.empty()) onGLContextRestored();  // dropped earlier: rebuild from the source
        else upload();
    }
    // Still 0 if the rebuild failed; the next call then tries again.
    return m_uName;
}

void Texture2D::upload() {
    Renderer* r = Renderer::getInstance();
    if (m_vPixels.empty() || !r->canHoldTextures()) return;
    if (m_uName != 0 && m_uNameOwner != r->getSerial()) m_uName = 0;
    if (m_uName == 0) {
        m_uName = r->createTexture();
        m_uNameOwner = r->getSerial();
    }
    // Without a handle the pixels are kept for a later attempt.
    if (m_uName == 0) return;
    r->uploadTexture(m_uName, m_iWidth, m_iHeight, m_vPixels.data(), m_bAntiAlias);
    takeNewContentSerial();
    // Needs the pixels, so it comes before they are dropped.
    buildOpaqueMask();
    if (!m_strPath.empty() || m_fnReload) {
        m_vPixels.clear();
        m_vPixels.shrink_to_fit();
    }
}

void Texture2D::buildOpaqueMask() {
    clearOpaqueMask();
    markOpaqueRows(m_vPixels.data(), 0, m_iHeight);
}

void Texture2D::clearOpaqueMask() {
    // Rounds up to whole words: a width of 100 gives 163 / 64 = 2 words, whose last 28 bits stay
    // 0.
    m_uMaskWordsPerRow = ((size_t)m_iWidth + 63) / 64;
    m_vOpaqueMask.assign(m_uMaskWordsPerRow * (size_t)m_iHeight, 0);
    m_mapOpaqueAnswers.clear();
}

void Texture2D::dropOpaqueMask() {
    m_vOpaqueMask.clear();
    m_mapOpaqueAnswers.clear();
}

// Only sets bits, so the mask must have been cleared at the current size first. The rows pointer
// starts at row y0, not at the top of the picture.
void Texture2D::markOpaqueRows(const uint8_t* rows, int y0, int count) {
    m_mapOpaqueAnswers.clear();
    for (int y = y0; y < y0 + count && y < m_iHeight; ++y) {
        uint64_t* row = &m_vOpaqueMask[(size_t)y * m_uMaskWordsPerRow];
        const uint8_t* src = rows + (size_t)(y - y0) * m_iWidth * 4;
        // Texel 70 is bit 6 of word 1.
        for (int x = 0; x < m_iWidth; ++x)
            if (src[(size_t)x * 4 + 3] == 255) row[x >> 6] |= (uint64_t)1 << (x & 63);
    }
}

bool Texture2D::isRectOpaque(int x0, int y0, int x1, int y1) const {
    if (m_vOpaqueMask.empty()) return false;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_iWidth);
    y1 = std::min(y1, m_iHeight);
    // A box wholly outside the picture is not opaque, though it has no transparent texel.
    if (x0 >= x1 || y0 >= y1) return false;
    // The renderer asks about the same few regions of a sheet in every frame; a
    // whole-screen background would be 960 rows of words each time.
    const bool keyed = x1 <= 0xFFFF && y1 <= 0xFFFF;
    // Sixteen bits per coordinate: the box 1, 2, 3, 4 packs to 0x0004000300020001. Checking x1 and
    // y1 is enough, since x0 and y0 are smaller and not negative. Larger boxes are scanned each
    // time.
    const uint64_t key = (uint64_t)x0 | (uint64_t)y0 << 16 | (uint64_t)x1 << 32 | (uint64_t)y1 << 48;
    if (keyed) {
        auto found = m_mapOpaqueAnswers.find(key);
        if (found != m_mapOpaqueAnswers.end()) return found->second;
    }
    const bool opaque = scanOpaque(x0, y0, x1, y1);
    if (keyed) {
        if (m_mapOpaqueAnswers.size() >= kOpaqueAnswersKept) m_mapOpaqueAnswers.clear();
        m_mapOpaqueAnswers.emplace(key, opaque);
    }
    return opaque;
}

bool Texture2D::scanOpaque(int x0, int y0, int x1, int y1) const {
    // For x0 = 60 and x1 = 70 the words are 0 and 1; first keeps bits 60 to 63 and last keeps bits
    // 0 to 5, ten texels in all. Using x1 - 1 keeps the shift within 0 to 63, even when x1 is a
    // multiple of 64.
    const size_t w0 = (size_t)x0 >> 6, w1 = (size_t)(x1 - 1) >> 6;
    const uint64_t first = ~(uint64_t)0 << (x0 & 63);
    const uint64_t last = ~(uint64_t)0 >> (63 - ((x1 - 1) & 63));
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = &m_vOpaqueMask[(size_t)y * m_uMaskWordsPerRow];
        for (size_t w = w0; w <= w1; ++w) {
            uint64_t need = ~(uint64_t)0;
            // A box inside one word gets both masks: 3 to 8 leaves bits 3 to 7.
            if (w == w0) need &= first;
            if (w == w1) need &= last;
            if ((row[w] & need) != need) return false;
        }
    }
    return true;
}

// A handle of a renderer that is gone, replaced or without its context is only
// forgotten: it means nothing to the current one.
void Texture2D::deleteGLName() {
    if (isHeldByCurrentRenderer()) Renderer::getInstance()->deleteTexture(m_uName);
    m_uName = 0;
}

void Texture2D::setAntiAliasTexParameters() {
    // Remembered even without a handle, as later uploads pass it on.
    m_bAntiAlias = true;
    if (isHeldByCurrentRenderer()) Renderer::getInstance()->setTextureSmooth(m_uName, true);
}

void Texture2D::setAliasTexParameters() {
    m_bAntiAlias = false;
    if (isHeldByCurrentRenderer()) Renderer::getInstance()->setTextureSmooth(m_uName, false);
}

// The handle died with its context, so it is not deleted. The mask stays, since the picture is
// unchanged.
void Texture2D::onGLContextLost() { m_uName = 0; }

void Texture2D::onGLContextRestored() {
    m_uName = 0;
    if (m_vPixels.empty()) {
        // The reload function goes before the file when both are set.
        if (m_fnReload) {
            m_fnReload(this);  // re-renders through initWith*, which uploads
            return;
        }
        if (!m_strPath.empty()) {
            if (streamFromPng(m_strPath, true)) return;
            ImageData d;
            // Sprite frames hold rectangles in sheet pixels, so a file of another size cannot
            // stand in.
            if (!decodeImageFile(m_strPath, d) || d.width != m_iWidth || d.height != m_iHeight) {
                log("Texture2D: cannot reload '%s' after a context loss", m_strPath.c_str());
                return;
            }
            m_vPixels = std::move(d.rgba);
        }
    }
    // With no pixels and no source this returns at once and the handle stays 0.
    upload();
}

}  // namespace engine
