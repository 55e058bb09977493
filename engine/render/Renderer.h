// The drawing seam between nodes and GL. Nodes hand over quads already in
// design space; the renderer batches consecutive quads that share a texture
// and blend function, and holds the textures' pixels under its own handles.
// GLES2Renderer draws them, NullRenderer counts them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "../Types.h"

namespace engine {

class Texture2D;

struct V2F_C4B_T2F {
    float x, y;           // design-space position
    uint8_t r, g, b, a;   // colour times opacity
    float u, v;           // texture coordinates, 0..1
};

struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

class Renderer {
public:
    Renderer();
    // A renderer that goes away while installed is uninstalled first.
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer every node draws with; set by the host (GLES2 or null).
    static Renderer* getInstance();
    static void setInstance(Renderer* renderer);
    // The one a host installed, or null while the stand-in null renderer serves.
    static Renderer* getInstalled();
    // Uninstalls the host's renderer and clears the stand-in's records.
    static void resetInstance();

    // Design resolution mapped onto the viewport (exact fit: stretched).
    virtual void beginFrame(const Size& designSize, int viewportWidth, int viewportHeight,
                            const Color4F& clearColor) = 0;
    virtual void endFrame() = 0;  // flushes the last batch

    // texture may be null: the quads are drawn in their vertex colour alone.
    virtual void drawQuads(Texture2D* texture, const Quad* quads, size_t count,
                           const BlendFunc& blend) = 0;
    // Clipping rectangles in design space; nested rectangles intersect.
    virtual void pushScissor(const Rect& designRect) = 0;
    virtual void popScissor() = 0;

    // Reads the last drawn frame back as tightly packed RGBA rows, top row first.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    // Draws the last frame afresh and whole into a scratch picture and reads it
    // back like readPixels: what the kept picture must equal (tests, checks).
    // False from a renderer that draws no pixels.
    virtual bool readFullRedraw(int& width, int& height, std::vector<uint8_t>& rgba) {
        width = height = 0;
        rgba.clear();
        return false;
    }

    // A lost GL context: drop every GL name (they are already gone); then rebuild
    // shaders and buffers once the new context is current.
    virtual void onContextLost() = 0;
    virtual void onContextRestored() = 0;

    // ---- textures: RGBA8 pictures held by the renderer under a handle ----------
    // Handles are the renderer's own (0 = none) and mean nothing to another
    // renderer: a texture keeps the serial of the one that gave it its handle.
    // True while uploads are taken (GL: a current context and built shaders).
    virtual bool canHoldTextures() const = 0;
    // A new handle, 0 when none can be made.
    virtual unsigned int createTexture() = 0;
    // Replaces the whole picture: width * height RGBA8 texels, rows in memory
    // order, sampled smooth (linear) or nearest, clamped at the edges.
    virtual void uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba,
                               bool smooth) = 0;
    // Replaces the whole picture a band of rows at a time, so the caller never
    // holds it whole: `fill(dst, y, rows)` writes rows [y, y + rows) into dst
    // (rows * width * 4 bytes) and says whether it could. False, and the handle
    // holds no usable picture, when a fill failed.
    using RowFill = std::function<bool(uint8_t* dst, int y, int rows)>;
    virtual bool uploadTextureRows(unsigned int handle, int width, int height, bool smooth,
                                   const RowFill& fill) = 0;
    virtual void setTextureSmooth(unsigned int handle, bool smooth) = 0;
    // Runs `fill` over the picture in bands of a few hundred kilobytes and hands
    // each band to `take(rows, y, count)`; false when a fill failed.
    static bool forEachBand(int width, int height, const RowFill& fill,
                            const std::function<void(const uint8_t* rows, int y, int count)>& take);
    virtual void deleteTexture(unsigned int handle) = 0;
    // Unique per renderer object in this process, never 0.
    unsigned int getSerial() const { return m_uSerial; }

    // True when nodes should be drawn on whole pixels (Node::setDrawPixelGrid).
    virtual bool wantsPixelGrid() const { return false; }
    // The next frame is drawn whole even if nothing changed (the window was
    // uncovered, or what it showed was lost).
    virtual void invalidateFrame() {}
    // False when the last frame drew the same as the one before: nothing was
    // drawn and the host need not present it.
    bool wasFrameDrawn() const { return m_bFrameDrawn; }

    // Statistics of the last finished frame, for tests and benchmarks: draw
    // calls issued (0 for a frame not drawn), quads the nodes handed over,
    // window pixels written (a quad counts its clipped bounding box).
    unsigned int getDrawCalls() const { return m_uDrawCalls; }
    unsigned int getQuadCount() const { return m_uQuads; }
    unsigned long long getFilledPixels() const { return m_uFilledPixels; }
    // Frames left undrawn because nothing changed, since this renderer was made.
    unsigned int getSkippedFrames() const { return m_uSkippedFrames; }
    // Bytes of texture storage the renderer holds now.
    size_t getTextureBytes() const { return m_uTextureBytes; }

protected:
    unsigned int m_uDrawCalls = 0, m_uQuads = 0;
    unsigned long long m_uFilledPixels = 0;
    unsigned int m_uSkippedFrames = 0;
    bool m_bFrameDrawn = true;
    size_t m_uTextureBytes = 0;

private:
    unsigned int m_uSerial;
};

// Writes RGBA rows (top first) as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
