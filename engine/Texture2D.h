// An RGBA8 texture. Its size is known without a GL context (headless runs create
// sprites from it); the renderer's handle exists only while the renderer can hold
// textures and is rebuilt through the GL resource registry after a context loss.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "Ref.h"
#include "Types.h"
#include "render/GLResources.h"

namespace engine {

class Image;
struct ImageData;

class Texture2D : public Ref, public GLResource {
public:
    Texture2D();
    ~Texture2D() override;

    // Takes the pixels (moved in). sourcePath: the file they came from, so that a
    // new context can decode it again instead of keeping the pixels in memory.
    bool initWithImageData(ImageData&& image, const std::string& sourcePath = "");
    bool initWithImage(Image* image);
    // Size only: the pixels are decoded from the file when a GL context first
    // needs them, so runs without GL never pay for decoding.
    bool initWithFileSize(int width, int height, const std::string& sourcePath);
    // Straight from a PNG file (full path) into the renderer a band of rows at a
    // time, never holding the whole decoded picture. False when the renderer
    // cannot hold textures now or the file is no PNG it can stream (interlaced,
    // another format: decode it whole instead) or is broken (logged).
    bool initWithPngFile(const std::string& fullPath);
    bool initWithRGBA(const uint8_t* rgba, int width, int height);
    // A white picture whose alpha is the given 8-bit coverage (text).
    bool initWithAlpha(const uint8_t* alpha, int width, int height);

    int getPixelsWide() const { return m_iWidth; }
    int getPixelsHigh() const { return m_iHeight; }
    Size getContentSize() const { return Size((float)m_iWidth, (float)m_iHeight); }
    const std::string& getPath() const { return m_strPath; }

    // The current renderer's handle; uploads lazily on first use (also after the
    // renderer was replaced); 0 while the renderer holds no textures.
    unsigned int getName();
    bool hasPixels() const { return !m_vPixels.empty(); }
    // Changes whenever the picture may have: every initialisation and upload
    // takes a number no texture had before, so a drawn frame can tell it apart.
    unsigned int getContentSerial() const { return m_uContentSerial; }

    // Smooth (linear) by default; alias = nearest, for pixel-exact glyph sheets.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return m_bAntiAlias; }

    // True when every texel of the half-open box [x0,x1) x [y0,y1) (rows from
    // the top, clamped to the picture) has alpha 255. Known once the pixels
    // have been uploaded; false before, so callers fall back to blending.
    bool isRectOpaque(int x0, int y0, int x1, int y1) const;

    // Called after a context loss when the texture has neither a source file nor
    // kept pixels (label textures re-render themselves through it).
    void setReloadFunction(std::function<void(Texture2D*)> fn) { m_fnReload = std::move(fn); }

    // GLResource
    void onGLContextLost() override;
    void onGLContextRestored() override;

private:
    void upload();
    void deleteGLName();
    // True when the handle is the current renderer's, which can still use it.
    bool isHeldByCurrentRenderer() const;
    void buildOpaqueMask();
    // A mask of the picture's size with no texel marked opaque yet.
    void clearOpaqueMask();
    // No mask (pixels not known): every region answers false.
    void dropOpaqueMask();
    // The mask's answer for a clamped, non-empty box, read word by word.
    bool scanOpaque(int x0, int y0, int x1, int y1) const;
    // Marks the opaque texels of `rows` rows from row y (RGBA8, picture width).
    void markOpaqueRows(const uint8_t* rows, int y, int count);
    // Streams the file into a new handle of the current renderer at this size.
    bool streamFromPng(const std::string& fullPath, bool sizeMustMatch);
    void takeNewContentSerial();

    int m_iWidth = 0, m_iHeight = 0;
    unsigned int m_uName = 0;
    unsigned int m_uNameOwner = 0;  // serial of the renderer that gave m_uName
    unsigned int m_uContentSerial = 0;
    bool m_bAntiAlias = true;
    std::string m_strPath;
    std::vector<uint8_t> m_vPixels;  // kept until uploaded, or for good when there is no file
    std::function<void(Texture2D*)> m_fnReload;
    // One bit per texel, set where alpha is 255; rows padded to whole words. It
    // outlives the dropped pixels so that the renderer can skip blending.
    std::vector<uint64_t> m_vOpaqueMask;
    size_t m_uMaskWordsPerRow = 0;
    // Answers given for clamped boxes (packed x0, y0, x1, y1), forgotten with
    // every change of the mask; bounded, so odd boxes cannot make it grow.
    static constexpr size_t kOpaqueAnswersKept = 1024;
    mutable std::unordered_map<uint64_t, bool> m_mapOpaqueAnswers;
};

}  // namespace engine
