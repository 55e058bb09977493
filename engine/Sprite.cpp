// Sprites: one quad from a texture rectangle (rotated frames included), placed
// inside the untrimmed size by the frame's offset, flipped, tinted and faded.
#include "Sprite.h"
#include "Log.h"
#include "SpriteFrame.h"
#include "SpriteFrameCache.h"
#include "Texture2D.h"
#include "TextureCache.h"

namespace engine {

// Turns a texture rectangle into one coloured quad in design space for the renderer. The create
// functions run an init variant, and these funnel into the three-argument initWithTexture, which
// sets defaults, then texture, then rectangle. Frames go through setDisplayFrame, which replaces
// the offset, texture, rectangle and content size together. setTextureCoords keeps the texture box
// in step with texture, rectangle and rotation, so it runs again whenever one of the setters
// changes them. computeQuad then combines that box with the flips, the offset, the world transform
// and the displayed colour on each draw.
Sprite::Sprite() = default;

Sprite::~Sprite() {
    ENGINE_SAFE_RELEASE(m_pTexture);
    ENGINE_SAFE_RELEASE(m_pDisplayedFrame);
}

// Shared by the create functions: a successful init hands the sprite to the autorelease pool, so a
// caller that keeps it must retain it or add it to a parent. A failed init deletes it and gives
// nullptr.
template <class F>
static Sprite* makeSprite(F&& initFn) {
    Sprite* s = new Sprite();
    if (initFn(s)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, false); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

// The empty sprite: no texture, size zero, draws nothing until given a rectangle.
bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect r;
    if (texture) r.size = texture->getContentSize();
    return initWithTexture(texture, r, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_bFlipX = m_bFlipY = false;
    m_obUnflippedOffsetPositionFromCenter = Vec2();
    m_tBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setTexture(texture);
    // The rectangle's own size doubles as the untrimmed size here, so the content box fits the
    // picture exactly.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) log("Sprite: image '%s' missing, empty sprite", file.c_str());
    return initWithTexture(tex);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) {
        log("Sprite: image '%s' missing, empty sprite", file.c_str());
        // The requested rectangle is dropped on purpose: kept without a texture, it would be drawn
        // as a solid block of that size.
        return Sprite::init();
    }
    return initWithTexture(tex, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Starts from the empty sprite, so a null frame leaves a valid sprite of size zero.
    if (!Sprite::init()) return false;
    if (frame) setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) log("Sprite: frame '%s' missing, empty sprite", name.c_str());
    return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_pTexture) return;
    ENGINE_SAFE_RETAIN(texture);
    ENGINE_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    setTextureCoords(m_obRect);  // same rectangle, new sheet size
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // The rotation flag must be set before setTextureCoords, which reads it to choose the sides of
    // the region.
    m_bRectRotated = rotated;
    m_obRect = rect;
    setContentSize(untrimmedSize);
    setTextureCoords(rect);
}

// Converts pixels to fractions of the sheet. A rotated 30 x 40 picture at (10, 20) in a 100 x 200
// sheet covers 40 x 30 pixels, giving u 0.1 to 0.5 and v 0.1 to 0.25. Without a usable texture the
// box stays zero, which also avoids dividing by zero.
void Sprite::setTextureCoords(const Rect& rect) {
    m_fU0 = m_fV0 = m_fU1 = m_fV1 = 0.f;
    if (!m_pTexture || m_pTexture->getPixelsWide() <= 0 || m_pTexture->getPixelsHigh() <= 0) return;
    const float w = (float)m_pTexture->getPixelsWide(), h = (float)m_pTexture->getPixelsHigh();
    // In the sheet a rotated picture is rect.height wide and rect.width tall.
    const float sw = m_bRectRotated ? rect.size.height : rect.size.width;
    const float sh = m_bRectRotated ? rect.size.width : rect.size.height;
    m_fU0 = rect.origin.x / w;
    m_fU1 = (rect.origin.x + sw) / w;
    m_fV0 = rect.origin.y / h;
    m_fV1 = (rect.origin.y + sh) / h;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Retained before the old one is released, since the same frame may be set again while this
    // sprite holds its last reference.
    frame->retain();
    ENGINE_SAFE_RELEASE(m_pDisplayedFrame);
    m_pDisplayedFrame = frame;
    m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setDisplayFrameWithName(const std::string& name) {
    // An unknown name yields nullptr, which setDisplayFrame ignores, so the sprite keeps its
    // present picture.
    setDisplayFrame(SpriteFrameCache::getInstance()->spriteFrameByName(name));
}

SpriteFrame* Sprite::displayFrame() {
    return SpriteFrame::createWithTexture(m_pTexture, m_obRect, m_bRectRotated,
                                          m_obUnflippedOffsetPositionFromCenter, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    // Compares texture, rectangle and rotation rather than pointers, so a separate frame object
    // for the same region matches too. Offset and original size are not compared.
    return frame->getTexture() == m_pTexture && frame->getRect().equals(m_obRect) &&
           frame->isRotated() == m_bRectRotated;
}

Quad Sprite::computeQuad() const {
    // Where the trimmed picture starts inside the content box; flips mirror the offset.
    Vec2 rel = m_obUnflippedOffsetPositionFromCenter;
    if (m_bFlipX) rel.x = -rel.x;
    if (m_bFlipY) rel.y = -rel.y;
    const Size& cs = getContentSize();
    // Centres the trimmed picture in the content box, then shifts it by the offset. With content
    // 100 x 80, picture 60 x 40 and offset (5, -10), x runs from 25 to 85 and y from 10 to 50.
    // Flipped in x, the offset becomes -5 and x runs from 15 to 75, the mirror image about the
    // centre at 50.
    const float x1 = rel.x + (cs.width - m_obRect.size.width) * 0.5f;
    const float y1 = rel.y + (cs.height - m_obRect.size.height) * 0.5f;
    const float x2 = x1 + m_obRect.size.width, y2 = y1 + m_obRect.size.height;

    const AffineTransform& t = getWorldTransform();
    Quad q;
    auto put = [&](V2F_C4B_T2F& v, float x, float y) {
        Vec2 p = t.apply(Vec2(x, y));
        v.x = p.x;
        v.y = p.y;
    };
    put(q.bl, x1, y1);
    put(q.br, x2, y1);
    put(q.tl, x1, y2);
    put(q.tr, x2, y2);

    float l = m_fU0, r = m_fU1, top = m_fV0, bottom = m_fV1;
    // The corner positions stay put and flips only exchange texture edges. In a rotated region the
    // picture's horizontal axis runs along v, so flipping in x swaps top and bottom instead of
    // left and right.
    if (m_bRectRotated) {
        // Picture turned clockwise in the sheet: its left edge runs along the
        // region's top edge, its bottom edge down the region's left edge.
        if (m_bFlipX) std::swap(top, bottom);
        if (m_bFlipY) std::swap(l, r);
        q.bl.u = l; q.bl.v = top;
        q.br.u = l; q.br.v = bottom;
        q.tl.u = r; q.tl.v = top;
        q.tr.u = r; q.tr.v = bottom;
    } else {
        if (m_bFlipX) std::swap(l, r);
        if (m_bFlipY) std::swap(top, bottom);
        q.bl.u = l; q.bl.v = bottom;
        q.br.u = r; q.br.v = bottom;
        q.tl.u = l; q.tl.v = top;
        q.tr.u = r; q.tr.v = top;
    }

    const Color3B& c = getDisplayedColor();
    const uint8_t a = getDisplayedOpacity();
    uint8_t cr = c.r, cg = c.g, cb = c.b;
    // Colour is scaled by opacity only when the node asks for it: 200 at opacity 128 becomes 100,
    // as the integer division drops the fraction.
    if (isOpacityModifyRGB()) {
        cr = (uint8_t)(cr * a / 255);
        cg = (uint8_t)(cg * a / 255);
        cb = (uint8_t)(cb * a / 255);
    }
    for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->r = cr; v->g = cg; v->b = cb; v->a = a;
    }
    return q;
}

void Sprite::draw() {
    // Only the rectangle decides whether to draw; a null texture is passed on, so untextured solid
    // rectangles still appear.
    if (m_obRect.size.width <= 0.f || m_obRect.size.height <= 0.f) return;
    Quad q = computeQuad();
    Renderer::getInstance()->drawQuads(m_pTexture, &q, 1, m_tBlendFunc);
}

}  // namespace engine
