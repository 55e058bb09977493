// The GL renderer: GLES2 only (also valid WebGL1: no vertex array objects, no
// GLES3), tinted and plain textured shaders and a colour one, CPU-side batching
// into a dynamic vertex buffer with a static index buffer, nested scissor
// clipping, and the GL textures. Quads that cannot show the difference skip
// blending, colour and filtering work. A frame is recorded first and drawn at
// its end into an offscreen picture that outlives it: only the rectangles that
// changed since the frame before are drawn again, and a frame that changed
// nothing is not drawn at all.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "FrameDamage.h"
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
    void invalidateFrame() override { m_bTargetValid = false; }

    bool canHoldTextures() const override;
    unsigned int createTexture() override;
    void uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba,
                       bool smooth) override;
    bool uploadTextureRows(unsigned int handle, int width, int height, bool smooth,
                           const RowFill& fill) override;
    void setTextureSmooth(unsigned int handle, bool smooth) override;
    void deleteTexture(unsigned int handle) override;

    static const size_t kMaxQuadsPerBatch = 4096;  // fits 16-bit indices

    // Cheaper drawing for quads where it gives the same pixels: blending off for
    // opaque pictures at full opacity, no colour multiply for white ones, nearest
    // sampling where texels land 1:1 on pixels. On by default; off to compare.
    void setFastPathsEnabled(bool enabled) { m_bFastPaths = enabled; }
    bool areFastPathsEnabled() const { return m_bFastPaths; }
    // Drawing only what changed, into the kept offscreen picture. On by default;
    // off, every frame is cleared and drawn whole straight into the window.
    void setIncrementalEnabled(bool enabled);
    bool isIncrementalEnabled() const { return m_bIncremental; }
    // The host's promise that the window's buffer keeps what was drawn into it
    // from one frame to the next (a buffer that is never swapped: an offscreen
    // surface, or a window presented by copying rectangles to the screen). Then
    // the changed rectangles are drawn straight into it, without the offscreen
    // picture and its copy to the window. Off by default.
    void setWindowKeepsPicture(bool keeps);
    // The host's promise that it shows (swaps) only frames that were drawn. Without
    // it, a frame that changed nothing still copies the kept picture into the
    // window's buffer, for hosts that swap after every frame whatever happened.
    void setShowsOnlyDrawnFrames(bool only) { m_bShowsOnlyDrawnFrames = only; }
    // The window rectangles the last frame changed: empty for a frame not
    // drawn, the whole window when the buffer is swapped.
    const std::vector<PixelRect>& getDamage() const { return m_vDamage; }
    // The kept picture and the statistics are left as they were.
    bool readFullRedraw(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Nodes drawn on whole pixels (Node::setDrawPixelGrid) in frames the
    // director draws. On by default.
    void setPixelSnapEnabled(bool enabled) { m_bPixelSnap = enabled; }
    bool wantsPixelGrid() const override { return m_bPixelSnap; }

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
    // Draws the recorded items that touch `area` (window pixels), clipped to it.
    void drawItems(const PixelRect& area, bool wholeWindow);
    bool coveredByFirstItem(const PixelRect& area) const;
    void flush();
    uint8_t classifyQuad(const Quad& q, Texture2D* tex, bool standardBlend) const;
    bool isPixelAligned(const Quad& q, float texW, float texH) const;
    void drawRun(Texture2D* tex, size_t first, size_t count, uint8_t runClass);
    void useProgram(const Program& p);
    void setBlending(bool enabled, const BlendFunc& blend);
    void applyScissor(const PixelRect* rect);
    // The offscreen picture at the viewport's size; false when GL cannot make one.
    bool ensureTarget();
    void deleteTarget();
    void copyTargetToWindow();
    void defineTexture(unsigned int handle, int width, int height, const uint8_t* rgba, bool smooth);
    bool readBound(int width, int height, std::vector<uint8_t>& rgba);

    Program m_tTextured, m_tColored, m_tPlainTextured;
    unsigned int m_uCurrentProgram = 0;  // cached GL state, forgotten every frame
    int m_iBlendState = -1;              // -1 unknown, 0 off, 1 on with m_tCurrentBlend
    BlendFunc m_tCurrentBlend;
    bool m_bFastPaths = true;
    std::vector<uint8_t> m_vRunClass;
    unsigned int m_uVertexBuffer = 0, m_uIndexBuffer = 0;
    bool m_bReady = false;
    QuadBatcher m_tBatch;
    std::vector<PixelRect> m_vScissors;  // window pixels, already intersected
    FrameRecord m_tFrame, m_tLastFrame;
    bool m_bIncremental = true;
    bool m_bPixelSnap = true;
    unsigned int m_uTargetFbo = 0, m_uTargetTexture = 0;
    int m_iTargetW = 0, m_iTargetH = 0;
    bool m_bTargetValid = false;   // holds m_tLastFrame's picture
    bool m_bTargetFailed = false;  // no offscreen picture on this context: draw whole frames
    PixelRect m_tBatchScissor;     // the scissor of the open batch
    bool m_bBatchClipped = false;
    Color4F m_tClearColor;
    std::map<unsigned int, size_t> m_mapTextureBytes;
    bool m_bWindowKeepsPicture = false;
    bool m_bShowsOnlyDrawnFrames = false;
    std::vector<PixelRect> m_vDamage;
    Size m_obDesignSize;
    int m_iViewportW = 0, m_iViewportH = 0;
    float m_aProjection[16] = {};
    unsigned int m_uCurDrawCalls = 0;
    unsigned long long m_uCurFilled = 0;
};

}  // namespace engine
