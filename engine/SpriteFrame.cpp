// Sprite frames: a texture reference plus where the picture lies in it.
#include "SpriteFrame.h"
#include "Log.h"
#include "Texture2D.h"
#include "TextureCache.h"

namespace engine {

// Builds reference-counted frames that keep their texture alive for as long as they exist. The
// create overloads fill in defaults for an unrotated, untrimmed picture and end in the full
// createWithTexture, which autoreleases the result.
SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return create(textureFile, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    Texture2D* tex = TextureCache::getInstance()->addImage(textureFile);
    // Unlike a sprite made from a missing file, a frame is not created at all, so callers must
    // check for nullptr.
    if (!tex) return nullptr;
    return createWithTexture(tex, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    SpriteFrame* f = new SpriteFrame();
    if (f->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        f->autorelease();
        return f;
    }
    delete f;
    return nullptr;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                  const Vec2& offset, const Size& originalSize) {
    setTexture(texture);
    m_obRect = rect;
    m_bRotated = rotated;
    m_obOffset = offset;
    m_obOriginalSize = originalSize;
    // A sheet without source sizes: the picture is untrimmed.
    if (m_obOriginalSize.width <= 0.f || m_obOriginalSize.height <= 0.f) m_obOriginalSize = rect.size;
    return true;
}

SpriteFrame::~SpriteFrame() { ENGINE_SAFE_RELEASE(m_pTexture); }

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == m_pTexture) return;
    // The new texture is retained before the old one is let go, and null simply clears the
    // reference.
    ENGINE_SAFE_RETAIN(texture);
    ENGINE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
}

}  // namespace engine
