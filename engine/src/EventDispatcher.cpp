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

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->mRegistered);
    if (!listener || !node || listener->mRegistered) return;
    listener->mNode = node;
    listener->mFixedPriority = 0;
    listener->mRegistered = true;
    (mDispatchDepth > 0 ? mPendingAdditions : mListeners).emplace_back(listener);
}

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
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->mRegistered = false;
    listener->mNode = nullptr;
}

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
    mPausedTargets.erase(node);
    if (mDispatchDepth == 0) applyPendingChanges();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&mListeners, &mPendingAdditions}) {
        for (auto& l : *list) unregister(l.get());
    }
    if (mDispatchDepth == 0) applyPendingChanges();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) { mPausedTargets.insert(node); }
void EventDispatcher::resumeEventListenersForTarget(Node* node) { mPausedTargets.erase(node); }

void EventDispatcher::applyPendingChanges() {
    for (auto& l : mPendingAdditions) {
        // One removed and added back during the dispatch is still in the list: keep it once.
        std::erase_if(mListeners, [&](const RefPtr<EventListener>& old) { return old.get() == l.get(); });
        mListeners.push_back(std::move(l));
    }
    mPendingAdditions.clear();
    std::erase_if(mListeners, [](const RefPtr<EventListener>& l) { return !l->mRegistered; });
}

bool EventDispatcher::isActive(const EventListener* listener) const {
    if (!listener->mRegistered || !listener->mEnabled) return false;
    // Added during the current dispatch (maybe after being removed in it): it hears the next one.
    for (const auto& l : mPendingAdditions) {
        if (l.get() == listener) return false;
    }
    if (listener->mNode == nullptr) return true;
    return listener->mNode->isRunning() && mPausedTargets.count(listener->mNode) == 0;
}

std::vector<EventListener*> EventDispatcher::orderedListeners(Event::Type type, const std::string* customName) {
    std::vector<EventListener*> fixedBefore, graph, fixedAfter;
    bool anyGraph = false;
    for (const auto& l : mListeners) {
        if (l->mType != type || !isActive(l.get())) continue;
        if (customName && static_cast<EventListenerCustom*>(l.get())->mEventName != *customName) continue;
        if (l->mNode) {
            graph.push_back(l.get());
            anyGraph = true;
        } else {
            (l->mFixedPriority < 0 ? fixedBefore : fixedAfter).push_back(l.get());
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->mFixedPriority < b->mFixedPriority; };
    std::stable_sort(fixedBefore.begin(), fixedBefore.end(), byPriority);
    std::stable_sort(fixedAfter.begin(), fixedAfter.end(), byPriority);

    if (anyGraph) {
        // The front-most node is the last one drawn; listeners of one node keep the order they were added.
        std::unordered_map<const Node*, std::size_t> rank;
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            std::vector<Node*> order;
            scene->collectDrawOrder(order);
            for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = order.size() - i;
        }
        std::erase_if(graph, [&](const EventListener* l) { return rank.count(l->mNode) == 0; });
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const EventListener* a, const EventListener* b) { return rank[a->mNode] < rank[b->mNode]; });
    }

    std::vector<EventListener*> out;
    out.reserve(fixedBefore.size() + graph.size() + fixedAfter.size());
    out.insert(out.end(), fixedBefore.begin(), fixedBefore.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), fixedAfter.begin(), fixedAfter.end());
    return out;
}

void EventDispatcher::deliver(EventListener* listener, Event& event, Touch* touch) {
    event.setCurrentTarget(listener->mNode);
    switch (event.getType()) {
        case Event::Type::Touch: {
            auto* l = static_cast<EventListenerTouchOneByOne*>(listener);
            switch (static_cast<EventTouch&>(event).getPhase()) {
                case EventTouch::Phase::Began:
                    if (l->onTouchBegan && l->onTouchBegan(touch, &event)) {
                        l->mClaimed.insert(touch->getId());
                        if (l->mSwallow) event.stopPropagation();
                    }
                    break;
                case EventTouch::Phase::Moved:
                    if (l->onTouchMoved) l->onTouchMoved(touch, &event);
                    if (l->mSwallow) event.stopPropagation();
                    break;
                case EventTouch::Phase::Ended:
                    l->mClaimed.erase(touch->getId());
                    if (l->onTouchEnded) l->onTouchEnded(touch, &event);
                    if (l->mSwallow) event.stopPropagation();
                    break;
                case EventTouch::Phase::Cancelled:
                    l->mClaimed.erase(touch->getId());
                    if (l->onTouchCancelled) l->onTouchCancelled(touch, &event);
                    if (l->mSwallow) event.stopPropagation();
                    break;
            }
            break;
        }
        case Event::Type::Keyboard: {
            auto* l = static_cast<EventListenerKeyboard*>(listener);
            auto& key = static_cast<EventKeyboard&>(event);
            if (key.getKind() == EventKeyboard::Kind::Pressed && l->onKeyPressed) l->onKeyPressed(key.getKeyCode(), &event);
            if (key.getKind() == EventKeyboard::Kind::Released && l->onKeyReleased) l->onKeyReleased(key.getKeyCode(), &event);
            if (key.getKind() == EventKeyboard::Kind::Text && l->onTextInput) l->onTextInput(key.getText(), &event);
            break;
        }
        case Event::Type::Custom: {
            auto* l = static_cast<EventListenerCustom*>(listener);
            if (l->mCallback) l->mCallback(static_cast<EventCustom*>(&event));
            break;
        }
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    const std::string* name = nullptr;
    if (event.getType() == Event::Type::Custom) name = &static_cast<EventCustom&>(event).getEventName();
    std::vector<RefPtr<EventListener>> listeners;
    for (EventListener* l : orderedListeners(event.getType(), name)) listeners.emplace_back(l);

    ++mDispatchDepth;
    for (const auto& l : listeners) {
        if (!isActive(l.get())) continue;  // removed or paused by an earlier listener
        deliver(l.get(), event, nullptr);
        if (event.isStopped()) break;
    }
    if (--mDispatchDepth == 0) applyPendingChanges();
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, int id, Vec2 location) {
    if (!mInputEnabled && phase == EventTouch::Phase::Began) return;
    auto found = std::find_if(mTouches.begin(), mTouches.end(), [id](const Touch& t) { return t.getId() == id; });
    if (phase == EventTouch::Phase::Began) {
        // A touch id starts over: claims left by a listener that was paused mid-touch are void.
        for (const auto& l : mListeners) {
            if (l->mType == Event::Type::Touch) static_cast<EventListenerTouchOneByOne*>(l.get())->mClaimed.erase(id);
        }
        if (found != mTouches.end()) mTouches.erase(found);
        mTouches.emplace_back(id, location);
        found = std::prev(mTouches.end());
    } else if (found == mTouches.end()) {
        return;  // a move or an end of a touch that never began here
    } else {
        found->moveTo(location);
    }
    Touch touch = *found;
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) mTouches.erase(found);

    std::vector<RefPtr<EventListener>> listeners;
    for (EventListener* l : orderedListeners(Event::Type::Touch, nullptr)) {
        // After the touch began, only the listeners that claimed it hear it.
        if (phase != EventTouch::Phase::Began && !static_cast<EventListenerTouchOneByOne*>(l)->claims(id)) continue;
        listeners.emplace_back(l);
    }
    EventTouch event(phase);
    ++mDispatchDepth;
    for (const auto& l : listeners) {
        if (!isActive(l.get())) continue;
        deliver(l.get(), event, &touch);
        if (event.isStopped()) break;
    }
    if (--mDispatchDepth == 0) applyPendingChanges();
}

void EventDispatcher::dispatchKey(EventKeyboard::Kind kind, KeyCode key, const std::string& text) {
    if (!mInputEnabled) return;
    EventKeyboard event(kind, key, text);
    dispatchEvent(event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    dispatchEvent(event);
}

}  // namespace engine
