// A renderer that draws nothing: it applies the same batching rule as the GL
// renderer and records the batches of the frame, for tests and headless runs.
// It takes texture uploads as a GL renderer would and counts them.
#pragma once
#include <map>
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

    bool canHoldTextures() const override { return true; }
    unsigned int createTexture() override;
    void uploadTexture(unsigned int handle, int width, int height, const uint8_t* rgba,
                       bool smooth) override;
    bool uploadTextureRows(unsigned int handle, int width, int height, bool smooth,
                           const RowFill& fill) override;
    void setTextureSmooth(unsigned int handle, bool smooth) override;
    void deleteTexture(unsigned int handle) override;

    // A texture as it would sit on the GPU; width 0 until its first upload.
    struct HeldTexture {
        int width = 0, height = 0;
        bool smooth = true;
    };
    // Uploads and their bytes since this renderer was made, and what it holds now.
    unsigned int getTextureUploads() const { return m_uUploads; }
    size_t getUploadedBytes() const { return m_uUploadedBytes; }
    const std::map<unsigned int, HeldTexture>& getHeldTextures() const { return m_mapTextures; }
    // Forgets the recorded frames, counters and held textures; handles already
    // given out are never given again, so a texture that kept one cannot collide.
    void clearRecords();

    // Batches of the last finished frame (or of the frame being drawn, before endFrame).
    const std::vector<Batch>& getBatches() const { return m_vBatches; }
    // Switch off to save the copies in long headless runs; counting goes on.
    void setRecording(bool on) { m_bRecording = on; }

private:
    void flush();
    void hold(HeldTexture& held, int width, int height, bool smooth);

    QuadBatcher m_tBatch;
    std::vector<Rect> m_vScissors;
    std::vector<Batch> m_vBatches, m_vCurrent;
    unsigned int m_uCurDrawCalls = 0, m_uCurQuads = 0;
    bool m_bRecording = true;
    bool m_bInFrame = false;
    std::map<unsigned int, HeldTexture> m_mapTextures;
    unsigned int m_uNextTexture = 1;
    unsigned int m_uUploads = 0;
    size_t m_uUploadedBytes = 0;
};

}  // namespace engine
