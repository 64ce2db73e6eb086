/*
 * Changes a node's position, rotation, scale, opacity or visibility over time, and combines such
 * changes in a row, side by side or repeated. A timed action reads its starting value from the
 * node in startWithTarget, and update(t) then writes an absolute value between that start and the
 * end. The combining actions drive their children through startWithTarget, step, isDone and stop,
 * and step returns the time a finished child did not use. A null target marks an action as
 * stopped. A child's step can stop the whole tree it belongs to, so the combining actions look at
 * mTarget again before they go on.
 */
#include "engine/Actions.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

// --- Moves, turns, scales, fades ----------------------------------------------------------------

MoveTo* MoveTo::create(float duration, Vec2 position) { return createObject<MoveTo>(duration, position); }

bool MoveTo::init(float duration, Vec2 position) {
    mEnd = position;
    return initWithDuration(duration);
}

// The distance is measured at the start, not in init, so the action can be built before the node's
// position is known and can run again from elsewhere. From x = 10 to x = 110, t = 0.25 gives 10 +
// 100 * 0.25 = 35.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
    mDelta = mEnd - mStart;
}

void MoveTo::update(float t) { mTarget->setPosition(mStart + mDelta * t); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return createObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Vec2 delta) {
    mDelta = delta;
    return initWithDuration(duration);
}

// Each start reads the position afresh, so repeated rounds add up: a delta of 50 run twice from 0
// ends at 100.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getPosition();
}

void MoveBy::update(float t) { mTarget->setPosition(mStart + mDelta * t); }

RotateTo* RotateTo::create(float duration, float degrees) { return createObject<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    mEnd = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
}

// Plain interpolation of the numbers, with no search for the shorter way round: from 350 to 10
// degrees the node turns back through 340.
void RotateTo::update(float t) { mTarget->setRotation(mStart + (mEnd - mStart) * t); }

RotateBy* RotateBy::create(float duration, float degrees) { return createObject<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    mDelta = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getRotation();
}

void RotateBy::update(float t) { mTarget->setRotation(mStart + mDelta * t); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createObject<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    mEndX = scaleX;
    mEndY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStartX = target->getScaleX();
    mStartY = target->getScaleY();
}

void ScaleTo::update(float t) { mTarget->setScale(mStartX + (mEndX - mStartX) * t, mStartY + (mEndY - mStartY) * t); }

// The factors are kept apart from mEndX and mEndY because every start overwrites those two with
// the scale to reach.
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    ScaleBy* action = createObject<ScaleBy>(duration, factorX, factorY);
    if (action) {
        action->mFactorX = factorX;
        action->mFactorY = factorY;
    }
    return action;
}

// ScaleTo must read the current scale first, since the end is a multiple of it. A factor of 1.5 on
// a scale of 2 ends at 3, and a second run ends at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    mEndX = mStartX * mFactorX;
    mEndY = mStartY * mFactorY;
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) { return createObject<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, std::uint8_t opacity) {
    mEnd = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mStart = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounded, as the cast alone would cut the fraction off: halfway from 255 to 0 is 127.5, which
    // becomes 128.
    mTarget->setOpacity(static_cast<std::uint8_t>(std::lround(mStart + (mEnd - mStart) * t)));
}

DelayTime* DelayTime::create(float duration) { return createObject<DelayTime>(duration); }

// --- Sequence -----------------------------------------------------------------------------------

namespace {

// Keeps the order, holds a reference to each action and drops null entries, so the loops over
// mActions need no null check.
std::vector<RefPtr<FiniteTimeAction>> retained(std::span<FiniteTimeAction* const> actions) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        if (a) out.emplace_back(a);
    }
    return out;
}

}  // namespace

// Straight from the caller's list: no copy of it is made.
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createObject<Sequence>(std::span<FiniteTimeAction* const>(actions.begin(), actions.size()));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Sequence>(std::span<FiniteTimeAction* const>(actions));
}

bool Sequence::init(std::span<FiniteTimeAction* const> actions) {
    mActions = retained(actions);
    float total = 0;
    for (const auto& a : mActions) total += a->getDuration();
    return initWithDuration(total);
}

// Only the first child starts here. The others start when their turn comes, so each reads the node
// as its predecessor left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCurrent = 0;
    if (!mActions.empty()) mActions[0]->startWithTarget(target);
}

// After the last child mCurrent equals the size, hence the bounds check before the child is
// touched.
void Sequence::stop() {
    if (mCurrent < mActions.size() && mActions[mCurrent]->getTarget()) mActions[mCurrent]->stop();
    ActionInterval::stop();
}

// The end is decided by the children, not by the summed duration; an empty sequence is done at
// once.
bool Sequence::isDone() const { return mCurrent >= mActions.size(); }

// Time left by one child goes to the next within the same frame: with children of 0.5 s and 1 s, a
// step of 0.7 ends the first and moves the second on by 0.2.
float Sequence::step(float dt) {
    float time = dt;
    while (mCurrent < mActions.size()) {
        FiniteTimeAction* current = mActions[mCurrent].get();
        time = current->step(time);
        if (!current->isDone()) return 0;
        current->stop();
        // An earlier step (a call) may have stopped the whole sequence.
        if (mTarget == nullptr) return 0;
        if (++mCurrent < mActions.size()) mActions[mCurrent]->startWithTarget(mTarget);
    }
    return time;
}

// --- Spawn --------------------------------------------------------------------------------------

// Straight from the caller's list: no copy of it is made.
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return createObject<Spawn>(std::span<FiniteTimeAction* const>(actions.begin(), actions.size()));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createObject<Spawn>(std::span<FiniteTimeAction* const>(actions));
}

bool Spawn::init(std::span<FiniteTimeAction* const> actions) {
    mActions = retained(actions);
    float longest = 0;
    for (const auto& a : mActions) longest = std::max(longest, a->getDuration());
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mElapsed = 0;
    for (const auto& a : mActions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (const auto& a : mActions) {
        if (a->getTarget()) a->stop();
    }
    ActionInterval::stop();
}

// Relies on step stopping each child as it finishes, which clears its target. With no children
// this is true at once.
bool Spawn::isDone() const {
    return std::all_of(mActions.begin(), mActions.end(), [](const auto& a) { return a->getTarget() == nullptr; });
}

// Every running child gets the full dt, so the unused time comes from the spawn's own clock: with
// a longest child of 1 s, reaching 1.15 s returns 0.15.
float Spawn::step(float dt) {
    mElapsed += dt;
    for (const auto& a : mActions) {
        if (a->getTarget() == nullptr) continue;
        a->step(dt);
        // The child may already be stopped if its step stopped the whole spawn, so its target is
        // checked again.
        if (a->isDone() && a->getTarget()) a->stop();
        if (mTarget == nullptr) return 0;
    }
    return isDone() ? std::max(0.f, mElapsed - getDuration()) : 0;
}

// --- Repeats ------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createObject<Repeat>(action, times); }

// The total is fixed here: 0.5 s three times gives 1.5 s. With zero times the inner action is
// never started.
bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) return false;
    mInner = action;
    mTimes = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mCount = 0;
    if (mTimes > 0) mInner->startWithTarget(target);
}

void Repeat::stop() {
    if (mInner->getTarget()) mInner->stop();
    ActionInterval::stop();
}

bool Repeat::isDone() const { return mCount >= mTimes; }

// Unused time flows into the next round: an inner action of 0.4 s and a step of 1 finish two
// rounds and put 0.2 into the third. The inner action is not restarted after the last round.
float Repeat::step(float dt) {
    float time = dt;
    while (mCount < mTimes) {
        time = mInner->step(time);
        if (!mInner->isDone()) return 0;
        mInner->stop();
        if (mTarget == nullptr) return 0;
        if (++mCount < mTimes) mInner->startWithTarget(mTarget);
    }
    return time;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createObject<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (action == nullptr) return false;
    mInner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    mInner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (mInner->getTarget()) mInner->stop();
    Action::stop();
}

// The inner action restarts as soon as it ends, so it is already running when the next frame
// comes.
float RepeatForever::step(float dt) {
    float time = dt;
    // A zero-length inner action runs once per frame rather than forever within one.
    for (int rounds = 0; rounds < 1000; ++rounds) {
        time = mInner->step(time);
        if (!mInner->isDone()) return 0;
        mInner->stop();
        if (mTarget == nullptr) return 0;
        mInner->startWithTarget(mTarget);
        if (mInner->getDuration() <= 0 || time <= 0) return 0;
    }
    // Reached only after 1000 full rounds in one step; the time still left is dropped, which
    // bounds the work of a very long frame.
    return 0;
}

// --- Instants -----------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return createObject<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    mFunction = std::move(fn);
    return true;
}

void CallFunc::execute() {
    if (mFunction) mFunction();
}

Show* Show::create() { return createObject<Show>(); }
void Show::execute() { mTarget->setVisible(true); }

Hide* Hide::create() { return createObject<Hide>(); }
void Hide::execute() { mTarget->setVisible(false); }

RemoveSelf* RemoveSelf::create() { return createObject<RemoveSelf>(); }
// During ActionManager::update the pass list still holds the node, so it outlives its removal
// until the pass is over.
void RemoveSelf::execute() { mTarget->removeFromParent(); }

}  // namespace engine
