#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

// Something a node does over time. The action manager starts it on a target, steps it every frame with
// the frame time and drops it once it is done.
//
// Stepping hands back the part of the frame time the action did not need, so that whatever follows it in
// a sequence or a repeat starts exactly where it ended and chained durations add up exactly.
class Action : public Ref {
public:
    static constexpr int InvalidTag = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances the action by dt seconds and returns the time left over once it is done (0 while running).
    virtual float step(float dt) = 0;

    Node* getTarget() const { return mTarget; }
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }
    // A slow idle motion (a gentle rocking) that looks the same at a lower frame rate: while only such
    // actions run, the loop may step less often. Each step still advances it by the real time passed.
    void setAmbient(bool ambient) { mAmbient = ambient; }
    bool isAmbient() const { return mAmbient; }

protected:
    Action() = default;

    Node* mTarget = nullptr;

private:
    int mTag = InvalidTag;
    bool mAmbient = false;
};

// An action of known length.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return mDuration; }

protected:
    float mDuration = 0;
};

// An action spread over a duration. Subclasses implement update(t), which receives the elapsed
// fraction from 0 to 1; the last step of the action always calls update(1).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    bool isDone() const override { return mDone; }
    float step(float dt) override;
    virtual void update(float t) = 0;

private:
    float mElapsed = 0;
    bool mDone = false;
};

// An action that does its work at once on its first step and hands back all of that step's time.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return mDone; }
    float step(float dt) override;
    virtual void execute() = 0;

private:
    bool mDone = false;
};

}  // namespace engine
