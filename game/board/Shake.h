#pragma once

#include "engine/Action.h"

namespace engine {
class Node;
}

// Jitters its target around the position it had when the action started: every frame a new random
// offset within the strength on each axis, never an accumulated one. The target is left where the last
// frame put it; whoever needs it back in place moves it there.
class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strengthX, float strengthY);
    static Shake* create(float duration, float strength) { return create(duration, strength, strength); }
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    // The fraction is not used: every frame draws a fresh offset.
    void update(float t) override;

protected:
    float mInitialX = 0;
    float mInitialY = 0;
    float mStrengthX = 0;
    float mStrengthY = 0;
};

// min + r·(max − min) with r from lrand48 / 2^31, in [min, max).
float fgRangeRand(float min, float max);
