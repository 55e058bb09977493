// One picture inside a sprite sheet: its rectangle in the sheet, whether it is
// stored rotated, and how a trimmed picture sits inside its original size.
#pragma once
#include <string>
#include "Ref.h"
#include "Types.h"

namespace engine {

class Texture2D;

// rect: position in the sheet (pixels, origin top left) and the picture's size as
// displayed. A rotated frame is stored turned 90 degrees clockwise, so it covers
// rect.size.height x rect.size.width pixels of the sheet.
// offset: centre of the trimmed picture minus the centre of the original, y up.
// originalSize: the untrimmed picture size (the sprite's content size).
class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect, bool rotated,
                               const Vec2& offset, const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_pTexture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return m_obRect; }
    void setRect(const Rect& rect) { m_obRect = rect; }
    bool isRotated() const { return m_bRotated; }
    const Vec2& getOffset() const { return m_obOffset; }
    const Size& getOriginalSize() const { return m_obOriginalSize; }

private:
    Texture2D* m_pTexture = nullptr;  // retained
    Rect m_obRect;
    bool m_bRotated = false;
    Vec2 m_obOffset;
    Size m_obOriginalSize;
};

}  // namespace engine
