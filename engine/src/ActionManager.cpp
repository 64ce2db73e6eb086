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
    auto it = mEntries.find(target);
    if (it == mEntries.end()) it = entryFor(target, paused);
    it->second.actions.emplace_back(action);
    if (mUpdating) mStartedDuringPass.push_back(action);
    action->startWithTarget(target);
}

ActionManager::Entries::iterator ActionManager::entryFor(Node* target, bool paused) {
    mOrder.push_back(target);
    if (mSpare.empty()) {
        auto it = mEntries.try_emplace(target).first;
        it->second.paused = paused;
        return it;
    }
    Entries::node_type entry = std::move(mSpare.back());
    mSpare.pop_back();
    entry.key() = target;
    entry.mapped().paused = paused;
    return mEntries.insert(std::move(entry)).position;
}

void ActionManager::retire(Entries::node_type entry) {
    // Released here, out of the map: an action's captures may reach back in as they go.
    entry.mapped().actions.clear();
    // Enough for the nodes that animate at once; the rest are freed.
    constexpr std::size_t kSpareEntries = 64;
    if (mSpare.size() < kSpareEntries) mSpare.push_back(std::move(entry));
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
    mSpare.clear();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = mEntries.find(target);
    if (it == mEntries.end()) return;
    mOrder.erase(std::find(mOrder.begin(), mOrder.end(), target));
    // Stopped out of the map, so that a stop which reaches back in finds nothing of this target.
    Entries::node_type entry = mEntries.extract(it);
    for (auto& action : entry.mapped().actions) action->stop();
    retire(std::move(entry));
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

ActionManager::Running ActionManager::runningActions() const {
    Running running = Running::None;
    for (const auto& [target, entry] : mEntries) {
        if (entry.paused) continue;
        for (const RefPtr<Action>& action : entry.actions) {
            if (!action->isAmbient()) return Running::Some;
            running = Running::OnlyAmbient;
        }
    }
    return running;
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
        if (isTargetPaused(target) ||
            std::find(mStartedDuringPass.begin(), mStartedDuringPass.end(), s.action.get()) != mStartedDuringPass.end())
            continue;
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
        retire(mEntries.extract(it));
        return true;
    });
}

}  // namespace engine
