#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

// A listener registered with the event dispatcher, either bound to a node (scene-graph priority: the
// node drawn in front hears first, and the listener is paused with the node) or at a fixed priority.
class EventListener : public Ref {
public:
    Event::Type getType() const { return mType; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    bool isRegistered() const { return mRegistered; }

protected:
    explicit EventListener(Event::Type type) : mType(type) {}

private:
    friend class EventDispatcher;

    Event::Type mType;
    bool mEnabled = true;
    bool mRegistered = false;
    Node* mNode = nullptr;
    int mFixedPriority = 0;
};

// Hears one touch at a time: a listener whose onTouchBegan returns true claims the touch and alone hears
// its moves and its end; with swallowing on, a claimed touch reaches no later listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    void setSwallowTouches(bool swallow) { mSwallow = swallow; }
    bool claims(int touchId) const { return std::find(mClaimed.begin(), mClaimed.end(), touchId) != mClaimed.end(); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}

private:
    friend class EventDispatcher;

    void claim(int touchId) {
        if (!claims(touchId)) mClaimed.push_back(touchId);
    }
    void unclaim(int touchId) { std::erase(mClaimed, touchId); }

    bool mSwallow = false;
    // A few fingers at most; the vector keeps its room, so that a tap allocates nothing.
    std::vector<int> mClaimed;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    // Typed text, UTF-8, one call per character typed.
    std::function<void(const std::string&, Event*)> onTextInput;

    EventListenerKeyboard() : EventListener(Event::Type::Keyboard) {}
};

// Hears the mouse wheel; the first listener that takes a turn stops it (Event::stopPropagation).
class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    bool init() { return true; }

    std::function<void(EventMouse*)> onScroll;

    EventListenerMouse() : EventListener(Event::Type::Mouse) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return mEventName; }

    EventListenerCustom() : EventListener(Event::Type::Custom) {}

private:
    friend class EventDispatcher;

    std::string mEventName;
    std::function<void(EventCustom*)> mCallback;
};

}  // namespace engine
