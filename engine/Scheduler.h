// Timed call-backs: per-frame update selectors ordered by priority, interval
// selectors with repeat count and first delay, and a queue of jobs other threads
// hand to the main thread. Targets are plain Ref objects, so non-nodes (a loader)
// can be scheduled too. Targets are retained while they have anything scheduled.
#pragma once
#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>
#include "Ref.h"
#include "Types.h"

namespace engine {

class ActionManager;

// Priority of the per-frame update of plain nodes; lower values run first.
constexpr int kPriorityNonSystemMin = INT_MIN + 1;

class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    // One frame: main-thread jobs (FIFO), the action step, update selectors
    // (priority, then the order they were scheduled), then interval selectors.
    // Anything scheduled during the tick first runs in the next tick.
    void update(float dt);

    // The action manager stepped by update(); the director installs its own.
    void setActionManager(ActionManager* manager) { m_pActionManager = manager; }

    // Interval selector. interval 0 = every frame. repeat = number of calls
    // after the first one (repeat 0 fires once, kRepeatForever never stops).
    // delay = time before the first call (0: the first call comes after one
    // interval). Scheduling an already scheduled selector updates its interval.
    // The selector receives the time elapsed since its previous call.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
        scheduleSelector(selector, target, interval, kRepeatForever, 0.f, paused);
    }
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // Same with a function and a key (target may be null: never paused, not retained).
    void schedule(const std::function<void(float)>& callback, Ref* target, float interval,
                  unsigned int repeat, float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, Ref* target) const;

    // Per-frame update: calls Node::update(dt) when the target is a node,
    // otherwise the given function (if any).
    void scheduleUpdateForTarget(Ref* target, int priority, bool paused);
    void scheduleUpdate(const std::function<void(float)>& callback, Ref* target, int priority,
                        bool paused);
    void unscheduleUpdateForTarget(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    // Pausing affects the target's update and interval selectors alike. A target
    // with nothing scheduled keeps no pause state.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

    // Thread-safe: fn runs on the main thread at the start of the next tick, in
    // the order the jobs were queued.
    void performInMainThread(std::function<void()> fn);

    // Scales every dt handed to actions and selectors (1 = real time).
    void setTimeScale(float scale) { m_fTimeScale = scale; }
    float getTimeScale() const { return m_fTimeScale; }

private:
    struct Timer {
        Ref* pTarget = nullptr;
        SEL_SCHEDULE pfnSelector = nullptr;
        std::function<void(float)> fnCallback;
        std::string strKey;
        float fInterval = 0.f;
        float fDelay = 0.f;
        float fElapsed = 0.f;
        float fSinceLast = 0.f;
        unsigned int uRepeat = 0;
        unsigned int uTimesExecuted = 0;
        bool bUseDelay = false;
        bool bDead = false;
    };
    struct UpdateEntry {
        Ref* pTarget = nullptr;
        std::function<void(float)> fnCallback;
        int iPriority = 0;
        unsigned long long uOrder = 0;
        bool bDead = false;
    };
    struct TargetState {
        int iEntries = 0;
        bool bPaused = false;
    };

    void addTargetRef(Ref* target, bool paused);
    void dropTargetRef(Ref* target);
    Timer* findTimer(SEL_SCHEDULE selector, const std::string& key, Ref* target);
    void addTimer(Timer&& timer, bool paused);
    void killTimer(size_t index);
    void killUpdate(size_t index);
    void runTimer(Timer& timer, float dt);
    void compact();
    void drainMainThreadQueue();

    std::vector<UpdateEntry> m_vUpdates;
    std::vector<Timer> m_vTimers;
    std::unordered_map<Ref*, TargetState> m_mapTargets;
    std::vector<Ref*> m_vDeferredReleases;
    unsigned long long m_uNextOrder = 0;
    int m_iUpdating = 0;
    // Something died or was appended unsorted since the last sweep; most ticks
    // change nothing and skip it (the sort's buffer was an allocation a frame).
    bool m_bSweepDue = false;
    float m_fTimeScale = 1.f;
    ActionManager* m_pActionManager = nullptr;

    std::mutex m_mtxQueue;
    std::vector<std::function<void()>> m_vQueue;
};

}  // namespace engine
