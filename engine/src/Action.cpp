/*
 * Timing shared by actions: startWithTarget rearms one, and step advances it and returns the part
 * of dt it did not use.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { mTarget = target; }

void Action::stop() { mTarget = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    mDuration = std::max(0.f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mElapsed = 0;
    mDone = false;
}

float ActionInterval::step(float dt) {
    if (mDone) return dt;
    mElapsed += dt;
    // With duration 0.5, elapsed 0.4 and dt 0.2, update gets exactly 1 and about 0.1 is returned.
    // Zero duration finishes here, before the division.
    if (mElapsed >= mDuration) {
        mDone = true;
        update(1);
        return mElapsed - mDuration;
    }
    update(mElapsed / mDuration);
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mDone = false;
}

float ActionInstant::step(float dt) {
    if (!mDone) {
        mDone = true;
        execute();
    }
    return dt;
}

}  // namespace engine
