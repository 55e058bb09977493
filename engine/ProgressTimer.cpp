// Bar-type progress drawing and the percentage actions.
#include "ProgressTimer.h"
#include <algorithm>
#include <cmath>
#include "Log.h"
#include "Sprite.h"

namespace engine {
namespace {

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

V2F_C4B_T2F lerpVertex(const V2F_C4B_T2F& a, const V2F_C4B_T2F& b, float f) {
    V2F_C4B_T2F r = a;
    r.x = a.x + (b.x - a.x) * f;
    r.y = a.y + (b.y - a.y) * f;
    r.u = a.u + (b.u - a.u) * f;
    r.v = a.v + (b.v - a.v) * f;
    return r;
}

// The point (s, t) of a quad, 0..1 from its bottom left, with texture
// coordinates interpolated the same way (so rotated sheet frames cut right).
V2F_C4B_T2F quadPoint(const Quad& q, float s, float t) {
    return lerpVertex(lerpVertex(q.bl, q.br, s), lerpVertex(q.tl, q.tr, s), t);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    ProgressTimer* pt = new ProgressTimer();
    if (pt->initWithSprite(sprite)) {
        pt->autorelease();
        return pt;
    }
    delete pt;
    return nullptr;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    m_fPercentage = 0.f;
    m_eType = Type::BAR;
    m_obMidpoint = Vec2(0.5f, 0.5f);
    m_obBarChangeRate = Vec2(1.f, 1.f);
    return true;
}

ProgressTimer::~ProgressTimer() { ENGINE_SAFE_RELEASE(m_pSprite); }

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == m_pSprite) return;
    ENGINE_SAFE_RETAIN(sprite);
    ENGINE_SAFE_RELEASE(m_pSprite);
    m_pSprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setType(Type type) {
    if (type == Type::RADIAL) log("ProgressTimer: radial progress is drawn as a bar");
    m_eType = type;
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN compares false everywhere: treat it as empty rather than poisoning the quad.
    if (!(percentage == percentage)) percentage = 0.f;
    m_fPercentage = clampf(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_obMidpoint = Vec2(clampf(midpoint.x, 0.f, 1.f), clampf(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_obBarChangeRate = Vec2(clampf(rate.x, 0.f, 1.f), clampf(rate.y, 0.f, 1.f));
}

// On each axis the uncovered length is the percentage where that axis changes
// and the whole length where it does not; it sits centred on the midpoint and is
// pushed back inside the picture where it would stick out.
Rect ProgressTimer::getVisibleFraction() const {
    float alpha = m_fPercentage / 100.f;
    float len[2] = {1.f - m_obBarChangeRate.x + alpha * m_obBarChangeRate.x,
                    1.f - m_obBarChangeRate.y + alpha * m_obBarChangeRate.y};
    float mid[2] = {m_obMidpoint.x, m_obMidpoint.y};
    float lo[2], hi[2];
    for (int i = 0; i < 2; ++i) {
        lo[i] = mid[i] - len[i] * 0.5f;
        hi[i] = mid[i] + len[i] * 0.5f;
        if (lo[i] < 0.f) { hi[i] -= lo[i]; lo[i] = 0.f; }
        if (hi[i] > 1.f) { lo[i] -= hi[i] - 1.f; hi[i] = 1.f; }
        lo[i] = clampf(lo[i], 0.f, 1.f);
    }
    return Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
}

bool ProgressTimer::computeQuad(Quad& out) const {
    if (!m_pSprite) return false;
    Rect f = getVisibleFraction();
    if (f.size.width <= 0.f || f.size.height <= 0.f) return false;

    // The sprite's own quad, taken back into its node space: the sprite is not
    // in the scene graph, it only lends its picture, rectangle and colour.
    Quad q = m_pSprite->computeQuad();
    AffineTransform toLocal = m_pSprite->getWorldTransform().inverse();
    for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        Vec2 p = toLocal.apply(Vec2(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
    }
    // The fraction is of the sprite's whole box; a trimmed picture covers only
    // part of it, so the cut is found in the box and then on the picture.
    const Size& box = m_pSprite->getContentSize();
    auto onPicture = [](float boxFraction, float boxLength, float from, float to) {
        if (to == from) return boxFraction;
        return clampf((boxFraction * boxLength - from) / (to - from), 0.f, 1.f);
    };
    float u0 = onPicture(f.getMinX(), box.width, q.bl.x, q.br.x);
    float u1 = onPicture(f.getMaxX(), box.width, q.bl.x, q.br.x);
    float v0 = onPicture(f.getMinY(), box.height, q.bl.y, q.tl.y);
    float v1 = onPicture(f.getMaxY(), box.height, q.bl.y, q.tl.y);
    if (u0 > u1) std::swap(u0, u1);
    if (v0 > v1) std::swap(v0, v1);
    if (u1 <= u0 || v1 <= v0) return false;
    out.bl = quadPoint(q, u0, v0);
    out.br = quadPoint(q, u1, v0);
    out.tl = quadPoint(q, u0, v1);
    out.tr = quadPoint(q, u1, v1);

    const AffineTransform& world = getWorldTransform();
    const Color3B& tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;
    for (V2F_C4B_T2F* v : {&out.bl, &out.br, &out.tl, &out.tr}) {
        Vec2 p = world.apply(Vec2(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
        v->r = (uint8_t)(v->r * tint.r / 255);
        v->g = (uint8_t)(v->g * tint.g / 255);
        v->b = (uint8_t)(v->b * tint.b / 255);
        v->a = (uint8_t)std::lround(v->a * opacity);
    }
    return true;
}

void ProgressTimer::draw() {
    Quad q;
    if (!computeQuad(q)) return;
    if (Renderer* renderer = Renderer::getInstance())
        renderer->drawQuads(m_pSprite->getTexture(), &q, 1, m_pSprite->getBlendFunc());
}

// ---- actions ----------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) {
    ProgressTo* a = new ProgressTo();
    if (a->initWithDuration(duration, percent)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_fTo = percent;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    m_fFrom = timer ? timer->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_pTarget))
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    ProgressFromTo* a = new ProgressFromTo();
    if (a->initWithDuration(duration, fromPercentage, toPercentage)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    m_fFrom = fromPercentage;
    m_fTo = toPercentage;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_pTarget))
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * t);
}

Action* ProgressFromTo::reverse() const { return ProgressFromTo::create(m_fDuration, m_fTo, m_fFrom); }

}  // namespace engine
