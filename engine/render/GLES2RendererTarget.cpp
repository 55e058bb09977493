// The GL renderer's kept picture: the offscreen target a swapped window's
// frames are drawn into and copied from, and reading back what a frame shows
// (the kept picture, or a full redraw of it for comparison).
#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>
#include "../Log.h"
#include "GLES2Attributes.h"
#include "GLES2Renderer.h"

namespace engine {

// Drops the kept picture's validity on both switches: while this is off, frames go straight into
// the window and the picture falls behind, so it must be redrawn whole before rectangles can be
// patched into it again.
void GLES2Renderer::setIncrementalEnabled(bool enabled) {
    m_bIncremental = enabled;
    m_bTargetValid = false;
}

void GLES2Renderer::setWindowKeepsPicture(bool keeps) {
    // Setting the same value again must not invalidate the picture, or it would cost a whole
    // redraw.
    if (keeps == m_bWindowKeepsPicture) return;
    m_bWindowKeepsPicture = keeps;
    m_bTargetValid = false;
    // Frames now go straight into the window, so the target's memory is released. Deleting it
    // makes GL calls, hence the check that the renderer is ready.
    if (keeps && m_bReady) deleteTarget();
}

// Reuses the target while the viewport size is unchanged, otherwise builds a new one. A new one
// starts with m_bTargetValid false, so it has to be drawn whole first. The target is not left
// bound: after building, framebuffer 0 is bound.
bool GLES2Renderer::ensureTarget() {
    if (m_bTargetFailed || m_iViewportW <= 0 || m_iViewportH <= 0) return false;
    if (m_uTargetFbo && m_iTargetW == m_iViewportW && m_iTargetH == m_iViewportH) return true;
    deleteTarget();
    glGenTextures(1, &m_uTargetTexture);
    glBindTexture(GL_TEXTURE_2D, m_uTargetTexture);
    // The default minifying filter expects mipmaps, which this texture lacks, and GLES2 samples
    // sizes that are not powers of two only with edge clamping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A null pointer reserves storage without defining its contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_iViewportW, m_iViewportH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &m_uTargetFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uTargetFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uTargetTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        log("GLES2Renderer: no offscreen picture on this context; every frame is drawn whole");
        // The recorded size is still zero here, so deleteTarget frees the names and subtracts
        // nothing from the byte count. The flag set next stops later frames from trying again.
        deleteTarget();
        m_bTargetFailed = true;
        return false;
    }
    m_iTargetW = m_iViewportW;
    m_iTargetH = m_iViewportH;
    // Four bytes a texel: a 1280 x 720 target adds 3,686,400. deleteTarget takes the same amount
    // off.
    m_uTextureBytes += (size_t)m_iTargetW * m_iTargetH * 4;
    return true;
}

void GLES2Renderer::deleteTarget() {
    if (m_uTargetFbo) glDeleteFramebuffers(1, &m_uTargetFbo);
    if (m_uTargetTexture) glDeleteTextures(1, &m_uTargetTexture);
    // Must run before the framebuffer name and the size are zeroed, since it reads both.
    if (m_uTargetFbo) m_uTextureBytes -= (size_t)m_iTargetW * m_iTargetH * 4;
    m_uTargetFbo = m_uTargetTexture = 0;
    m_iTargetW = m_iTargetH = 0;
    m_bTargetValid = false;
}

// The whole kept picture into the window's back buffer, texel for pixel: what
// a swap shows must be complete, whatever the buffer held before.
void GLES2Renderer::copyTargetToWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, m_iViewportW, m_iViewportH);
    // A clip left from the last batch would cut the copy short.
    applyScissor(nullptr);
    // Corners are in design units, with viewport pixels standing in for a missing design size.
    const float w = m_obDesignSize.width > 0.f ? m_obDesignSize.width : (float)m_iViewportW;
    const float h = m_obDesignSize.height > 0.f ? m_obDesignSize.height : (float)m_iViewportH;
    Quad q;
    // v is 0 at the bottom because GL stores a rendered texture bottom row first, so the copy
    // needs no flip.
    q.bl = {0.f, 0.f, 255, 255, 255, 255, 0.f, 0.f};
    q.br = {w, 0.f, 255, 255, 255, 255, 1.f, 0.f};
    q.tl = {0.f, h, 255, 255, 255, 255, 0.f, 1.f};
    q.tr = {w, h, 255, 255, 255, 255, 1.f, 1.f};
    useProgram(m_tPlainTextured);
    // The copy must replace the window's pixels; blending would mix in the old ones through the
    // picture's alpha.
    setBlending(false, BlendFunc());
    glBindBuffer(GL_ARRAY_BUFFER, m_uVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)sizeof q, &q, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(V2F_C4B_T2F, x));
    glDisableVertexAttribArray(kAttribColor);
    glEnableVertexAttribArray(kAttribTexCoord);
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(V2F_C4B_T2F, u));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_uTargetTexture);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
    // Six indices from offset 0 of the index buffer make the two triangles of the one quad.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    ++m_uCurDrawCalls;
    m_uCurFilled += (unsigned long long)m_iViewportW * m_iViewportH;
}

// On failure rgba is empty, though width and height are still set.
bool GLES2Renderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = m_iViewportW;
    height = m_iViewportH;
    rgba.clear();
    if (!m_bReady || width <= 0 || height <= 0) return false;
    // The kept picture is the frame even when the window's buffer was swapped since.
    const bool fromTarget = m_bIncremental && m_bTargetValid && !m_bWindowKeepsPicture;
    if (fromTarget) glBindFramebuffer(GL_FRAMEBUFFER, m_uTargetFbo);
    const bool ok = readBound(width, height, rgba);
    if (fromTarget) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

// Replays m_tLastFrame into a temporary framebuffer, which is deleted whether or not the read
// succeeds.
bool GLES2Renderer::readFullRedraw(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = m_iViewportW;
    height = m_iViewportH;
    rgba.clear();
    if (!m_bReady || width <= 0 || height <= 0) return false;
    GLuint tex = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        const unsigned int calls = m_uCurDrawCalls;
        const unsigned long long filled = m_uCurFilled;
        // Swapping lends the last record to drawItems without copying it; the second swap must
        // follow, or the two frames would stay exchanged.
        m_tFrame.swap(m_tLastFrame);  // drawItems draws m_tFrame
        // Forgetting the cached program and blend state makes the redraw set both afresh instead
        // of relying on what was last bound.
        m_uCurrentProgram = 0;
        m_iBlendState = -1;
        drawItems(m_tFrame.window(), true);
        m_tFrame.swap(m_tLastFrame);
        m_uCurDrawCalls = calls;
        m_uCurFilled = filled;
        glDisable(GL_SCISSOR_TEST);
        ok = readBound(width, height, rgba);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &tex);
    return ok;
}

// Reads the bound framebuffer, top row first, opaque.
bool GLES2Renderer::readBound(int width, int height, std::vector<uint8_t>& rgba) {
    // Widening to size_t before multiplying keeps large sizes from overflowing int.
    std::vector<uint8_t> raw((size_t)width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        log("GLES2Renderer: reading the frame failed");
        return false;
    }
    rgba.resize(raw.size());
    const size_t row = (size_t)width * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + (size_t)(height - 1 - y) * row, raw.begin() + (size_t)(height - y) * row,
                  rgba.begin() + (size_t)y * row);
    // The screen is opaque; the framebuffer's alpha is a by-product of blending.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace engine
