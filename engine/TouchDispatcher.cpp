// Touch routing to targeted and standard handlers. Handler records live on the
// heap and are only freed when no dispatch is running, so a handler may remove
// itself, a sibling or everybody from inside its own call.
#include "TouchDispatcher.h"
#include <algorithm>

namespace engine {

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    m_iDispatching = 0;
    removeAllDelegates();
}

void TouchDispatcher::retainDelegate(TouchDelegate* delegate) {
    if (Ref* r = dynamic_cast<Ref*>(delegate)) r->retain();
}

void TouchDispatcher::releaseDelegate(TouchDelegate* delegate) {
    // Deferred to the end of the frame: the delegate may be mid-call.
    if (Ref* r = dynamic_cast<Ref*>(delegate)) r->autorelease();
}

bool TouchDispatcher::isRegistered(TouchDelegate* delegate) const {
    for (const auto* list : {&m_vTargeted, &m_vStandard})
        for (const Handler* h : *list)
            if (!h->bDead && h->pDelegate == delegate) return true;
    for (const Handler& h : m_vPendingAdd)
        if (h.pDelegate == delegate) return true;
    return false;
}

void TouchDispatcher::insertHandler(std::vector<Handler*>& list, Handler* handler) {
    // After every handler with a lower priority: among equals the newest first.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&](const Handler* h) { return h->iPriority >= handler->iPriority; });
    list.insert(pos, handler);
}

// A delegate may be registered once as targeted and once as standard (a
// multi-touch layer that also takes single touches at its own priority).
TouchDispatcher::Handler* TouchDispatcher::findLive(TouchDelegate* delegate, bool targeted) {
    for (Handler* h : targeted ? m_vTargeted : m_vStandard)
        if (!h->bDead && h->pDelegate == delegate) return h;
    return nullptr;
}

// Every live or pending record holds one reference on its delegate.
void TouchDispatcher::install(const Handler& handler, bool holdsReference) {
    Handler* old = findLive(handler.pDelegate, handler.bTargeted);
    if (old) {
        // Re-registering replaces the old settings (and forgets claimed touches).
        old->bDead = true;
        if (holdsReference) releaseDelegate(handler.pDelegate);
    } else if (!holdsReference) {
        retainDelegate(handler.pDelegate);
    }
    sweepDead();
    Handler* h = new Handler(handler);
    h->vClaimed.clear();
    insertHandler(h->bTargeted ? m_vTargeted : m_vStandard, h);
}

void TouchDispatcher::addHandler(const Handler& handler) {
    if (!handler.pDelegate) return;
    if (!m_iDispatching) {
        install(handler, false);
        return;
    }
    for (Handler& h : m_vPendingAdd)
        if (h.pDelegate == handler.pDelegate && h.bTargeted == handler.bTargeted) {
            h = handler;
            return;
        }
    retainDelegate(handler.pDelegate);
    m_vPendingAdd.push_back(handler);
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    Handler h;
    h.pDelegate = delegate;
    h.iPriority = priority;
    h.bTargeted = true;
    h.bSwallows = swallowsTouches;
    addHandler(h);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    Handler h;
    h.pDelegate = delegate;
    h.iPriority = priority;
    addHandler(h);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    for (size_t i = m_vPendingAdd.size(); i-- > 0;)
        if (m_vPendingAdd[i].pDelegate == delegate) {
            m_vPendingAdd.erase(m_vPendingAdd.begin() + (long)i);
            releaseDelegate(delegate);
        }
    for (auto* list : {&m_vTargeted, &m_vStandard}) {
        for (size_t i = 0; i < list->size(); ++i) {
            Handler* h = (*list)[i];
            if (h->bDead || h->pDelegate != delegate) continue;
            h->bDead = true;
            releaseDelegate(delegate);
            if (!m_iDispatching) {
                list->erase(list->begin() + (long)i);
                delete h;
            }
            break;
        }
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (Handler& h : m_vPendingAdd) releaseDelegate(h.pDelegate);
    m_vPendingAdd.clear();
    for (auto* list : {&m_vTargeted, &m_vStandard})
        for (Handler* h : *list)
            if (!h->bDead) {
                h->bDead = true;
                releaseDelegate(h->pDelegate);
            }
    applyPending();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto* list : {&m_vTargeted, &m_vStandard})
        for (Handler* h : *list)
            if (!h->bDead && h->pDelegate == delegate) {
                Handler copy = *h;
                copy.iPriority = priority;
                addHandler(copy);
                return;
            }
}

void TouchDispatcher::sweepDead() {
    if (m_iDispatching) return;
    for (auto* list : {&m_vTargeted, &m_vStandard}) {
        auto dead = std::stable_partition(list->begin(), list->end(),
                                          [](const Handler* h) { return !h->bDead; });
        for (auto it = dead; it != list->end(); ++it) delete *it;
        list->erase(dead, list->end());
    }
}

void TouchDispatcher::applyPending() {
    if (m_iDispatching) return;
    sweepDead();
    std::vector<Handler> pending;
    pending.swap(m_vPendingAdd);
    for (Handler& p : pending) install(p, true);
}

void TouchDispatcher::forgetClaims(const std::vector<Touch*>& touches) {
    for (auto* list : {&m_vTargeted, &m_vStandard})
        for (Handler* h : *list)
            for (Touch* t : touches)
                h->vClaimed.erase(std::remove(h->vClaimed.begin(), h->vClaimed.end(), t), h->vClaimed.end());
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& t, Event* e) {
    dispatch(t, e, TOUCH_BEGAN);
}
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& t, Event* e) {
    dispatch(t, e, TOUCH_MOVED);
}
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& t, Event* e) {
    dispatch(t, e, TOUCH_ENDED);
}
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& t, Event* e) {
    dispatch(t, e, TOUCH_CANCELLED);
}

void TouchDispatcher::dispatch(const std::vector<Touch*>& touches, Event* event,
                               TouchPhase phase) {
    if (touches.empty()) return;
    if (!m_bDispatchEvents) {
        // A finger lifted during a transition is gone for good: forget it, or a
        // new finger whose touch lands at the same address would reach the old
        // claimant without a began.
        if (phase == TOUCH_ENDED || phase == TOUCH_CANCELLED) forgetClaims(touches);
        return;
    }
    ++m_iDispatching;
    std::vector<Touch*> remaining(touches);
    for (Touch* t : touches) t->retain();

    // Targeted: one touch at a time. The list may grow during the loop only
    // through m_vPendingAdd, so indices stay valid.
    for (Touch* touch : touches) {
        for (size_t i = 0; i < m_vTargeted.size(); ++i) {
            Handler* h = m_vTargeted[i];
            if (h->bDead) continue;
            bool claimed = false;
            if (phase == TOUCH_BEGAN) {
                claimed = h->pDelegate->ccTouchBegan(touch, event);
                if (claimed && !h->bDead) h->vClaimed.push_back(touch);
            } else {
                auto it = std::find(h->vClaimed.begin(), h->vClaimed.end(), touch);
                if (it != h->vClaimed.end()) {
                    claimed = true;
                    if (phase != TOUCH_MOVED) h->vClaimed.erase(it);
                    if (phase == TOUCH_MOVED) h->pDelegate->ccTouchMoved(touch, event);
                    else if (phase == TOUCH_ENDED) h->pDelegate->ccTouchEnded(touch, event);
                    else h->pDelegate->ccTouchCancelled(touch, event);
                }
            }
            if (claimed && h->bSwallows) {
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch),
                                remaining.end());
                break;
            }
        }
    }

    // Standard: whatever was not swallowed, all at once.
    if (!remaining.empty()) {
        for (size_t i = 0; i < m_vStandard.size(); ++i) {
            Handler* h = m_vStandard[i];
            if (h->bDead) continue;
            switch (phase) {
                case TOUCH_BEGAN: h->pDelegate->ccTouchesBegan(remaining, event); break;
                case TOUCH_MOVED: h->pDelegate->ccTouchesMoved(remaining, event); break;
                case TOUCH_ENDED: h->pDelegate->ccTouchesEnded(remaining, event); break;
                case TOUCH_CANCELLED: h->pDelegate->ccTouchesCancelled(remaining, event); break;
            }
        }
    }

    for (Touch* t : touches) t->release();
    --m_iDispatching;
    applyPending();
}

}  // namespace engine
