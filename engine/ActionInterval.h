// Actions with a duration: moves, scales, rotations, fades, tints, jumps,
// Bezier paths, delays and the combinators sequence, spawn, repeat and
// repeat-forever. Timing: the first step already advances by that frame's dt,
// so an action of d seconds started before frame 1 finishes on the frame where
// the summed dt reaches d (within kActionTimeEpsilon).
#pragma once
#include <vector>
#include "Action.h"
#include "Types.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return m_fElapsed; }

protected:
    float m_fElapsed = 0.f;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    Vec2 m_obDelta, m_obStart;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    Action* reverse() const override { return nullptr; }

private:
    Vec2 m_obEnd;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    bool initWithDuration(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_fStartX = 1.f, m_fStartY = 1.f, m_fEndX = 1.f, m_fEndY = 1.f;
    float m_fDeltaX = 0.f, m_fDeltaY = 0.f;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;
};

// Turns the short way round to the given angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_fDst = 0.f, m_fStart = 0.f, m_fDiff = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool initWithDuration(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    float m_fAngle = 0.f, m_fStart = 0.f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_uTo = 255, m_uFrom = 255;
};

// FadeIn runs the opacity from 0 up to 255, FadeOut from 255 down to 0,
// whatever the opacity was before.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool initWithDuration(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B m_tTo, m_tFrom;
};

// Shows and hides the target `blinks` times.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned int blinks);
    bool initWithDuration(float duration, unsigned int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned int m_uTimes = 1;
    bool m_bOriginalVisible = true;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned int jumps);
    bool initWithDuration(float duration, const Vec2& delta, float height, unsigned int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

protected:
    Vec2 m_obStart, m_obDelta;
    float m_fHeight = 0.f;
    unsigned int m_uJumps = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned int jumps);
    void startWithTarget(Node* target) override;
    Action* reverse() const override { return nullptr; }

private:
    Vec2 m_obEnd;
};

// Cubic Bezier path: start, controlPoint_1, controlPoint_2, endPosition.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};
using ccBezierConfig = BezierConfig;

// Control points relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig m_tConfig;
    Vec2 m_obStart;
};

// Control points in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;

private:
    BezierConfig m_tAbsolute;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override {}
    Action* reverse() const override;
};

// Runs its actions one after the other. Instant actions that follow each other
// (or follow the end of an interval action) all run in the same frame.
class Sequence : public ActionInterval {
public:
    // nullptr-terminated list.
    static Sequence* create(FiniteTimeAction* first, ...);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Action* reverse() const override;

private:
    std::vector<FiniteTimeAction*> m_vActions;  // retained
    std::vector<float> m_vStarts;                // start time of each action
    size_t m_uCurrent = 0;                      // first action not finished
    bool m_bCurrentStarted = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(FiniteTimeAction* first, ...);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeAction*> m_vActions;  // retained
    std::vector<bool> m_vFinished;
};

// Runs its action `times` times (times >= 1).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override;
    FiniteTimeAction* getInnerAction() const { return m_pInner; }

private:
    FiniteTimeAction* m_pInner = nullptr;
    unsigned int m_uTimes = 1;
    unsigned int m_uDone = 0;
};

// Restarts its action whenever it ends; time left over carries into the next
// round, so a one-second loop fires every 60 frames at 60 fps without drifting.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return m_pInner; }

private:
    ActionInterval* m_pInner = nullptr;
};

// Plays its action backwards in time.
class ReverseTime : public ActionInterval {
public:
    static ReverseTime* create(FiniteTimeAction* action);
    bool initWithAction(FiniteTimeAction* action);
    ~ReverseTime() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    FiniteTimeAction* m_pInner = nullptr;
};

}  // namespace engine
