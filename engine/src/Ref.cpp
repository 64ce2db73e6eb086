/*
 * Keeps objects alive by a reference count and puts off releases: autorelease hands an object to
 * one shared pool, whose drain later releases it once per entry.
 */
#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(mReferenceCount > 0);
    ++mReferenceCount;
}

void Ref::release() {
    assert(mReferenceCount > 0);
    if (--mReferenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { mObjects.push_back(object); }

void AutoreleasePool::drain() {
    // A frame that autoreleases no more than an earlier one allocates nothing here.
    mDraining.swap(mObjects);
    // An object autoreleased by a destructor run here lands in mObjects, not in the list being
    // walked, and waits for the next drain.
    for (Ref* object : mDraining) object->release();
    mDraining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

}  // namespace engine
