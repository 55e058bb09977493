// A progress node over a sprite: draws only the part of the sprite that the
// percentage uncovers (bar type: a rectangle growing from a midpoint along the
// change-rate axes), with texture coordinates cut to match. Plus the actions that
// animate the percentage.
#pragma once
#include "ActionInterval.h"
#include "Node.h"
#include "render/Renderer.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
public:
    // Only the bar is drawn; RADIAL is accepted and drawn as a bar.
    enum class Type { RADIAL, BAR };

    // nullptr when sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);
    ~ProgressTimer() override;

    Type getType() const { return m_eType; }
    void setType(Type type);
    // Held between 0 and 100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_fPercentage; }
    // Normalised point the bar grows from: (0, y) fills from the left, (1, y) from
    // the right, (0.5, y) from the middle outwards.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_obMidpoint; }
    // Per axis, 1 = the percentage scales that axis, 0 = always full size.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_obBarChangeRate; }

    Sprite* getSprite() const { return m_pSprite; }
    void setSprite(Sprite* sprite);

    // The uncovered part as a fraction rectangle of the sprite, (0,0)-(1,1)
    // being the whole picture, y up.
    Rect getVisibleFraction() const;

    void draw() override;
    // The quad draw() hands over, in design space (valid after a visit).
    bool computeQuad(Quad& out) const;

protected:
    ProgressTimer() = default;

    Type m_eType = Type::BAR;
    float m_fPercentage = 0.f;
    Vec2 m_obMidpoint{0.5f, 0.5f};
    Vec2 m_obBarChangeRate{1.f, 1.f};
    Sprite* m_pSprite = nullptr;  // retained, not a child
};

// Animates a progress node's percentage from its current value to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_fTo = 0.f, m_fFrom = 0.f;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    float m_fTo = 0.f, m_fFrom = 0.f;
};

}  // namespace engine
