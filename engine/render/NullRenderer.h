// A renderer that draws nothing: it applies the same batching rule as the GL
// renderer and records the batches of the frame, for tests and headless runs.
#pragma once
#include <vector>
#include "QuadBatcher.h"
#include "Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    struct Batch {
        Texture2D* texture;  // not retained: valid only while the frame's nodes live
        BlendFunc blend;
        Rect scissor;        // design space; size 0 when there is no clip
        bool clipped;
        std::vector<Quad> quads;
    };

    void beginFrame(const Size& designSize, int viewportWidth, int viewportHeight,
                    const Color4F& clearColor) override;
    void endFrame() override;
    void drawQuads(Texture2D* texture, const Quad* quads, size_t count,
                   const BlendFunc& blend) override;
    void pushScissor(const Rect& designRect) override;
    void popScissor() override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;  // always false
    void onContextLost() override {}
    void onContextRestored() override {}

    // Batches of the last finished frame (or of the frame being drawn, before endFrame).
    const std::vector<Batch>& getBatches() const { return m_vBatches; }
    // Switch off to save the copies in long headless runs; counting goes on.
    void setRecording(bool on) { m_bRecording = on; }

private:
    void flush();

    QuadBatcher m_tBatch;
    std::vector<Rect> m_vScissors;
    std::vector<Batch> m_vBatches, m_vCurrent;
    unsigned int m_uCurDrawCalls = 0, m_uCurQuads = 0;
    bool m_bRecording = true;
    bool m_bInFrame = false;
};

}  // namespace engine
