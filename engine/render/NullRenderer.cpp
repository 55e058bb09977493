// Counting renderer: same batching as the GL renderer, no GL calls.
#include "NullRenderer.h"
#include <algorithm>
#include "../Log.h"

namespace engine {

// Quads gather in one open batch, which flush() closes when the texture, blend or clip changes or
// the frame ends. Closed batches and counts build up in the m_vCurrent and m_uCur fields and reach
// the getters only through endFrame(). Textures are kept apart from this, as sizes under handles
// with a running byte total; their texels are not stored.
static Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not meet get size 0, not a negative one: x spans 0..10 and 20..30 give x0
    // = 20 and x1 = 10, so the width is 0.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

void NullRenderer::beginFrame(const Size&, int, int, const Color4F&) {
    m_tBatch.clear();
    m_vScissors.clear();
    m_vCurrent.clear();
    m_uCurDrawCalls = m_uCurQuads = 0;
    m_bInFrame = true;
}

void NullRenderer::endFrame() {
    flush();
    m_uDrawCalls = m_uCurDrawCalls;
    m_uQuads = m_uCurQuads;
    // The swap publishes the frame without copying its quads; m_vCurrent then holds the previous
    // frame's batches, hence the clear after it.
    m_vBatches.swap(m_vCurrent);
    m_vCurrent.clear();
    m_vScissors.clear();
    m_bInFrame = false;
}

void NullRenderer::drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) {
    if (!quads || count == 0) return;
    // An empty batch accepts nothing, so a frame's first quads also come through here: flush()
    // returns at once and start() sets the texture and blend.
    if (!m_tBatch.canAppend(texture, blend)) {
        flush();
        m_tBatch.start(texture, blend);
    }
    m_tBatch.append(quads, count);
}

void NullRenderer::flush() {
    if (m_tBatch.empty()) return;
    ++m_uCurDrawCalls;
    m_uCurQuads += (unsigned int)m_tBatch.quads().size();
    if (m_bRecording) {
        Batch b{m_tBatch.texture(), m_tBatch.blend(), Rect(), !m_vScissors.empty(), m_tBatch.quads()};
        if (b.clipped) b.scissor = m_vScissors.back();
        m_vCurrent.push_back(std::move(b));
    }
    m_tBatch.clear();
}

void NullRenderer::pushScissor(const Rect& designRect) {
    // Pending quads belong to the old clip, and flush() reads the top of the stack, so it must run
    // before the stack changes.
    flush();
    // Each entry is already cut by those below it, so the top alone is the clip in force and a pop
    // brings back the outer one.
    m_vScissors.push_back(m_vScissors.empty() ? designRect : intersect(m_vScissors.back(), designRect));
}

void NullRenderer::popScissor() {
    flush();
    if (!m_vScissors.empty()) m_vScissors.pop_back();
}

bool NullRenderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = height = 0;
    rgba.clear();
    return false;
}

void NullRenderer::clearRecords() {
    m_tBatch.clear();
    m_vScissors.clear();
    m_vBatches.clear();
    m_vCurrent.clear();
    m_uCurDrawCalls = m_uCurQuads = m_uDrawCalls = m_uQuads = 0;
    m_bRecording = true;
    m_bInFrame = false;
    m_mapTextures.clear();
    m_uTextureBytes = 0;
    m_uUploads = 0;
    m_uUploadedBytes = 0;
}

unsigned int NullRenderer::createTexture() {
    unsigned int handle = m_uNextTexture++;
    m_mapTextures[handle] = HeldTexture();
    return handle;
}

void NullRenderer::uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba,
                                 bool smooth) {
    auto it = m_mapTextures.find(handle);
    if (it == m_mapTextures.end() || !rgba || width <= 0 || height <= 0) {
        log("NullRenderer: upload to texture %u refused", handle);
        return;
    }
    hold(it->second, width, height, smooth);
}

bool NullRenderer::uploadTextureRows(unsigned int handle, int width, int height, bool smooth,
                                     const RowFill& fill) {
    auto it = m_mapTextures.find(handle);
    if (it == m_mapTextures.end() || width <= 0 || height <= 0) {
        log("NullRenderer: upload to texture %u refused", handle);
        return false;
    }
    // The rows are still read, as a GPU upload would read them.
    if (!forEachBand(width, height, fill, [](const uint8_t*, int, int) {})) return false;
    hold(it->second, width, height, smooth);
    return true;
}

// One upload of a whole picture, counted.
void NullRenderer::hold(HeldTexture& held, int width, int height, bool smooth) {
    // The old size goes out first; it is 0 x 0 before the first upload. Replacing 2 x 2 with 4 x 4
    // moves the held total from 16 to 64 bytes, while m_uUploadedBytes only grows, here by 64.
    m_uTextureBytes -= (size_t)held.width * (size_t)held.height * 4;
    m_uTextureBytes += (size_t)width * (size_t)height * 4;
    held = HeldTexture{width, height, smooth};
    ++m_uUploads;
    m_uUploadedBytes += (size_t)width * (size_t)height * 4;
}

void NullRenderer::setTextureSmooth(unsigned int handle, bool smooth) {
    auto it = m_mapTextures.find(handle);
    if (it != m_mapTextures.end()) it->second.smooth = smooth;
}

void NullRenderer::deleteTexture(unsigned int handle) {
    auto it = m_mapTextures.find(handle);
    if (it == m_mapTextures.end()) return;
    // The size is read from the entry, so this must come before the erase.
    m_uTextureBytes -= (size_t)it->second.width * (size_t)it->second.height * 4;
    m_mapTextures.erase(it);
}

}  // namespace engine
