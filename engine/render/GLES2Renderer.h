// The GL renderer: GLES2 only (also valid WebGL1: no vertex array objects, no
// GLES3), tinted and plain textured shaders and a colour one, CPU-side batching
// into a dynamic vertex buffer with a static index buffer, nested scissor
// clipping, and the GL textures. Quads that cannot show the difference skip
// blending, colour and filtering work.
#pragma once
#include <cstdint>
#include <vector>
#include "QuadBatcher.h"
#include "Renderer.h"

namespace engine {

class GLES2Renderer : public Renderer {
public:
    GLES2Renderer();
    ~GLES2Renderer() override;

    // Needs a current GLES2 context; compiles the shaders and creates the buffers.
    // Marks the GL context available for textures. False + log on failure.
    bool initGL();
    bool isReady() const { return m_bReady; }

    void beginFrame(const Size& designSize, int viewportWidth, int viewportHeight,
                    const Color4F& clearColor) override;
    void endFrame() override;
    void drawQuads(Texture2D* texture, const Quad* quads, size_t count,
                   const BlendFunc& blend) override;
    void pushScissor(const Rect& designRect) override;
    void popScissor() override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    void onContextLost() override;
    void onContextRestored() override;

    bool canHoldTextures() const override;
    unsigned int createTexture() override;
    void uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba,
                       bool smooth) override;
    void setTextureSmooth(unsigned int handle, bool smooth) override;
    void deleteTexture(unsigned int handle) override;

    static const size_t kMaxQuadsPerBatch = 4096;  // fits 16-bit indices

    // Cheaper drawing for quads where it gives the same pixels: blending off for
    // opaque pictures at full opacity, no colour multiply for white ones, nearest
    // sampling where texels land 1:1 on pixels. On by default; off to compare.
    void setFastPathsEnabled(bool enabled) { m_bFastPaths = enabled; }
    bool areFastPathsEnabled() const { return m_bFastPaths; }

private:
    struct Program {
        unsigned int id = 0;
        int aPosition = -1, aColor = -1, aTexCoord = -1;
        int uProjection = -1, uTexture = -1;
    };
    struct ProgramSource {
        Program GLES2Renderer::*member;
        const char* fragment;
    };
    // Every program with its fragment shader: building, forgetting and deleting
    // all walk this one list, so a context loss cannot leave one of them stale.
    static const ProgramSource kPrograms[];
    bool buildProgram(Program& p, const char* vs, const char* fs);
    // Forgets every GL name without calling GL (the context is gone or new).
    void forgetGLObjects();
    void flush();
    uint8_t classifyQuad(const Quad& q, Texture2D* tex, bool standardBlend) const;
    bool isPixelAligned(const Quad& q, float texW, float texH) const;
    void drawRun(Texture2D* tex, size_t first, size_t count, uint8_t runClass);
    void useProgram(const Program& p);
    void setBlending(bool enabled, const BlendFunc& blend);
    void applyScissor();

    Program m_tTextured, m_tColored, m_tPlainTextured;
    unsigned int m_uCurrentProgram = 0;  // cached GL state, forgotten every frame
    int m_iBlendState = -1;              // -1 unknown, 0 off, 1 on with m_tCurrentBlend
    BlendFunc m_tCurrentBlend;
    bool m_bFastPaths = true;
    std::vector<uint8_t> m_vRunClass;
    unsigned int m_uVertexBuffer = 0, m_uIndexBuffer = 0;
    bool m_bReady = false;
    QuadBatcher m_tBatch;
    std::vector<Rect> m_vScissors;  // design space, already intersected
    Size m_obDesignSize;
    int m_iViewportW = 0, m_iViewportH = 0;
    float m_aProjection[16] = {};
    unsigned int m_uCurDrawCalls = 0, m_uCurQuads = 0;
};

}  // namespace engine
