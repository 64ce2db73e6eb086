/*
 * Fits a design area into a frame at one uniform scale, centred, and converts points between the
 * two. Both setters recompute the scale and viewport that the conversions read.
 */
#include "engine/View.h"

#include <algorithm>

namespace engine {

void View::setFrameSize(Size size) {
    mFrameSize = size;
    updateScale();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    mDesignSize = {width, height};
    updateScale();
}

void View::updateScale() {
    if (mDesignSize.width <= 0 || mDesignSize.height <= 0) return;
    // The smaller ratio keeps the whole design visible: a 1000x1280 frame with a 720x1280 design
    // gives scale 1 and a 140 margin left and right.
    mScale = std::min(mFrameSize.width / mDesignSize.width, mFrameSize.height / mDesignSize.height);
    const float w = mDesignSize.width * mScale;
    const float h = mDesignSize.height * mScale;
    mViewport = {(mFrameSize.width - w) / 2, (mFrameSize.height - h) / 2, w, h};
}

Vec2 View::frameToDesign(Vec2 p) const {
    // The y axis flips: the viewport's largest frame y is design y 0.
    return {(p.x - mViewport.origin.x) / mScale, (mViewport.origin.y + mViewport.size.height - p.y) / mScale};
}

Vec2 View::designToFrame(Vec2 p) const {
    return {mViewport.origin.x + p.x * mScale, mViewport.origin.y + mViewport.size.height - p.y * mScale};
}

Rect View::getFrameInDesign() const {
    return {-mViewport.origin.x / mScale, -mViewport.origin.y / mScale, mFrameSize.width / mScale,
            mFrameSize.height / mScale};
}

}  // namespace engine
