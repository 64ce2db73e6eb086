#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& [target, entry] : mEntries) {
        for (auto& action : entry.actions) {
            if (action->getTarget()) action->stop();
        }
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) return;
    if (action->getTarget() != nullptr && !action->isDone()) {
        log("ActionManager: an action runs on one node at a time; stop it before running it again");
        return;
    }
    auto [it, inserted] = mEntries.try_emplace(target);
    if (inserted) {
        mOrder.push_back(target);
        it->second.paused = paused;
    }
    it->second.actions.emplace_back(action);
    if (mUpdating) mStartedDuringPass.insert(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr || action->getTarget() == nullptr) return;
    auto it = mEntries.find(action->getTarget());
    if (it == mEntries.end()) return;
    RefPtr<Action> keep(action);
    auto& actions = it->second.actions;
    auto found = std::find(actions.begin(), actions.end(), action);
    if (found == actions.end()) return;
    actions.erase(found);
    action->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActions() {
    // Moved out first: an action's captures may reach back here as they are destroyed.
    auto entries = std::move(mEntries);
    mEntries.clear();
    mOrder.clear();
    mStartedDuringPass.clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = mEntries.find(target);
    if (it == mEntries.end()) return;
    std::vector<RefPtr<Action>> actions;
    actions.swap(it->second.actions);
    mEntries.erase(it);
    mOrder.erase(std::find(mOrder.begin(), mOrder.end(), target));
    for (auto& action : actions) action->stop();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = mEntries.find(target);
    if (it == mEntries.end()) return nullptr;
    for (const auto& action : it->second.actions) {
        if (action->getTag() == tag) return action.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = mEntries.find(target);
    return it == mEntries.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(Node* target) {
    auto it = mEntries.find(target);
    if (it != mEntries.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = mEntries.find(target);
    if (it != mEntries.end()) it->second.paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = mEntries.find(target);
    return it != mEntries.end() && it->second.paused;
}

bool ActionManager::hasRunningActions() const {
    for (const auto& [target, entry] : mEntries) {
        if (!entry.paused && !entry.actions.empty()) return true;
    }
    return false;
}

void ActionManager::update(float dt) {
    // The whole pass works on what was running when it began. Targets stay alive until it is over, so
    // an action may free its own node; actions started during the pass wait for the next frame.
    // The pass list keeps its storage from frame to frame, so a steady frame allocates nothing.
    mPass.clear();
    for (Node* target : mOrder) {
        const Entry& entry = mEntries.at(target);
        if (entry.paused) continue;
        for (const RefPtr<Action>& action : entry.actions) mPass.push_back({target, action});
    }
    mUpdating = true;
    for (const Step& s : mPass) {
        Node* target = s.target.get();
        if (s.action->getTarget() != target) continue;  // stopped meanwhile
        if (isTargetPaused(target) || mStartedDuringPass.count(s.action.get())) continue;
        s.action->step(dt);
        if (s.action->isDone() && s.action->getTarget() == target) removeAction(s.action.get());
    }
    mUpdating = false;
    mStartedDuringPass.clear();
    // What the pass held goes now: an action's end may free its node, which reaches back here.
    std::vector<Step> done;
    done.swap(mPass);
    done.clear();
    mPass.swap(done);
    // Targets whose last action ended leave the list.
    std::erase_if(mOrder, [this](Node* target) {
        auto it = mEntries.find(target);
        if (!it->second.actions.empty()) return false;
        mEntries.erase(it);
        return true;
    });
}

}  // namespace engine
