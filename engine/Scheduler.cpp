// Frame-driven call-backs. Entries are never erased while a tick walks them:
// they are marked dead and swept afterwards, and targets are released through
// the autorelease pool, so a selector may unschedule itself or free its owner.
#include "Scheduler.h"
#include <algorithm>
#include "Action.h"
#include "ActionManager.h"
#include "Node.h"

namespace engine {

// Runs jobs, actions, per-frame updates and interval timers from one tick, update(). Each target
// has a single entry in m_mapTargets that counts its timers and update together, holds its pause
// flag and stands for one retain. Killing an entry marks it dead and drops that count. The vectors
// shrink only in compact(), which waits until m_iUpdating is back to zero, so indexes stay valid
// during a walk.
Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // One release per key balances the one retain, however many entries the target had.
    for (auto& kv : m_mapTargets) kv.first->release();
    m_mapTargets.clear();
}

// ---- target bookkeeping --------------------------------------------------

void Scheduler::addTargetRef(Ref* target, bool paused) {
    if (!target) return;
    TargetState& st = m_mapTargets[target];
    // Only the first entry retains the target and sets its pause flag. Later entries join the
    // existing state, so their paused argument has no effect.
    if (st.iEntries == 0) {
        st.bPaused = paused;
        target->retain();
    }
    ++st.iEntries;
}

void Scheduler::dropTargetRef(Ref* target) {
    if (!target) return;
    auto it = m_mapTargets.find(target);
    if (it == m_mapTargets.end()) return;
    // With two timers and one update the count goes 3, 2, 1, and only the third drop erases the
    // entry, taking the pause flag with it.
    if (--it->second.iEntries <= 0) {
        m_mapTargets.erase(it);
        // Not released on the spot: the caller may be the target's own
        // selector or cleanup, still running on it.
        target->autorelease();
    }
}

bool Scheduler::isTargetPaused(Ref* target) const {
    auto it = m_mapTargets.find(target);
    // A null target never gets a map entry, so its timers always count as running.
    return it != m_mapTargets.end() && it->second.bPaused;
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = m_mapTargets.find(target);
    if (it != m_mapTargets.end()) it->second.bPaused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = m_mapTargets.find(target);
    if (it != m_mapTargets.end()) it->second.bPaused = false;
}

// ---- interval selectors --------------------------------------------------

Scheduler::Timer* Scheduler::findTimer(SEL_SCHEDULE selector, const std::string& key,
                                       Ref* target) {
    for (Timer& t : m_vTimers) {
        if (t.bDead || t.pTarget != target) continue;
        // A selector lookup ignores the key, and a key lookup matches only timers without a
        // selector, so the two kinds cannot replace each other. The returned pointer goes stale
        // once m_vTimers grows or is swept.
        if (selector ? t.pfnSelector == selector : (!t.pfnSelector && t.strKey == key)) return &t;
    }
    return nullptr;
}

void Scheduler::addTimer(Timer&& timer, bool paused) {
    Timer* existing = findTimer(timer.pfnSelector, timer.strKey, timer.pTarget);
    if (existing) {
        // Rescheduling keeps the running clock and only changes the interval.
        existing->fInterval = timer.fInterval;
        // The function is replaced as well, since a new one under the same key may have captured
        // other values. Repeat count, delay and calls made so far stay as they were.
        if (timer.fnCallback) existing->fnCallback = timer.fnCallback;
        return;
    }
    addTargetRef(timer.pTarget, paused);
    m_vTimers.push_back(std::move(timer));
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval,
                                 unsigned int repeat, float delay, bool paused) {
    if (!selector || !target) return;
    Timer t;
    t.pTarget = target;
    t.pfnSelector = selector;
    t.fInterval = std::max(0.f, interval);
    t.uRepeat = repeat;
    t.fDelay = std::max(0.f, delay);
    // The flag marks that the first call waits for the delay instead of the interval. With delay 2
    // and interval 1 the calls come at about 2, 3 and 4 seconds.
    t.bUseDelay = delay > 0.f;
    addTimer(std::move(t), paused);
}

void Scheduler::schedule(const std::function<void(float)>& callback, Ref* target, float interval,
                         unsigned int repeat, float delay, bool paused, const std::string& key) {
    if (!callback) return;
    Timer t;
    t.pTarget = target;
    t.fnCallback = callback;
    t.strKey = key;
    t.fInterval = std::max(0.f, interval);
    t.uRepeat = repeat;
    t.fDelay = std::max(0.f, delay);
    t.bUseDelay = delay > 0.f;
    addTimer(std::move(t), paused);
}

void Scheduler::killTimer(size_t index) {
    Timer& t = m_vTimers[index];
    if (t.bDead) return;
    t.bDead = true;
    m_bSweepDue = true;
    Ref* target = t.pTarget;
    dropTargetRef(target);
    // During a walk the sweep is left to whoever brings m_iUpdating back to zero; erasing here
    // would shift the entries still to be visited.
    if (!m_iUpdating) compact();
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    for (size_t i = 0; i < m_vTimers.size(); ++i) {
        const Timer& t = m_vTimers[i];
        if (!t.bDead && t.pTarget == target && t.pfnSelector == selector && selector) {
            killTimer(i);
            return;
        }
    }
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (size_t i = 0; i < m_vTimers.size(); ++i) {
        const Timer& t = m_vTimers[i];
        if (!t.bDead && t.pTarget == target && !t.pfnSelector && t.strKey == key) {
            killTimer(i);
            return;
        }
    }
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return const_cast<Scheduler*>(this)->findTimer(selector, std::string(), target) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return const_cast<Scheduler*>(this)->findTimer(nullptr, key, target) != nullptr;
}

// ---- per-frame updates ---------------------------------------------------

void Scheduler::scheduleUpdateForTarget(Ref* target, int priority, bool paused) {
    scheduleUpdate(nullptr, target, priority, paused);
}

void Scheduler::scheduleUpdate(const std::function<void(float)>& callback, Ref* target,
                               int priority, bool paused) {
    if (!target) return;
    for (const UpdateEntry& e : m_vUpdates)
        if (!e.bDead && e.pTarget == target) return;  // one update per target
    // A repeated request has returned by now, leaving the earlier priority, function and pause
    // state in force.
    UpdateEntry e;
    e.pTarget = target;
    e.iPriority = priority;
    e.uOrder = m_uNextOrder++;
    if (callback) {
        e.fnCallback = callback;
    } else if (Node* node = dynamic_cast<Node*>(target)) {
        // The raw pointer is good for as long as the entry is live, because the target is retained
        // until its last entry is dropped.
        e.fnCallback = [node](float dt) { node->update(dt); };
    }
    addTargetRef(target, paused);
    // Insertion keeps the list sorted by (priority, order); during a tick the
    // entry is appended and the list re-sorted afterwards.
    if (m_iUpdating) {
        m_vUpdates.push_back(std::move(e));
        m_bSweepDue = true;
    } else {
        // upper_bound lands behind entries of equal priority: adding 0 to priorities 0, 0, 5
        // inserts at index 2, so equal priorities run in the order they were scheduled.
        auto pos = std::upper_bound(m_vUpdates.begin(), m_vUpdates.end(), e.iPriority,
                                    [](int p, const UpdateEntry& u) { return p < u.iPriority; });
        m_vUpdates.insert(pos, std::move(e));
    }
}

void Scheduler::killUpdate(size_t index) {
    UpdateEntry& e = m_vUpdates[index];
    if (e.bDead) return;
    e.bDead = true;
    m_bSweepDue = true;
    dropTargetRef(e.pTarget);
    if (!m_iUpdating) compact();
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
    for (size_t i = 0; i < m_vUpdates.size(); ++i)
        if (!m_vUpdates[i].bDead && m_vUpdates[i].pTarget == target) {
            killUpdate(i);
            return;
        }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target || m_mapTargets.find(target) == m_mapTargets.end()) return;
    // Without this each kill would compact at once and move the next entry into the slot just
    // passed, so the loop would skip it.
    ++m_iUpdating;  // defer the sweep to one pass
    for (size_t i = 0; i < m_vUpdates.size(); ++i)
        if (!m_vUpdates[i].bDead && m_vUpdates[i].pTarget == target) killUpdate(i);
    for (size_t i = 0; i < m_vTimers.size(); ++i)
        if (!m_vTimers[i].bDead && m_vTimers[i].pTarget == target) killTimer(i);
    --m_iUpdating;
    if (!m_iUpdating) compact();
}

void Scheduler::unscheduleAll() {
    // A counter rather than a flag lets this be called from inside a tick: the count goes from 1
    // to 2 and back, and the sweep still waits for the tick to end.
    ++m_iUpdating;
    for (size_t i = 0; i < m_vUpdates.size(); ++i) killUpdate(i);
    for (size_t i = 0; i < m_vTimers.size(); ++i) killTimer(i);
    --m_iUpdating;
    if (!m_iUpdating) compact();
}

void Scheduler::compact() {
    if (!m_bSweepDue) return;
    m_bSweepDue = false;
    m_vTimers.erase(std::remove_if(m_vTimers.begin(), m_vTimers.end(),
                                   [](const Timer& t) { return t.bDead; }),
                    m_vTimers.end());
    m_vUpdates.erase(std::remove_if(m_vUpdates.begin(), m_vUpdates.end(),
                                    [](const UpdateEntry& e) { return e.bDead; }),
                     m_vUpdates.end());
    // Updates appended during a tick sit at the end whatever their priority, and this puts them in
    // place. uOrder settles ties by age.
    std::stable_sort(m_vUpdates.begin(), m_vUpdates.end(),
                     [](const UpdateEntry& a, const UpdateEntry& b) {
                         if (a.iPriority != b.iPriority) return a.iPriority < b.iPriority;
                         return a.uOrder < b.uOrder;
                     });
}

// ---- main-thread queue ---------------------------------------------------

void Scheduler::performInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(m_mtxQueue);
    m_vQueue.push_back(std::move(fn));
}

void Scheduler::drainMainThreadQueue() {
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_mtxQueue);
        // Swapping the queue out lets the jobs run without the lock. A job may then call
        // performInMainThread() without deadlocking, and what it queues waits for the next drain.
        jobs.swap(m_vQueue);
    }
    for (auto& job : jobs) job();
}

// ---- the tick ------------------------------------------------------------

void Scheduler::update(float dt) {
    // Scaled before the jobs run, so a job that changes the time scale affects the next tick, not
    // this one.
    dt *= m_fTimeScale;
    drainMainThreadQueue();
    if (m_pActionManager) m_pActionManager->update(dt);

    ++m_iUpdating;
    // The count is fixed before the walk, so updates appended by a call wait for the next tick.
    size_t updates = m_vUpdates.size();
    for (size_t i = 0; i < updates; ++i) {
        // Checked at each visit, so an entry killed or paused by an earlier call in this same tick
        // is skipped.
        if (m_vUpdates[i].bDead || isTargetPaused(m_vUpdates[i].pTarget)) continue;
        // Copy: the call may schedule more updates and grow the vector.
        std::function<void(float)> fn = m_vUpdates[i].fnCallback;
        if (fn) fn(dt);
    }
    size_t timers = m_vTimers.size();
    for (size_t i = 0; i < timers; ++i) {
        if (m_vTimers[i].bDead || isTargetPaused(m_vTimers[i].pTarget)) continue;
        runTimer(m_vTimers[i], dt);
    }
    --m_iUpdating;
    if (!m_iUpdating) compact();
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.fElapsed += dt;
    timer.fSinceLast += dt;
    float threshold = timer.bUseDelay ? timer.fDelay : timer.fInterval;
    // The epsilon lets a timer fire on the expected frame when float rounding leaves the sum just
    // short of the threshold.
    if (timer.fElapsed + kActionTimeEpsilon < threshold) return;

    // Keep the remainder so that a 1 s timer at 60 fps fires every 60 frames.
    timer.fElapsed -= threshold;
    timer.bUseDelay = false;
    // A timer fires at most once per tick. With interval 0.1 and a dt of 0.25, 0.15 is left over,
    // which is another full interval, so it is dropped instead of causing a burst of calls. A
    // leftover of 0.05 would be kept.
    if (timer.fInterval <= 0.f || timer.fElapsed >= timer.fInterval) timer.fElapsed = 0.f;
    // Reports the real time since the last call, 0.25 in that case, not the nominal interval.
    float passed = timer.fSinceLast;
    timer.fSinceLast = 0.f;
    ++timer.uTimesExecuted;

    // Copied out because the call may schedule timers and reallocate m_vTimers, which would leave
    // the timer reference dangling.
    Ref* target = timer.pTarget;
    SEL_SCHEDULE selector = timer.pfnSelector;
    std::function<void(float)> fn = timer.fnCallback;
    // The count already includes this call: repeat 0 gives 1 > 0 and ends at the first call,
    // repeat 2 ends at the third.
    bool last = timer.uRepeat != kRepeatForever && timer.uTimesExecuted > timer.uRepeat;
    if (last) {
        // Unscheduled before the call, so that the call may schedule it afresh.
        size_t index = (size_t)(&timer - m_vTimers.data());
        killTimer(index);
    }
    // After the last call's kill the target is still alive here, since dropTargetRef() only hands
    // it to the autorelease pool.
    if (selector) (target->*selector)(passed);
    else if (fn) fn(passed);
}

}  // namespace engine
