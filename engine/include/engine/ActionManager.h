#pragma once

#include "engine/Ref.h"

#include <unordered_map>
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
    // What targets that are not paused have to step: nothing, only ambient actions, or any other.
    enum class Running { None, OnlyAmbient, Some };
    Running runningActions() const;

    void update(float dt);

    // Drops every action of every target, for shutting down.
    void removeAllActions();

private:
    struct Entry {
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
    };

    using Entries = std::unordered_map<const Node*, Entry>;
    // Makes target's entry, from a spare one where there is one.
    Entries::iterator entryFor(Node* target, bool paused);
    // Keeps an entry taken out of the map, emptied, as a spare.
    void retire(Entries::node_type entry);

    Entries mEntries;
    // Entries of targets that ran out of actions, kept with their room: a node that runs an action again
    // and again (a tile's move at each tap) then allocates nothing.
    std::vector<Entries::node_type> mSpare;
    std::vector<Node*> mOrder;  // targets in the order they got their first action
    std::vector<const Action*> mStartedDuringPass;
    struct Step {
        RefPtr<Node> target;
        RefPtr<Action> action;
    };
    std::vector<Step> mPass;  // the actions of the running pass, kept alive for it
    bool mUpdating = false;
};

}  // namespace engine
