#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class EventListener;
class EventListenerCustom;
class Node;

// Delivers touches, keys, the mouse wheel and custom events to listeners in priority order: fixed priorities below 0
// (ascending), then listeners bound to nodes (the node drawn in front first), then fixed priorities
// above 0. A listener bound to a node hears nothing while the node is off the stage or paused.
//
// Listeners may be added or removed while an event is being delivered: a removed listener is not called
// again, an added one hears events from the next dispatch on.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0, which is where the scene-graph listeners hear.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // Adds a fixed-priority (1) listener for the named custom event and returns it.
    EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    bool isTargetPaused(Node* node) const { return mPausedTargets.count(node) != 0; }

    // Touch and key input can be switched off (the director does so during scene transitions).
    void setInputEnabled(bool enabled) { mInputEnabled = enabled; }
    bool isInputEnabled() const { return mInputEnabled; }

    void dispatchTouch(EventTouch::Phase phase, int id, Vec2 location);
    void dispatchKey(EventKeyboard::Kind kind, KeyCode key, const std::string& text = {});
    // A turn of the mouse wheel of scrollY notches with the pointer at location (design coordinates).
    void dispatchScroll(Vec2 location, float scrollY);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    void dispatchEvent(Event& event);

    std::size_t getListenerCount() const { return mListeners.size(); }

private:
    // Fills the list of this dispatch depth with the active listeners of a type in dispatch order.
    std::vector<RefPtr<EventListener>>& orderedListeners(Event::Type type, const std::string* customName);
    void refreshDrawRanks();
    // The node's rank from the front (1 is front-most), 0 when it is not in the running scene.
    std::size_t rankOf(const Node* node) const;
    bool isActive(const EventListener* listener) const;
    void deliver(EventListener* listener, Event& event, Touch* touch);
    void applyPendingChanges();
    void unregister(EventListener* listener);

    std::vector<RefPtr<EventListener>> mListeners;
    std::vector<RefPtr<EventListener>> mPendingAdditions;
    std::unordered_set<Node*> mPausedTargets;
    std::vector<Touch> mTouches;
    int mDispatchDepth = 0;
    bool mInputEnabled = true;

    // Kept from one dispatch to the next, so that a touch allocates nothing once they have grown: the
    // front-to-back rank of each node of the running scene (rebuilt only when the tree changed), the
    // sorting space, and one listener list per dispatch depth (a deque: deeper ones never move the others).
    std::vector<std::pair<const Node*, std::size_t>> mRank;  // sorted by node
    std::vector<Node*> mDrawOrder;
    unsigned long mRankVersion = 0;
    const Node* mRankScene = nullptr;
    bool mRankValid = false;
    std::vector<std::pair<long, EventListener*>> mFixedBefore, mGraph, mFixedAfter;
    std::deque<std::vector<RefPtr<EventListener>>> mDispatchLists;
};

}  // namespace engine
