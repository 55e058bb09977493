// The CPU renderer for machines without a GPU: the frame is recorded and
// compared with the one before exactly as the GL renderer does it, and only
// the changed rectangles are drawn again, with pixman, into a picture held in
// memory that the host copies to the window. No GL context is needed.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "../FrameDamage.h"
#include "../Renderer.h"
#include "QuadRaster.h"

namespace engine {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer() override;

    void beginFrame(const Size& designSize, int viewportWidth, int viewportHeight,
                    const Color4F& clearColor) override;
    void endFrame() override;
    void drawQuads(Texture2D* texture, const Quad* quads, size_t count,
                   const BlendFunc& blend) override;
    void pushScissor(const Rect& designRect) override;
    void popScissor() override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool readFullRedraw(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Nothing of the picture is lost with a window; textures are dropped so
    // that every texture uploads again as after a GL context loss.
    void onContextLost() override;
    void onContextRestored() override;
    void invalidateFrame() override { m_bPictureValid = false; }
    // The window rectangles the last frame changed (origin bottom left): empty
    // for a frame not drawn.
    const std::vector<PixelRect>& getDamage() const { return m_vDamage; }

    bool canHoldTextures() const override { return true; }
    unsigned int createTexture() override;
    void uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba,
                       bool smooth) override;
    bool uploadTextureRows(unsigned int handle, int width, int height, bool smooth,
                           const RowFill& fill) override;
    void setTextureSmooth(unsigned int handle, bool smooth) override;
    void deleteTexture(unsigned int handle) override;
    bool wantsPixelGrid() const override { return true; }

    // Off: every frame is cleared and drawn whole (for comparisons).
    void setIncrementalEnabled(bool enabled) {
        m_bIncremental = enabled;
        m_bPictureValid = false;
    }
    // The picture: ARGB words (alpha in the top byte), rows top first,
    // stride() words apart.
    const uint32_t* pixels() const { return m_tCanvas.pixels; }
    int width() const { return m_tCanvas.width; }
    int height() const { return m_tCanvas.height; }
    int stride() const { return m_tCanvas.stride; }
    // Frames of this size are drawn straight into this memory (a window's own
    // pixels, 32 bits with the colour in the low three bytes), not into the
    // renderer's: nothing is copied to show them. Given anew whenever it may
    // have moved; null gives it up. A change means the whole picture is drawn
    // next time. The memory must stay while it is the target.
    void setTarget(uint32_t* pixels, int width, int height, int stride);
    bool drawsIntoTarget() const { return m_pTarget && m_tCanvas.pixels == m_pTarget; }

    // Larger textures are refused (logged): GL drivers stop at about this too.
    static const int kMaxTextureSide = 8192;

private:
    struct Held {
        SoftTexture texture;
        size_t bytes = 0;
    };
    bool ensureCanvas(Canvas& canvas, std::vector<uint32_t>& store, int w, int h);
    bool ensureFrameCanvas(int w, int h);
    void dropCanvas();
    // Clears `area` (window pixels, origin bottom left) and draws into it every
    // recorded item that reaches it.
    void drawArea(Canvas& canvas, const PixelRect& area);
    PixelRect toCanvas(const PixelRect& r, int height) const;
    bool firstOverwrites(const Canvas& canvas, const PixelRect& area);
    static bool pairsWithNext(const std::vector<FrameItem>& items, size_t i);
    void noteSkip(QuadSkip cause);
    bool sourceOpaque(const FrameItem& it, const SoftTexture* tex);
    Held* prepareTexture(unsigned int handle, int width, int height, bool smooth);
    void releaseTexture(Held& held);
    static void makeViews(SoftTexture& tex);

    FrameRecord m_tFrame, m_tLastFrame;
    std::vector<PixelRect> m_vScissors, m_vDamage;
    Canvas m_tCanvas;
    std::vector<uint32_t> m_vPixels;
    uint32_t* m_pTarget = nullptr;  // see setTarget
    int m_iTargetW = 0, m_iTargetH = 0, m_iTargetStride = 0;
    bool m_bPictureValid = false;
    bool m_bIncremental = true;
    Size m_obDesignSize;
    Color4F m_tClearColor;
    QuadRaster m_tRaster;
    std::map<unsigned int, Held> m_mapTextures;
    unsigned int m_uNextTexture = 1;
    unsigned int m_uLoggedSkips = 0;
    unsigned int m_uCurDrawCalls = 0;
    unsigned long long m_uCurFilled = 0;
};

}  // namespace engine
