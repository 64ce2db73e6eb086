#pragma once

#include "engine/Ref.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps the actions running on nodes. The actions of a node belong to that node: they are released when
// they finish, when they are stopped and when the node is destroyed. A node being stepped is retained for
// the step, so an action may remove or release its own node. Actions started during a step begin to run
// on the next frame.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    // Whether a target that is not paused has an action to step.
    bool hasRunningActions() const;

    void update(float dt);

    // Drops every action of every target, for shutting down.
    void removeAllActions();

private:
    struct Entry {
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };

    std::unordered_map<const Node*, Entry> mEntries;
    std::vector<Node*> mOrder;  // targets in the order they got their first action
    std::unordered_set<const Action*> mStartedDuringPass;
    struct Step {
        RefPtr<Node> target;
        RefPtr<Action> action;
    };
    std::vector<Step> mPass;  // the actions of the running pass, kept alive for it
    bool mUpdating = false;
};

}  // namespace engine
