/*
 * Keeps the registered listeners and hands them touch, key, scroll and custom events in order:
 * negative priorities, then listeners tied to nodes from front to back, then positive priorities.
 * Each dispatch gathers the matching listeners into a list of its own and calls them through
 * deliver until one stops the event. While mDispatchDepth is above zero, additions wait in
 * mPendingAdditions and removals only clear mRegistered; the outermost dispatch settles both at
 * its end. After a touch began, it goes only to listeners that claimed it.
 */
#include "engine/EventDispatcher.h"

#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return createObject<EventListenerTouchOneByOne>(); }

EventListenerKeyboard* EventListenerKeyboard::create() { return createObject<EventListenerKeyboard>(); }

EventListenerMouse* EventListenerMouse::create() { return createObject<EventListenerMouse>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return createObject<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    mEventName = eventName;
    mCallback = std::move(callback);
    return true;
}

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// A listener has one registration at a time: to tie it to another node, remove it first. The
// assert vanishes under NDEBUG, so the same conditions are checked again and the call then does
// nothing.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->mRegistered);
    if (!listener || !node || listener->mRegistered) return;
    listener->mNode = node;
    listener->mFixedPriority = 0;
    listener->mRegistered = true;
    (mDispatchDepth > 0 ? mPendingAdditions : mListeners).emplace_back(listener);
}

// The sign of the priority places the listener before or after those tied to nodes, so zero is
// refused.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && priority != 0 && !listener->mRegistered);
    if (!listener || priority == 0 || listener->mRegistered) return;
    listener->mNode = nullptr;
    listener->mFixedPriority = priority;
    listener->mRegistered = true;
    (mDispatchDepth > 0 ? mPendingAdditions : mListeners).emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
    // Priority 1 is heard after the listeners tied to nodes. The returned pointer can be given to
    // removeEventListener later.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Only marks the entry, so a list that is being walked stays intact; applyPendingChanges erases it
// afterwards.
void EventDispatcher::unregister(EventListener* listener) {
    listener->mRegistered = false;
    listener->mNode = nullptr;
}

// Null or an unregistered listener is ignored. During a dispatch the mark alone silences the
// listener, since isActive is asked before each delivery.
void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->mRegistered) return;
    unregister(listener);
    if (mDispatchDepth == 0) applyPendingChanges();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto* list : {&mListeners, &mPendingAdditions}) {
        for (auto& l : *list) {
            if (l->mNode == node && l->mRegistered) unregister(l.get());
        }
    }
    // The set is keyed by address: an entry left behind would mute a later node created at the
    // same address.
    mPausedTargets.erase(node);
    if (mDispatchDepth == 0) applyPendingChanges();
}

// A listener still held elsewhere ends up unregistered and can be added again.
void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&mListeners, &mPendingAdditions}) {
        for (auto& l : *list) unregister(l.get());
    }
    if (mDispatchDepth == 0) applyPendingChanges();
}

// Pausing concerns this node alone, not its children, and one resume undoes repeated pauses. The
// listeners stay registered and keep their place.
void EventDispatcher::pauseEventListenersForTarget(Node* node) { mPausedTargets.insert(node); }
void EventDispatcher::resumeEventListenersForTarget(Node* node) { mPausedTargets.erase(node); }

// Must run only at depth zero, because it moves and erases entries. Additions are merged before
// the unregistered are dropped, so a listener both added and removed during one dispatch goes too.
void EventDispatcher::applyPendingChanges() {
    for (auto& l : mPendingAdditions) {
        // One removed and added back during the dispatch is still in the list: keep it once.
        std::erase_if(mListeners, [&](const RefPtr<EventListener>& old) { return old.get() == l.get(); });
        mListeners.push_back(std::move(l));
    }
    mPendingAdditions.clear();
    std::erase_if(mListeners, [](const RefPtr<EventListener>& l) { return !l->mRegistered; });
}

// Asked when the list is built and again before each call, because an earlier callback may have
// removed, disabled or paused the listener. One without a node depends on no scene and cannot be
// paused.
bool EventDispatcher::isActive(const EventListener* listener) const {
    if (!listener->mRegistered || !listener->mEnabled) return false;
    // Added during the current dispatch (maybe after being removed in it): it hears the next one.
    for (const auto& l : mPendingAdditions) {
        if (l.get() == listener) return false;
    }
    if (listener->mNode == nullptr) return true;
    return listener->mNode->isRunning() && mPausedTargets.count(listener->mNode) == 0;
}

// Rebuilds the node ranks only when the tree version or the running scene has changed, so a run of
// events over an unchanged tree reuses them.
void EventDispatcher::refreshDrawRanks() {
    Director* director = Director::getInstance();
    const Scene* scene = director->getRunningScene();
    if (mRankValid && mRankVersion == director->getTreeVersion() && mRankScene == scene) return;
    mRank.clear();
    mDrawOrder.clear();
    if (scene) const_cast<Scene*>(scene)->collectDrawOrder(mDrawOrder);
    // Ranks count down to 1 for the last node drawn: three nodes get 3, 2 and 1. Zero stays free
    // to mean "not drawn".
    for (std::size_t i = 0; i < mDrawOrder.size(); ++i) mRank.emplace_back(mDrawOrder[i], mDrawOrder.size() - i);
    // Sorted by node address, which the binary search in rankOf relies on.
    std::sort(mRank.begin(), mRank.end());
    mRankVersion = director->getTreeVersion();
    mRankScene = scene;
    mRankValid = true;
}

std::size_t EventDispatcher::rankOf(const Node* node) const {
    // Stored ranks start at 1, so the pair with 0 sorts just before the node's own entry and
    // lower_bound lands on it.
    auto it = std::lower_bound(mRank.begin(), mRank.end(), std::pair<const Node*, std::size_t>{node, 0});
    return it != mRank.end() && it->first == node ? it->second : 0;
}

// Builds the list for one event in the slot of the current depth, so it must be called before
// mDispatchDepth is raised. customName is given only for custom events, which makes the cast to
// EventListenerCustom below valid.
std::vector<RefPtr<EventListener>>& EventDispatcher::orderedListeners(Event::Type type, const std::string* customName) {
    mFixedBefore.clear();
    mGraph.clear();
    mFixedAfter.clear();
    bool anyGraph = false;
    // Each entry is paired with its sort key; the index in mListeners breaks ties, so equal keys keep
    // the order the listeners were added in.
    for (std::size_t i = 0; i < mListeners.size(); ++i) {
        EventListener* l = mListeners[i].get();
        if (l->mType != type || !isActive(l)) continue;
        if (customName && static_cast<EventListenerCustom*>(l)->mEventName != *customName) continue;
        if (l->mNode) {
            mGraph.emplace_back(static_cast<long>(i), l);
            anyGraph = true;
        } else {
            (l->mFixedPriority < 0 ? mFixedBefore : mFixedAfter).emplace_back(static_cast<long>(i), l);
        }
    }
    const auto byPriority = [](const std::pair<long, EventListener*>& a, const std::pair<long, EventListener*>& b) {
        if (a.second->mFixedPriority != b.second->mFixedPriority)
            return a.second->mFixedPriority < b.second->mFixedPriority;
        return a.first < b.first;
    };
    std::sort(mFixedBefore.begin(), mFixedBefore.end(), byPriority);
    std::sort(mFixedAfter.begin(), mFixedAfter.end(), byPriority);

    if (anyGraph) {
        // The front-most node is the last one drawn; listeners of one node keep the order they were added.
        refreshDrawRanks();
        // Nodes outside the running scene's draw order have no rank, and their listeners do not
        // hear the event.
        std::erase_if(mGraph, [&](const std::pair<long, EventListener*>& l) { return rankOf(l.second->mNode) == 0; });
        const long count = static_cast<long>(mListeners.size());
        // Folds rank and index into one number. The index is below count, so ranks cannot overlap:
        // with 10 listeners, rank 1 at index 7 gives 17 and rank 2 at index 0 gives 20, so the
        // front node still comes first.
        for (auto& entry : mGraph) entry.first += static_cast<long>(rankOf(entry.second->mNode)) * count;
        std::sort(mGraph.begin(), mGraph.end(),
                  [](const std::pair<long, EventListener*>& a, const std::pair<long, EventListener*>& b) {
                      return a.first < b.first;
                  });
    }

    while (mDispatchLists.size() <= static_cast<std::size_t>(mDispatchDepth)) mDispatchLists.emplace_back();
    // A callback may dispatch another event; a list per depth keeps that nested dispatch from
    // overwriting the one being walked. The entries are RefPtrs, so a listener removed in its own
    // callback outlives the call.
    std::vector<RefPtr<EventListener>>& out = mDispatchLists[static_cast<std::size_t>(mDispatchDepth)];
    out.clear();
    for (const auto* list : {&mFixedBefore, &mGraph, &mFixedAfter}) {
        for (const auto& entry : *list) out.emplace_back(entry.second);
    }
    return out;
}

// The casts rest on orderedListeners having picked listeners of the event's own type. The target
// is null for fixed-priority listeners, and touch is read only for touch events.
void EventDispatcher::deliver(EventListener* listener, Event& event, Touch* touch) {
    event.setCurrentTarget(listener->mNode);
    switch (event.getType()) {
        case Event::Type::Touch: {
            auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
            switch (static_cast<EventTouch&>(event).getPhase()) {
                case EventTouch::Phase::Began:
                    // Returning true claims the touch, which is what brings its later moves and
                    // end here. A listener that declines does not swallow it, so the next one is
                    // asked.
                    if (l->onTouchBegan && l->onTouchBegan(touch, &event)) {
                        l->claim(touch->getId());
                        if (l->mSwallow) event.stopPropagation();
                    }
                    break;
                case EventTouch::Phase::Moved:
                    if (l->onTouchMoved) l->onTouchMoved(touch, &event);
                    // No claim test is needed here: dispatchTouch has already dropped listeners
                    // without one.
                    if (l->mSwallow) event.stopPropagation();
                    break;
                case EventTouch::Phase::Ended:
                    // The claim ends before the callback, so a touch with the same id begun inside
                    // the callback keeps its new claim.
                    l->unclaim(touch->getId());
                    if (l->onTouchEnded) l->onTouchEnded(touch, &event);
                    if (l->mSwallow) event.stopPropagation();
                    break;
                case EventTouch::Phase::Cancelled:
                    l->unclaim(touch->getId());
                    if (l->onTouchCancelled) l->onTouchCancelled(touch, &event);
                    if (l->mSwallow) event.stopPropagation();
                    break;
            }
            break;
        }
        case Event::Type::Keyboard: {
            auto* l = static_cast<EventListenerKeyboard*>(listener);
            auto& key = static_cast<EventKeyboard&>(event);
            if (key.getKind() == EventKeyboard::Kind::Pressed && l->onKeyPressed)
                l->onKeyPressed(key.getKeyCode(), &event);
            if (key.getKind() == EventKeyboard::Kind::Released && l->onKeyReleased)
                l->onKeyReleased(key.getKeyCode(), &event);
            if (key.getKind() == EventKeyboard::Kind::Text && l->onTextInput) l->onTextInput(key.getText(), &event);
            break;
        }
        case Event::Type::Mouse: {
            auto* l = static_cast<EventListenerMouse*>(listener);
            if (l->onScroll) l->onScroll(static_cast<EventMouse*>(&event));
            break;
        }
        case Event::Type::Custom: {
            auto* l = static_cast<EventListenerCustom*>(listener);
            if (l->mCallback) l->mCallback(static_cast<EventCustom*>(&event));
            break;
        }
    }
}

// Runs on the caller's stack and returns once the listeners have been called. The depth is raised
// only around the calls, so nested dispatches see it and postpone their changes to the list.
void EventDispatcher::dispatchEvent(Event& event) {
    const std::string* name = nullptr;
    if (event.getType() == Event::Type::Custom) name = &static_cast<EventCustom&>(event).getEventName();
    std::vector<RefPtr<EventListener>>& listeners = orderedListeners(event.getType(), name);

    ++mDispatchDepth;
    for (const auto& l : listeners) {
        if (!isActive(l.get())) continue;  // removed or paused by an earlier listener
        deliver(l.get(), event, nullptr);
        if (event.isStopped()) break;
    }
    --mDispatchDepth;
    // Lets go of the listener references before the pending changes are applied; the slot itself
    // stays for the next dispatch at this depth.
    listeners.clear();
    if (mDispatchDepth == 0) applyPendingChanges();
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int id, Vec2 location) {
    // Disabled input blocks new touches only. Those already under way still deliver their moves
    // and end, so a listener is not left waiting for a release.
    if (!mInputEnabled && phase == EventTouch::Phase::Began) return;
    auto found = std::find_if(mTouches.begin(), mTouches.end(), [id](const Touch& t) { return t.getId() == id; });
    if (phase == EventTouch::Phase::Began) {
        // A touch id starts over: claims left by a listener that was paused mid-touch are void.
        for (const auto& l : mListeners) {
            if (l->mType == Event::Type::Touch) static_cast<EventListenerTouchOneByOne*>(l.get())->unclaim(id);
        }
        if (found != mTouches.end()) mTouches.erase(found);
        mTouches.emplace_back(id, location);
        found = std::prev(mTouches.end());
    } else if (found == mTouches.end()) {
        return;  // a move or an end of a touch that never began here
    } else {
        found->moveTo(location);
    }
    // A copy, because the entry is erased on an end or cancel and callbacks that dispatch touches
    // may change mTouches.
    Touch touch = *found;
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) mTouches.erase(found);

    std::vector<RefPtr<EventListener>>& listeners = orderedListeners(Event::Type::Touch, nullptr);
    // After the touch began, only the listeners that claimed it hear it.
    if (phase != EventTouch::Phase::Began) {
        // For example, if three listeners match but only the second returned true at the start,
        // the list shrinks to that one.
        std::erase_if(listeners, [id](const RefPtr<EventListener>& l) {
            return !static_cast<EventListenerTouchOneByOne*>(l.get())->claims(id);
        });
    }
    EventTouch event(phase);
    ++mDispatchDepth;
    for (const auto& l : listeners) {
        if (!isActive(l.get())) continue;
        deliver(l.get(), event, &touch);
        if (event.isStopped()) break;
    }
    --mDispatchDepth;
    listeners.clear();
    if (mDispatchDepth == 0) applyPendingChanges();
}

// With input disabled the key is dropped, releases included. The event lives on this stack frame,
// so listeners must not keep the pointer they are given.
void EventDispatcher::dispatchKey(EventKeyboard::Kind kind, KeyCode key, const std::string& text) {
    if (!mInputEnabled) return;
    EventKeyboard event(kind, key, text);
    dispatchEvent(event);
}

void EventDispatcher::dispatchScroll(Vec2 location, float scrollY) {
    if (!mInputEnabled) return;
    EventMouse event(location, scrollY);
    dispatchEvent(event);
}

// Custom events ignore mInputEnabled, so they still arrive while player input is off. A name
// without listeners simply calls nobody.
void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    dispatchEvent(event);
}

}  // namespace engine
