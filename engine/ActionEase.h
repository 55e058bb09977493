// Easing wrappers: reshape the time curve of an interval action (sine, back,
// elastic, and a power curve with a rate).
#pragma once
#include "ActionInterval.h"

namespace engine {

// Wraps an interval action and feeds it reshaped time. The base class owns the shared work of
// starting, stopping and forwarding updates, while each concrete class supplies only ease() and a
// create. Elastic and power curves add a layer that stores their parameter before calling the base
// init. A wrapper is itself an interval action, so easings can be nested.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_pInner; }
    // The curve: maps linear time in [0, 1] to eased time.
    virtual float ease(float t) const = 0;

protected:
    // Retained by a successful initWithAction and released in the destructor.
    ActionInterval* m_pInner = nullptr;
};

// Declares a curve that needs no parameter beyond the inner action.
#define ENGINE_DECLARE_EASE(NAME)                          \
    class NAME : public ActionEase {                       \
    public:                                                \
        static NAME* create(ActionInterval* action);       \
        float ease(float t) const override;                \
    };

ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseBounceOut)
#undef ENGINE_DECLARE_EASE

// Elastic curves; period 0.3 is the usual spring.
class EaseElastic : public ActionEase {
public:
    // Hides the one-argument init, so the period is given explicitly. Values of 0 or less become
    // 0.3.
    bool initWithAction(ActionInterval* action, float period);
    float getPeriod() const { return m_fPeriod; }

protected:
    // Length of one swing as a share of the whole duration; smaller values swing faster.
    float m_fPeriod = 0.3f;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
};

// Power curves t^rate.
class EaseRateAction : public ActionEase {
public:
    // The rate is stored unchecked; EaseOut alone treats 0 specially.
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return m_fRate; }

protected:
    float m_fRate = 2.f;
};

// Slow start for rates above 1; rates between 0 and 1 turn it into a fast start.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

// Raises t to 1 / rate, so with the same positive rate it is the inverse function of EaseIn.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
};

}  // namespace engine
