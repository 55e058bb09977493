// Actions that happen at once: show, hide, toggle, place, call-backs (plain,
// with the node, with the node and a data pointer) and remove-self.
#pragma once
#include <functional>
#include "Action.h"
#include "Types.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return m_bDone; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool m_bDone = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    Action* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    Action* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    void update(float t) override;

private:
    Vec2 m_obPosition;
};

// Flips a sprite's picture (no effect on other nodes).
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    void update(float t) override;
    Action* reverse() const override;

private:
    bool m_bFlip = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
    void update(float t) override;
    Action* reverse() const override;

private:
    bool m_bFlip = false;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    bool m_bCleanup = true;
};

// Calls target->*selector() or a function. The selector target is retained
// until the action is freed, so a call-back never reaches a freed object.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    static CallFunc* create(const std::function<void()>& fn);
    ~CallFunc() override;
    void update(float t) override;
    virtual void execute();
    Ref* getTargetCallback() const { return m_pSelectorTarget; }

protected:
    void setSelectorTarget(Ref* target);
    Ref* m_pSelectorTarget = nullptr;

private:
    SEL_CallFunc m_pfnCallFunc = nullptr;
    std::function<void()> m_fnCallback;
};

// Calls target->*selector(node) with the node running the action.
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    void execute() override;

private:
    SEL_CallFuncN m_pfnCallFuncN = nullptr;
    std::function<void(Node*)> m_fnCallbackN;
};

// Calls target->*selector(node, data); data is not owned.
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    void execute() override;

private:
    SEL_CallFuncND m_pfnCallFuncND = nullptr;
    void* m_pData = nullptr;
};

}  // namespace engine
