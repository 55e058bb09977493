// The drawing seam between nodes and GL. Nodes hand over quads already in
// design space; the renderer batches consecutive quads that share a texture
// and blend function. GLES2Renderer draws them, NullRenderer counts them.
#pragma once
#include <cstdint>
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
    virtual ~Renderer() = default;

    // The renderer every node draws with; set by the host (GLES2 or null).
    static Renderer* getInstance();
    static void setInstance(Renderer* renderer);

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

    // A lost GL context: drop every GL name (they are already gone); then rebuild
    // shaders and buffers once the new context is current.
    virtual void onContextLost() = 0;
    virtual void onContextRestored() = 0;

    // Statistics of the last finished frame, for tests and benchmarks.
    unsigned int getDrawCalls() const { return m_uDrawCalls; }
    unsigned int getQuadCount() const { return m_uQuads; }

protected:
    unsigned int m_uDrawCalls = 0, m_uQuads = 0;
};

// Writes RGBA rows (top first) as a PNG; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
