// Runs every node's actions, once per frame, in the order the actions were
// started. Targets and actions are retained while an action runs.
#pragma once
#include <unordered_map>
#include <vector>
#include "Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // paused only applies when the target has no running action yet (a node
    // that is not on stage starts its actions paused until onEnter).
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    unsigned int numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    // Steps the actions that were running when the step began; actions started
    // from inside a step take their first step in the next frame.
    void update(float dt);

private:
    struct Entry {
        Node* pTarget = nullptr;
        Action* pAction = nullptr;
        bool bDead = false;
    };
    struct TargetState {
        int iActions = 0;
        bool bPaused = false;
    };
    void killEntry(size_t index);
    void compact();

    std::vector<Entry> m_vEntries;
    std::unordered_map<Node*, TargetState> m_mapTargets;
    std::vector<Ref*> m_vDeferredReleases;
    int m_iUpdating = 0;
};

}  // namespace engine
