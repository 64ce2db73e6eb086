#pragma once

#include <cstdint>
#include <new>
#include <utility>

namespace engine {

// Base of every reference-counted engine object. An object starts with one reference owned by
// whoever created it; create() functions hand that reference to the autorelease pool, so a caller
// that wants to keep the object retains it. Ref-counted objects are never copied.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Hands one reference to the current autorelease pool, which releases it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return mReferenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned mReferenceCount = 1;
};

// Allocates a T without throwing, runs its init(args...) and returns it autoreleased, or null when
// allocation or init() fails. Every create() of the engine and the game goes through this.
template <class T, class... Args>
T* createObject(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A strong reference: retains what it points to and releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : mObject(object) {
        if (mObject) mObject->retain();
    }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : RefPtr(other.mObject) {}
    RefPtr(RefPtr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        if (this != &other) *this = other.mObject;
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            reset();
            mObject = std::exchange(other.mObject, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        if (object) object->retain();
        reset();
        mObject = object;
        return *this;
    }

    void reset() {
        if (T* old = std::exchange(mObject, nullptr)) old->release();
    }
    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    bool operator==(const T* other) const { return mObject == other; }

private:
    T* mObject = nullptr;
};

}  // namespace engine
