#pragma once

#include "engine/KeyCode.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class Node;

// One finger (or the mouse) on the screen, in design coordinates.
class Touch {
public:
    Touch(int id, Vec2 location) : mId(id), mLocation(location), mStart(location), mPrevious(location) {}

    int getId() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getDelta() const { return mLocation - mPrevious; }
    // The old location is saved before it is overwritten, so getDelta() covers the last move only:
    // from (10, 10) to (13, 14) it gives (3, 4), while mStart stays put.
    void moveTo(Vec2 location) {
        mPrevious = mLocation;
        mLocation = location;
    }

private:
    int mId;
    Vec2 mLocation, mStart, mPrevious;
};

class Event {
public:
    enum class Type { Touch, Keyboard, Mouse, Custom };

    explicit Event(Type type) : mType(type) {}
    virtual ~Event() = default;

    Type getType() const { return mType; }
    // Listeners after the current one do not hear this event.
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return mCurrentTarget; }
    void setCurrentTarget(Node* node) { mCurrentTarget = node; }

private:
    Type mType;
    // Nothing resets this, so a stopped event stays stopped for the rest of its life.
    bool mStopped = false;
    Node* mCurrentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    explicit EventTouch(Phase phase) : Event(Type::Touch), mPhase(phase) {}
    Phase getPhase() const { return mPhase; }

private:
    Phase mPhase;
};

class EventKeyboard : public Event {
public:
    enum class Kind { Pressed, Released, Text };
    EventKeyboard(Kind kind, KeyCode key, std::string text = {})
        : Event(Type::Keyboard), mKind(kind), mKey(key), mText(std::move(text)) {}
    Kind getKind() const { return mKind; }
    KeyCode getKeyCode() const { return mKey; }
    // Typed text (UTF-8) for Kind::Text.
    const std::string& getText() const { return mText; }

private:
    Kind mKind;
    KeyCode mKey;
    std::string mText;
};

// The mouse wheel turned over a point of the screen (design coordinates). scrollY counts notches: positive
// when the wheel turns away from the player, which scrolls a list back towards its top.
class EventMouse : public Event {
public:
    EventMouse(Vec2 location, float scrollY) : Event(Type::Mouse), mLocation(location), mScrollY(scrollY) {}
    Vec2 getLocation() const { return mLocation; }
    float getScrollY() const { return mScrollY; }

private:
    Vec2 mLocation;
    float mScrollY;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), mName(std::move(name)), mUserData(userData) {}
    const std::string& getEventName() const { return mName; }
    void* getUserData() const { return mUserData; }

private:
    std::string mName;
    // Not owned and untyped: sender and listener must agree on the type, and the data must outlive
    // its use through the event.
    void* mUserData;
};

}  // namespace engine
