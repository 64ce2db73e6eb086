#include "board/Shake.h"

#include "engine/Node.h"

#include <cmath>
#include <cstdlib>
#include <new>

float fgRangeRand(float min, float max) {
    const double r = static_cast<double>(lrand48()) / 2147483648.0;
    const float value = static_cast<float>(static_cast<double>(min) + r * (static_cast<double>(max) - min));
    // Rounding to float can reach max itself when r is just below 1.
    return (max > min && value >= max) ? std::nextafter(max, min) : value;
}

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    auto* shake = new (std::nothrow) Shake();
    if (shake == nullptr) return nullptr;
    if (!shake->initWithDuration(duration, strengthX, strengthY)) {
        shake->release();
        return nullptr;
    }
    shake->autorelease();
    return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    mStrengthX = strengthX;
    mStrengthY = strengthY;
    return true;
}

void Shake::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target == nullptr) return;
    mInitialX = target->getPositionX();
    mInitialY = target->getPositionY();
}

void Shake::update(float) {
    if (mTarget == nullptr) return;
    mTarget->setPosition(mInitialX + fgRangeRand(-mStrengthX, mStrengthX),
                         mInitialY + fgRangeRand(-mStrengthY, mStrengthY));
}

void Shake::stop() {
    // A shake run again starts around wherever this one left the node.
    if (engine::Node* target = mTarget) {
        ActionInterval::startWithTarget(target);
        mInitialX = target->getPositionX();
        mInitialY = target->getPositionY();
    }
    // The engine's containers tell a finished action by its forgotten target.
    ActionInterval::stop();
}
