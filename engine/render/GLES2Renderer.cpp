// GLES2 drawing of the node quads. Everything here is valid WebGL1 as well:
// no vertex array objects, 16-bit indices, precision qualifiers on every shader.
// A batch is uploaded once and drawn in runs of quads that share a cheaper way
// of drawing (see classifyQuad); the software rasteriser is fill bound, so a
// full-screen picture drawn without blending or colour is most of a frame.
#include "GLES2Renderer.h"
#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>
#include <cmath>
#include "../Log.h"
#include "../Texture2D.h"
#include "GLResources.h"
#include "GLES2Attributes.h"

namespace engine {

namespace {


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

// White at full opacity: the colour multiply would change nothing.
const char* kPlainTexturedFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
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

enum : uint8_t { kRunNoBlend = 1, kRunNearest = 2, kRunPlainTexture = 4 };
// Past this many runs a batch is drawn in one, with only the savings all its
// quads share: more draw calls would cost more than they save.
const size_t kMaxRunsPerBatch = 8;

bool isWhole(float f) { return std::fabs(f - std::round(f)) < 1e-3f; }

}  // namespace

const GLES2Renderer::ProgramSource GLES2Renderer::kPrograms[] = {
    {&GLES2Renderer::m_tTextured, kTexturedFragment},
    {&GLES2Renderer::m_tColored, kColoredFragment},
    {&GLES2Renderer::m_tPlainTextured, kPlainTexturedFragment},
};

GLES2Renderer::GLES2Renderer() = default;

GLES2Renderer::~GLES2Renderer() {
    if (m_bReady && isGLContextAvailable()) {
        for (const ProgramSource& s : kPrograms) glDeleteProgram((this->*s.member).id);
        deleteTarget();
        glDeleteBuffers(1, &m_uVertexBuffer);
        glDeleteBuffers(1, &m_uIndexBuffer);
    }
}

void GLES2Renderer::forgetGLObjects() {
    m_bReady = false;
    for (const ProgramSource& s : kPrograms) this->*s.member = Program();
    m_uVertexBuffer = m_uIndexBuffer = 0;
    m_uCurrentProgram = 0;
    // The kept picture and every texture went with the context.
    m_uTargetFbo = m_uTargetTexture = 0;
    m_iTargetW = m_iTargetH = 0;
    m_bTargetValid = false;
    m_bTargetFailed = false;
    m_mapTextureBytes.clear();
    m_uTextureBytes = 0;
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
    forgetGLObjects();
    for (const ProgramSource& s : kPrograms) {
        if (!buildProgram(this->*s.member, kVertexShader, s.fragment)) {
            log("GLES2Renderer: shaders unavailable, nothing will be drawn");
            setGLContextAvailable(false);
            return false;
        }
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
    m_tClearColor = clearColor;
    m_tBatch.clear();
    m_vScissors.clear();
    m_tFrame.begin(viewportWidth, viewportHeight, designSize, clearColor);
    m_uCurDrawCalls = 0;
    m_uCurFilled = 0;
    m_uCurrentProgram = 0;
    m_iBlendState = -1;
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

void GLES2Renderer::drawQuads(Texture2D* texture, const Quad* quads, size_t count, const BlendFunc& blend) {
    if (!quads || count == 0) return;
    // A first use uploads now, so the frame records the picture it will draw.
    if (texture) texture->getName();
    m_tFrame.add(texture, quads, count, blend, m_vScissors.empty() ? nullptr : &m_vScissors.back());
}

void GLES2Renderer::pushScissor(const Rect& designRect) {
    PixelRect r = m_tFrame.toPixels(designRect);
    m_vScissors.push_back(m_vScissors.empty() ? r : intersectRects(m_vScissors.back(), r));
}

void GLES2Renderer::popScissor() {
    if (!m_vScissors.empty()) m_vScissors.pop_back();
}

void GLES2Renderer::endFrame() {
    m_vScissors.clear();
    m_uQuads = (unsigned int)m_tFrame.items().size();
    m_bFrameDrawn = true;
    const PixelRect whole = m_tFrame.window();
    if (!m_bReady) {
        drawItems(whole, true);  // counts what would be drawn
    } else if (m_bIncremental && (m_bWindowKeepsPicture || ensureTarget())) {
        m_vDamage = m_bTargetValid ? computeDamage(m_tLastFrame, m_tFrame) : std::vector<PixelRect>{whole};
        if (m_vDamage.empty()) {
            m_bFrameDrawn = false;
            ++m_uSkippedFrames;
            // A host that swaps every frame needs the picture in the new buffer.
            if (!m_bWindowKeepsPicture && !m_bShowsOnlyDrawnFrames) {
                copyTargetToWindow();
                m_uCurFilled = (unsigned long long)m_iViewportW * m_iViewportH;
            }
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, m_bWindowKeepsPicture ? 0 : m_uTargetFbo);
            for (const PixelRect& r : m_vDamage) drawItems(r, r == whole);
            if (!m_bWindowKeepsPicture) copyTargetToWindow();
            m_bTargetValid = true;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawItems(whole, true);
    }
    // What the window shows anew: a swapped buffer is new everywhere.
    if (!m_bFrameDrawn) m_vDamage.clear();
    else if (!m_bIncremental || !m_bWindowKeepsPicture) m_vDamage.assign(1, whole);
    if (m_bReady) glDisable(GL_SCISSOR_TEST);
    m_tLastFrame.swap(m_tFrame);
    m_uDrawCalls = m_uCurDrawCalls;
    m_uFilledPixels = m_uCurFilled;
}

// Clears the area and draws every recorded item that can reach it, in order,
// batched as the nodes handed them over (same texture, blend and clip).
void GLES2Renderer::drawItems(const PixelRect& area, bool wholeWindow) {
    if (m_bReady) {
        glViewport(0, 0, m_iViewportW, m_iViewportH);
        applyScissor(wholeWindow ? nullptr : &area);
        if (!coveredByFirstItem(area)) {
            glClearColor(m_tClearColor.r, m_tClearColor.g, m_tClearColor.b, m_tClearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
            m_uCurFilled += (unsigned long long)area.area();
        }
    }
    const FrameItem* open = nullptr;
    for (const FrameItem& it : m_tFrame.items()) {
        if (!it.bounds.intersects(area)) continue;
        const bool joins = open && open->sameState(it) && m_tBatch.quads().size() < kMaxQuadsPerBatch;
        if (!joins) {
            flush();
            m_tBatch.start(it.texture, it.blend);
            m_bBatchClipped = it.clipped || !wholeWindow;
            m_tBatchScissor = it.clipped ? intersectRects(it.clip, area) : area;
            open = &it;
        }
        m_tBatch.append(&it.quad, 1);
        m_uCurFilled += (unsigned long long)intersectRects(it.bounds, m_tBatchScissor).area();
    }
    flush();
}

// True when the first item drawn into the area paints every pixel of it
// without blending (an opaque backdrop): clearing first would be wasted fill.
bool GLES2Renderer::coveredByFirstItem(const PixelRect& area) const {
    if (!m_bFastPaths) return false;
    for (const FrameItem& it : m_tFrame.items()) {
        if (!it.bounds.intersects(area)) continue;
        const Quad& q = it.quad;
        if (q.bl.y != q.br.y || q.tl.y != q.tr.y || q.bl.x != q.tl.x || q.br.x != q.tr.x) return false;
        const float sx = m_obDesignSize.width > 0.f ? m_iViewportW / m_obDesignSize.width : 1.f;
        const float sy = m_obDesignSize.height > 0.f ? m_iViewportH / m_obDesignSize.height : 1.f;
        // Pixels whose centres lie inside the quad are the ones it paints.
        const float x0 = std::min(q.bl.x, q.br.x) * sx, x1 = std::max(q.bl.x, q.br.x) * sx;
        const float y0 = std::min(q.bl.y, q.tl.y) * sy, y1 = std::max(q.bl.y, q.tl.y) * sy;
        if (std::ceil(x0 - 0.5f) > area.x0 || std::floor(x1 - 0.5f) < area.x1 - 1 ||
            std::ceil(y0 - 0.5f) > area.y0 || std::floor(y1 - 0.5f) < area.y1 - 1)
            return false;
        if (it.clipped && !(intersectRects(it.clip, area) == area)) return false;
        const bool standardBlend = it.blend.dst == GL_ONE_MINUS_SRC_ALPHA &&
                                   (it.blend.src == GL_SRC_ALPHA || it.blend.src == GL_ONE);
        return (classifyQuad(q, it.texture, standardBlend) & kRunNoBlend) != 0;
    }
    return false;
}

void GLES2Renderer::flush() {
    if (m_tBatch.empty()) return;
    const auto& quads = m_tBatch.quads();
    if (!m_bReady) {
        ++m_uCurDrawCalls;
        m_tBatch.clear();
        return;
    }
    Texture2D* tex = m_tBatch.texture();
    GLuint name = tex ? tex->getName() : 0;
    if (tex && name == 0) {  // a texture that could not be uploaded draws nothing
        ++m_uCurDrawCalls;
        m_tBatch.clear();
        return;
    }
    applyScissor(m_bBatchClipped ? &m_tBatchScissor : nullptr);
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
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
    } else {
        glDisableVertexAttribArray(kAttribTexCoord);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uIndexBuffer);

    // Consecutive quads of the same class form one run; order is kept, so the
    // picture is the same as one draw of the whole batch.
    const BlendFunc& blend = m_tBatch.blend();
    const bool standardBlend = blend.dst == GL_ONE_MINUS_SRC_ALPHA &&
                               (blend.src == GL_SRC_ALPHA || blend.src == GL_ONE);
    m_vRunClass.assign(quads.size(), 0);
    size_t runs = 1;
    if (m_bFastPaths) {
        for (size_t i = 0; i < quads.size(); ++i) {
            m_vRunClass[i] = classifyQuad(quads[i], tex, standardBlend);
            if (i > 0 && m_vRunClass[i] != m_vRunClass[i - 1]) ++runs;
        }
        if (runs > kMaxRunsPerBatch) {  // one run with what every quad allows
            uint8_t common = 0xff;
            for (uint8_t c : m_vRunClass) common &= c;
            m_vRunClass.assign(quads.size(), common);
        }
    }
    size_t first = 0;
    for (size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && m_vRunClass[i] == m_vRunClass[first]) continue;
        drawRun(tex, first, i - first, m_vRunClass[first]);
        first = i;
    }
    m_tBatch.clear();
}

void GLES2Renderer::drawRun(Texture2D* tex, size_t first, size_t count, uint8_t runClass) {
    useProgram(!tex ? m_tColored : (runClass & kRunPlainTexture) ? m_tPlainTextured : m_tTextured);
    setBlending(!(runClass & kRunNoBlend), m_tBatch.blend());
    const bool nearest = (runClass & kRunNearest) != 0;
    if (nearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glDrawElements(GL_TRIANGLES, (GLsizei)(count * 6), GL_UNSIGNED_SHORT,
                   (const void*)(first * 6 * sizeof(GLushort)));
    ++m_uCurDrawCalls;
    if (nearest) {  // only smooth textures are given runs of nearest sampling
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
}

void GLES2Renderer::useProgram(const Program& p) {
    if (m_uCurrentProgram == p.id) return;
    m_uCurrentProgram = p.id;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uProjection, 1, GL_FALSE, m_aProjection);
    if (p.uTexture >= 0) glUniform1i(p.uTexture, 0);
}

void GLES2Renderer::setBlending(bool enabled, const BlendFunc& blend) {
    if (!enabled) {
        if (m_iBlendState != 0) glDisable(GL_BLEND);
        m_iBlendState = 0;
        return;
    }
    if (m_iBlendState != 1) glEnable(GL_BLEND);
    if (m_iBlendState != 1 || !(m_tCurrentBlend == blend)) glBlendFunc(blend.src, blend.dst);
    m_iBlendState = 1;
    m_tCurrentBlend = blend;
}

// Which cheaper path a quad may take without changing a single pixel.
uint8_t GLES2Renderer::classifyQuad(const Quad& q, Texture2D* tex, bool standardBlend) const {
    bool solid = true, white = true;
    for (const V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        solid = solid && v->a == 255;
        white = white && v->r == 255 && v->g == 255 && v->b == 255;
    }
    // Source alpha 1 turns either standard blend into a plain overwrite.
    if (!tex) return solid && standardBlend ? kRunNoBlend : 0;
    uint8_t runClass = solid && white ? kRunPlainTexture : 0;
    const float texW = (float)tex->getPixelsWide(), texH = (float)tex->getPixelsHigh();
    const bool aligned = isPixelAligned(q, texW, texH);
    // Pixel centres sit on texel centres, where smooth sampling reads one texel.
    if (aligned && tex->isAntiAlias()) runClass |= kRunNearest;
    if (solid && standardBlend) {
        float u0 = std::min({q.bl.u, q.br.u, q.tl.u, q.tr.u}) * texW;
        float u1 = std::max({q.bl.u, q.br.u, q.tl.u, q.tr.u}) * texW;
        float v0 = std::min({q.bl.v, q.br.v, q.tl.v, q.tr.v}) * texH;
        float v1 = std::max({q.bl.v, q.br.v, q.tl.v, q.tr.v}) * texH;
        // Smooth sampling off the texel grid also reads the ring of texels around
        // the region: they must be opaque too.
        const int pad = aligned ? 0 : 1;
        const int x0 = (aligned ? (int)std::lround(u0) : (int)std::floor(u0)) - pad;
        const int y0 = (aligned ? (int)std::lround(v0) : (int)std::floor(v0)) - pad;
        const int x1 = (aligned ? (int)std::lround(u1) : (int)std::ceil(u1)) + pad;
        const int y1 = (aligned ? (int)std::lround(v1) : (int)std::ceil(v1)) + pad;
        if (tex->isRectOpaque(x0, y0, x1, y1)) runClass |= kRunNoBlend;
    }
    return runClass;
}

// Axis-aligned, unrotated in the sheet, corners on whole pixels and texels, and
// one texel per pixel (a flip still maps centres onto centres).
bool GLES2Renderer::isPixelAligned(const Quad& q, float texW, float texH) const {
    if (q.bl.y != q.br.y || q.tl.y != q.tr.y || q.bl.x != q.tl.x || q.br.x != q.tr.x) return false;
    if (q.bl.v != q.br.v || q.tl.v != q.tr.v || q.bl.u != q.tl.u || q.br.u != q.tr.u) return false;
    const float sx = m_obDesignSize.width > 0.f ? m_iViewportW / m_obDesignSize.width : 1.f;
    const float sy = m_obDesignSize.height > 0.f ? m_iViewportH / m_obDesignSize.height : 1.f;
    const float px0 = q.bl.x * sx, px1 = q.br.x * sx, py0 = q.bl.y * sy, py1 = q.tl.y * sy;
    const float tu0 = q.bl.u * texW, tu1 = q.br.u * texW, tv0 = q.bl.v * texH, tv1 = q.tl.v * texH;
    if (px0 == px1 || py0 == py1) return false;
    return isWhole(px0) && isWhole(px1) && isWhole(py0) && isWhole(py1) && isWhole(tu0) && isWhole(tv0) &&
           std::fabs(std::fabs(px1 - px0) - std::fabs(tu1 - tu0)) < 1e-3f &&
           std::fabs(std::fabs(py1 - py0) - std::fabs(tv1 - tv0)) < 1e-3f;
}

void GLES2Renderer::applyScissor(const PixelRect* rect) {
    if (!m_bReady) return;
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect->x0, rect->y0, std::max(0, rect->x1 - rect->x0), std::max(0, rect->y1 - rect->y0));
}

// ---- textures ----------------------------------------------------------------------

bool GLES2Renderer::canHoldTextures() const { return m_bReady && isGLContextAvailable(); }

unsigned int GLES2Renderer::createTexture() {
    if (!canHoldTextures()) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

namespace {
void applyFilter(bool smooth) {
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}
}  // namespace

// Gives the handle a width x height RGBA8 picture: `rgba`, or undefined texels
// to be filled in afterwards when it is null.
void GLES2Renderer::defineTexture(unsigned int handle, int width, int height, const uint8_t* rgba, bool smooth) {
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    applyFilter(smooth);
    // Clamp: the only wrap mode GLES2 allows for non-power-of-two sheets.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    size_t& held = m_mapTextureBytes[handle];
    m_uTextureBytes += (size_t)width * height * 4 - held;
    held = (size_t)width * height * 4;
}

void GLES2Renderer::uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba,
                                  bool smooth) {
    if (!canHoldTextures() || handle == 0 || !rgba || width <= 0 || height <= 0) return;
    defineTexture(handle, width, height, rgba, smooth);
}

bool GLES2Renderer::uploadTextureRows(unsigned int handle, int width, int height, bool smooth,
                                      const RowFill& fill) {
    if (!canHoldTextures() || handle == 0 || width <= 0 || height <= 0) return false;
    defineTexture(handle, width, height, nullptr, smooth);
    return forEachBand(width, height, fill, [&](const uint8_t* rows, int y, int count) {
        glBindTexture(GL_TEXTURE_2D, handle);  // a fill may bind another texture
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, count, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    });
}

void GLES2Renderer::setTextureSmooth(unsigned int handle, bool smooth) {
    if (!canHoldTextures() || handle == 0) return;
    glBindTexture(GL_TEXTURE_2D, handle);
    applyFilter(smooth);
}

void GLES2Renderer::deleteTexture(unsigned int handle) {
    if (!canHoldTextures() || handle == 0) return;
    GLuint name = handle;
    glDeleteTextures(1, &name);
    auto it = m_mapTextureBytes.find(handle);
    if (it != m_mapTextureBytes.end()) {
        m_uTextureBytes -= it->second;
        m_mapTextureBytes.erase(it);
    }
}

// ---- context loss --------------------------------------------------------------------

void GLES2Renderer::onContextLost() {
    forgetGLObjects();
    m_tBatch.clear();
    m_vScissors.clear();
}


void GLES2Renderer::onContextRestored() { initGL(); }

}  // namespace engine
