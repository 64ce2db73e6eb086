/*
 * Ready-made actions: timed changes to a node's position, rotation, scale or opacity, instant ones
 * that act once, and containers that run other actions. The timed changes leave the clock to
 * ActionInterval::step and supply startWithTarget and update, while the containers override step
 * and pass the time on to their children. An action holds a single target and its own progress, so
 * one object can serve only one run at a time, and startWithTarget has to come before the first
 * step.
 */
#pragma once

#include "engine/Action.h"
#include "engine/Math.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    bool init(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // Only mEnd is known at creation; the other two depend on where the target stands at the
    // start. From x = 2 to x = 10 the delta is 8.
    Vec2 mEnd, mStart, mDelta;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    bool init(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 mDelta, mStart;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float mEnd = 0, mStart = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float mDelta = 0, mStart = 0;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float mEndX = 1, mEndY = 1, mStartX = 1, mStartY = 1;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    // These overloads hide ScaleTo's, which would otherwise build a plain ScaleTo and take the
    // factor for a final scale.
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    // update is inherited from ScaleTo, so the end scale has to be settled here: factor 2 on a
    // target at scale 1.5 gives 3.
    void startWithTarget(Node* target) override;

private:
    float mFactorX = 1, mFactorY = 1;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float mStart = 0;
    float mEnd = 0;
};

// Not an action itself, only a factory for a FadeTo; the fade begins at the opacity the target
// has, so one already at 255 shows no change.
struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};

struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

// Runs its actions one after another; each starts with the time the previous one left over.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(std::span<FiniteTimeAction* const> actions);
    void startWithTarget(Node* target) override;
    // The children hold target pointers of their own, so stopping the container alone would leave
    // theirs set.
    void stop() override;
    bool isDone() const override;
    float step(float dt) override;
    // Empty because update is pure in ActionInterval, while the work here happens in step.
    void update(float) override {}

private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    std::size_t mCurrent = 0;
};

// Runs its actions together; it ends with the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(std::span<FiniteTimeAction* const> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    float step(float dt) override;
    void update(float) override {}

private:
    std::vector<RefPtr<FiniteTimeAction>> mActions;
    // Separate from ActionInterval's mElapsed, which is private and out of reach here.
    float mElapsed = 0;
};

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    // One step may span several runs: with an inner action of 0.1 s, a dt of 0.25 s covers two
    // runs and half of the third.
    float step(float dt) override;
    void update(float) override {}

private:
    RefPtr<FiniteTimeAction> mInner;
    unsigned mTimes = 0;
    unsigned mCount = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    // Derives from Action, not FiniteTimeAction, so the compiler rejects it as a child of
    // Sequence, Spawn or Repeat, where nothing after it could ever run.
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    float step(float dt) override;

private:
    RefPtr<FiniteTimeAction> mInner;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void execute() override;

private:
    // Lives as long as the action, captures included; a captured raw pointer is not retained by
    // it.
    std::function<void()> mFunction;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void execute() override;
};

// Takes the target off its parent.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    // Leaving the parent may drop the last outside reference to the target; the action manager's
    // hold on the node during the step keeps it alive until the step ends.
    void execute() override;
};

}  // namespace engine
