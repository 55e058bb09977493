// The GL renderer: GLES2 only (also valid WebGL1: no vertex array objects, no
// GLES3), one textured and one colour shader, CPU-side batching into a dynamic
// vertex buffer with a static index buffer, nested scissor clipping.
#pragma once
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

    static const size_t kMaxQuadsPerBatch = 4096;  // fits 16-bit indices

private:
    struct Program {
        unsigned int id = 0;
        int aPosition = -1, aColor = -1, aTexCoord = -1;
        int uProjection = -1, uTexture = -1;
    };
    bool buildProgram(Program& p, const char* vs, const char* fs);
    void flush();
    void applyScissor();

    Program m_tTextured, m_tColored;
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
