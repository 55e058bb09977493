// Hands touches to handlers. Targeted handlers see one touch at a time in
// priority order (lower first; among equal priorities the newer first); the
// one that claims a touch in began gets its moves and end, and a swallowing one
// hides it from everyone after it. Standard handlers then get what is left, all
// at once. Handlers added during a dispatch see the next event; removed ones
// see nothing more. Registered handlers that are Ref objects are retained.
#pragma once
#include <vector>
#include "Touch.h"

namespace engine {

class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // One-by-one: return true to claim the touch.
    virtual bool ccTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void ccTouchMoved(Touch* touch, Event* event) {}
    virtual void ccTouchEnded(Touch* touch, Event* event) {}
    virtual void ccTouchCancelled(Touch* touch, Event* event) {}
    // All at once.
    virtual void ccTouchesBegan(const std::vector<Touch*>& touches, Event* event) {}
    virtual void ccTouchesMoved(const std::vector<Touch*>& touches, Event* event) {}
    virtual void ccTouchesEnded(const std::vector<Touch*>& touches, Event* event) {}
    virtual void ccTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {}
};

enum TouchPhase { TOUCH_BEGAN, TOUCH_MOVED, TOUCH_ENDED, TOUCH_CANCELLED };

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    // Registering a delegate that is already registered the same way (targeted
    // or standard) updates its settings; it may be registered both ways.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);  // both registrations
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(TouchDelegate* delegate) const;

    // While off (during a scene transition) touches are dropped.
    void setDispatchEvents(bool on) { m_bDispatchEvents = on; }
    bool isDispatchEvents() const { return m_bDispatchEvents; }

    void touchesBegan(const std::vector<Touch*>& touches, Event* event);
    void touchesMoved(const std::vector<Touch*>& touches, Event* event);
    void touchesEnded(const std::vector<Touch*>& touches, Event* event);
    void touchesCancelled(const std::vector<Touch*>& touches, Event* event);
    void dispatch(const std::vector<Touch*>& touches, Event* event, TouchPhase phase);

private:
    struct Handler {
        TouchDelegate* pDelegate = nullptr;
        int iPriority = 0;
        bool bTargeted = false;
        bool bSwallows = false;
        bool bDead = false;
        std::vector<Touch*> vClaimed;
    };
    void addHandler(const Handler& handler);
    void insertHandler(std::vector<Handler*>& list, Handler* handler);
    void applyPending();
    void sweepDead();
    void forgetClaims(const std::vector<Touch*>& touches);
    Handler* findLive(TouchDelegate* delegate, bool targeted);
    void install(const Handler& handler, bool holdsReference);
    static void retainDelegate(TouchDelegate* delegate);
    static void releaseDelegate(TouchDelegate* delegate);

    std::vector<Handler*> m_vTargeted;
    std::vector<Handler*> m_vStandard;
    std::vector<Handler> m_vPendingAdd;
    int m_iDispatching = 0;
    bool m_bDispatchEvents = true;
};

}  // namespace engine
