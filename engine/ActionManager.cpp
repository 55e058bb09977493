// One list of (target, action) in start order. Entries are marked dead rather
// than erased while a step walks them; releases go through the autorelease
// pool so a call-back may stop its own action or remove its own node.
#include "ActionManager.h"
#include <algorithm>
#include "Action.h"
#include "Log.h"
#include "Node.h"

namespace engine {

// Takes actions in through addAction, which retains both action and target, steps them in update,
// and lets them go through killEntry, which gives both references back. A map beside the list
// counts each target's live entries and holds its pause flag, so list and count must change
// together. m_iUpdating counts the loops now walking the list; while it is above zero killEntry
// leaves dead entries in place, because compacting would shift the indexes those loops hold.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (Entry& e : m_vEntries) {
        // killEntry already handed a dead entry's references to the autorelease pool; releasing
        // here as well would drop them twice.
        if (e.bDead) continue;
        e.pAction->release();
        e.pTarget->release();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const Entry& e : m_vEntries)
        if (!e.bDead && e.pAction == action) {
            log("ActionManager: an action can run on one target only; ignored");
            return;
        }
    TargetState& st = m_mapTargets[target];
    // The flag lasts as long as the target has live entries: a second action joins the state of
    // the first, but once the last one ends the flag is gone and the next call sets it afresh.
    if (st.iActions == 0) st.bPaused = paused;
    ++st.iActions;
    action->retain();
    target->retain();
    m_vEntries.push_back(Entry{target, action, false});
    // Comes last because it hands control to the action: list and count are already right if it
    // calls back into the manager.
    action->startWithTarget(target);
}

void ActionManager::killEntry(size_t index) {
    Entry& e = m_vEntries[index];
    if (e.bDead) return;
    e.bDead = true;
    // Copied out because stop() may add an action, and that push_back can move the vector and
    // leave e dangling.
    Action* action = e.pAction;
    Node* target = e.pTarget;
    auto it = m_mapTargets.find(target);
    if (it != m_mapTargets.end() && --it->second.iActions <= 0) m_mapTargets.erase(it);
    if (action->getTarget()) action->stop();
    action->autorelease();
    target->autorelease();
    if (!m_iUpdating) compact();
}

void ActionManager::compact() {
    m_vEntries.erase(std::remove_if(m_vEntries.begin(), m_vEntries.end(),
                                    [](const Entry& e) { return e.bDead; }),
                     m_vEntries.end());
}

void ActionManager::removeAllActions() {
    // Keeps killEntry from compacting under i. The size is read anew on each pass, so an entry
    // added by some stop() is killed too.
    ++m_iUpdating;
    for (size_t i = 0; i < m_vEntries.size(); ++i) killEntry(i);
    --m_iUpdating;
    if (!m_iUpdating) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (m_mapTargets.find(target) == m_mapTargets.end()) return;
    ++m_iUpdating;
    for (size_t i = 0; i < m_vEntries.size(); ++i)
        if (!m_vEntries[i].bDead && m_vEntries[i].pTarget == target) killEntry(i);
    --m_iUpdating;
    if (!m_iUpdating) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (size_t i = 0; i < m_vEntries.size(); ++i)
        if (!m_vEntries[i].bDead && m_vEntries[i].pAction == action) {
            // Outside a step this compacts the list, so i means nothing afterwards and the loop
            // must end here.
            killEntry(i);
            return;
        }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (m_mapTargets.find(target) == m_mapTargets.end()) return;
    for (size_t i = 0; i < m_vEntries.size(); ++i) {
        const Entry& e = m_vEntries[i];
        if (!e.bDead && e.pTarget == target && e.pAction->getTag() == tag) {
            killEntry(i);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (m_mapTargets.find(target) == m_mapTargets.end()) return nullptr;
    for (const Entry& e : m_vEntries)
        if (!e.bDead && e.pTarget == target && e.pAction->getTag() == tag) return e.pAction;
    return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = m_mapTargets.find(target);
    return it == m_mapTargets.end() ? 0u : (unsigned int)it->second.iActions;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = m_mapTargets.find(target);
    if (it != m_mapTargets.end()) it->second.bPaused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = m_mapTargets.find(target);
    if (it != m_mapTargets.end()) it->second.bPaused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    auto it = m_mapTargets.find(target);
    return it != m_mapTargets.end() && it->second.bPaused;
}

void ActionManager::update(float dt) {
    ++m_iUpdating;
    // With 3 entries now, one appended by a step lands at index 3 and is not reached. That append
    // may also reallocate, hence the fresh indexing after step().
    size_t count = m_vEntries.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_vEntries[i].bDead || isTargetPaused(m_vEntries[i].pTarget)) continue;
        Action* action = m_vEntries[i].pAction;
        action->step(dt);
        if (!m_vEntries[i].bDead && action->isDone()) killEntry(i);
    }
    --m_iUpdating;
    if (!m_iUpdating) compact();
}

}  // namespace engine
