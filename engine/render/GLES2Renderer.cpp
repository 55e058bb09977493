// GLES2 drawing of the node quads. Everything here is valid WebGL1 as well:
// no vertex array objects, 16-bit indices, precision qualifiers on every shader.
#include "GLES2Renderer.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>
#include <cmath>
#include "../Log.h"
#include "../Texture2D.h"
#include "GLResources.h"

namespace engine {

namespace {

enum { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kTexturedFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* kColoredFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

GLuint compileShader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {0};
        glGetShaderInfoLog(s, sizeof info - 1, nullptr, info);
        log("GLES2Renderer: shader compile failed: %s", info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

}  // namespace

GLES2Renderer::GLES2Renderer() = default;

GLES2Renderer::~GLES2Renderer() {
    if (m_bReady && isGLContextAvailable()) {
        glDeleteProgram(m_tTextured.id);
        glDeleteProgram(m_tColored.id);
        glDeleteBuffers(1, &m_uVertexBuffer);
        glDeleteBuffers(1, &m_uIndexBuffer);
    }
}

bool GLES2Renderer::buildProgram(Program& p, const char* vs, const char* fs) {
    GLuint v = compileShader(GL_VERTEX_SHADER, vs);
    GLuint f = compileShader(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    // Fixed locations: both programs read the same vertex buffer layout.
    glBindAttribLocation(p.id, kAttribPosition, "a_position");
    glBindAttribLocation(p.id, kAttribColor, "a_color");
    glBindAttribLocation(p.id, kAttribTexCoord, "a_texCoord");
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {0};
        glGetProgramInfoLog(p.id, sizeof info - 1, nullptr, info);
        log("GLES2Renderer: program link failed: %s", info);
        glDeleteProgram(p.id);
        p.id = 0;
        return false;
    }
    p.uProjection = glGetUniformLocation(p.id, "u_projection");
    p.uTexture = glGetUniformLocation(p.id, "u_texture");
    return true;
}

bool GLES2Renderer::initGL() {
    m_bReady = false;
    m_tTextured = Program();
    m_tColored = Program();
    if (!buildProgram(m_tTextured, kVertexShader, kTexturedFragment) ||
        !buildProgram(m_tColored, kVertexShader, kColoredFragment)) {
        log("GLES2Renderer: shaders unavailable, nothing will be drawn");
        setGLContextAvailable(false);
        return false;
    }
    std::vector<GLushort> indices(kMaxQuadsPerBatch * 6);
    for (size_t i = 0; i < kMaxQuadsPerBatch; ++i) {
        // Quad vertices are stored bl, br, tl, tr.
        GLushort b = (GLushort)(i * 4);
        GLushort* o = &indices[i * 6];
        o[0] = b; o[1] = (GLushort)(b + 1); o[2] = (GLushort)(b + 2);
        o[3] = (GLushort)(b + 3); o[4] = (GLushort)(b + 2); o[5] = (GLushort)(b + 1);
    }
    glGenBuffers(1, &m_uIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_uVertexBuffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    m_bReady = true;
    setGLContextAvailable(true);
    return true;
}

void GLES2Renderer::beginFrame(const Size& designSize, int viewportWidth, int viewportHeight,
                               const Color4F& clearColor) {
    m_obDesignSize = designSize;
    m_iViewportW = viewportWidth;
    m_iViewportH = viewportHeight;
    m_tBatch.clear();
    m_vScissors.clear();
    m_uCurDrawCalls = m_uCurQuads = 0;
    if (!m_bReady) return;
    glViewport(0, 0, viewportWidth, viewportHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    // Exact fit: the design area is stretched over the whole viewport.
    const float dw = designSize.width > 0.f ? designSize.width : (float)std::max(1, viewportWidth);
    const float dh = designSize.height > 0.f ? designSize.height : (float)std::max(1, viewportHeight);
    std::fill(std::begin(m_aProjection), std::end(m_aProjection), 0.f);
    m_aProjection[0] = 2.f / dw;
    m_aProjection[5] = 2.f / dh;
    m_aProjection[10] = -1.f;
    m_aProjection[12] = -1.f;
    m_aProjection[13] = -1.f;
    m_aProjection[15] = 1.f;
}

void GLES2Renderer::endFrame() {
    flush();
    if (m_bReady) glDisable(GL_SCISSOR_TEST);
    m_vScissors.clear();
    m_uDrawCalls = m_uCurDrawCalls;
    m_uQuads = m_uCurQuads;
}

void GLES2Renderer::drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) {
    if (!quads || count == 0) return;
    while (count > 0) {
        if (!m_tBatch.canAppend(texture, blend) || m_tBatch.quads().size() >= kMaxQuadsPerBatch) {
            flush();
            m_tBatch.start(texture, blend);
        }
        size_t room = kMaxQuadsPerBatch - m_tBatch.quads().size();
        size_t n = std::min(room, count);
        m_tBatch.append(quads, n);
        quads += n;
        count -= n;
    }
}

void GLES2Renderer::flush() {
    if (m_tBatch.empty()) return;
    const auto& quads = m_tBatch.quads();
    ++m_uCurDrawCalls;
    m_uCurQuads += (unsigned int)quads.size();
    if (!m_bReady) {
        m_tBatch.clear();
        return;
    }
    Texture2D* tex = m_tBatch.texture();
    GLuint name = tex ? tex->getName() : 0;
    if (tex && name == 0) {  // a texture that could not be uploaded draws nothing
        m_tBatch.clear();
        return;
    }
    const Program& p = tex ? m_tTextured : m_tColored;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, m_aProjection);
    if (tex) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        glUniform1i(p.uTexture, 0);
    }
    glBlendFunc(m_tBatch.blend().src, m_tBatch.blend().dst);
    glBindBuffer(GL_ARRAY_BUFFER, m_uVertexBuffer);
    // A fresh store per batch: the driver need not wait for the previous draw
    // to finish reading the old one.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(quads.size() * sizeof(Quad)), quads.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          (const void*)offsetof(V2F_C4B_T2F, x));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (const void*)offsetof(V2F_C4B_T2F, r));
    if (tex) {
        glEnableVertexAttribArray(kAttribTexCoord);
        glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              (const void*)offsetof(V2F_C4B_T2F, u));
    } else {
        glDisableVertexAttribArray(kAttribTexCoord);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);
    glDrawElements(GL_TRIANGLES, (GLsizei)(quads.size() * 6), GL_UNSIGNED_SHORT, nullptr);
    m_tBatch.clear();
}

void GLES2Renderer::pushScissor(const Rect& designRect) {
    flush();
    m_vScissors.push_back(m_vScissors.empty() ? designRect : intersect(m_vScissors.back(), designRect));
    applyScissor();
}

void GLES2Renderer::popScissor() {
    flush();
    if (!m_vScissors.empty()) m_vScissors.pop_back();
    applyScissor();
}

// Design rectangle to window pixels through the exact-fit scale.
void GLES2Renderer::applyScissor() {
    if (!m_bReady) return;
    if (m_vScissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = m_vScissors.back();
    const float sx = m_obDesignSize.width > 0.f ? m_iViewportW / m_obDesignSize.width : 1.f;
    const float sy = m_obDesignSize.height > 0.f ? m_iViewportH / m_obDesignSize.height : 1.f;
    const int x0 = (int)std::lround(r.getMinX() * sx), y0 = (int)std::lround(r.getMinY() * sy);
    const int x1 = (int)std::lround(r.getMaxX() * sx), y1 = (int)std::lround(r.getMaxY() * sy);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

bool GLES2Renderer::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = m_iViewportW;
    height = m_iViewportH;
    rgba.clear();
    if (!m_bReady || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw((size_t)width * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        log("GLES2Renderer: reading the frame failed");
        return false;
    }
    rgba.resize(raw.size());
    const size_t row = (size_t)width * 4;
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + (size_t)(height - 1 - y) * row, raw.begin() + (size_t)(height - y) * row,
                  rgba.begin() + (size_t)y * row);
    // The screen is opaque; the framebuffer's alpha is a by-product of blending.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

void GLES2Renderer::onContextLost() {
    m_bReady = false;
    m_tTextured = Program();
    m_tColored = Program();
    m_uVertexBuffer = m_uIndexBuffer = 0;
    m_tBatch.clear();
    m_vScissors.clear();
}

void GLES2Renderer::onContextRestored() { initGL(); }

}  // namespace engine
