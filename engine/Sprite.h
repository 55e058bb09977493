// A textured quad node: from an image file, a sprite frame, or blank with a
// texture rectangle and a colour (a solid rectangle). Missing files or frames
// give an empty sprite of size zero (never nullptr) and one log line.
#pragma once
#include <string>
#include "Node.h"
#include "render/Renderer.h"

namespace engine {

class Texture2D;
class SpriteFrame;

class Sprite : public Node {
public:
    Sprite();
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    // ---- texture and rectangle ------------------------------------------
    virtual void setTexture(Texture2D* texture);  // retained; the rectangle is kept
    Texture2D* getTexture() const { return m_pTexture; }
    // Rectangle in texture pixels (origin top left); also sets the content size.
    // Without a texture the sprite is a solid rectangle of that size in its colour.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    // Where the (possibly trimmed) picture sits inside the content size.
    const Vec2& getOffsetPosition() const { return m_obOffsetPosition; }

    // ---- frames -----------------------------------------------------------
    virtual void setDisplayFrame(SpriteFrame* frame);  // nullptr is ignored
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    void setDisplayFrameWithName(const std::string& name);
    // The frame currently shown (a new frame object describing texture and rectangle).
    SpriteFrame* displayFrame();
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // ---- looks ------------------------------------------------------------
    void setFlipX(bool flip) { m_bFlipX = flip; }
    void setFlipY(bool flip) { m_bFlipY = flip; }
    bool isFlipX() const { return m_bFlipX; }
    bool isFlipY() const { return m_bFlipY; }
    void setBlendFunc(const BlendFunc& blend) { m_tBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_tBlendFunc; }

    // ---- drawing ----------------------------------------------------------
    void draw() override;
    // The sprite's quad in design space from its world transform and displayed
    // colour and opacity (alpha = opacity / 255; colour is not premultiplied).
    Quad computeQuad() const;

protected:
    void setTextureCoords(const Rect& rect);

    Texture2D* m_pTexture = nullptr;  // retained
    Rect m_obRect;
    bool m_bRectRotated = false;
    Vec2 m_obOffsetPosition;
    Vec2 m_obUnflippedOffsetPositionFromCenter;
    float m_fU0 = 0.f, m_fV0 = 0.f, m_fU1 = 0.f, m_fV1 = 0.f;  // texture coordinate box
    bool m_bFlipX = false, m_bFlipY = false;
    BlendFunc m_tBlendFunc;
    SpriteFrame* m_pDisplayedFrame = nullptr;  // retained; last frame set, for isFrameDisplayed
};

}  // namespace engine
