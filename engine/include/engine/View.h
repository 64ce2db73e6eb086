#pragma once

#include "engine/Math.h"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    // The whole design area is visible, scaled uniformly; bars fill what is left.
    ShowAll,
};

// The surface the game is shown on (a window or an offscreen picture): its size in pixels and how the
// design area maps onto it.
class View {
public:
    virtual ~View() = default;

    virtual Size getFrameSize() const { return mFrameSize; }
    virtual void setFrameSize(Size size);
    // The window's title, where there is a window.
    virtual void setTitle(const std::string&) {}

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return mDesignSize; }
    // The part of the design area that is on screen, and where it starts.
    Size getVisibleSize() const { return mDesignSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Pixels per design unit.
    float getScale() const { return mScale; }
    // The frame rectangle (pixels, y down from the top-left corner) that shows the design area.
    Rect getViewport() const { return mViewport; }
    // A frame pixel position (y down) in design coordinates (y up).
    Vec2 frameToDesign(Vec2 framePoint) const;
    Vec2 designToFrame(Vec2 designPoint) const;
    // The whole frame, bars beside or above the design area included, in design coordinates.
    Rect getFrameInDesign() const;

private:
    void updateScale();

    Size mFrameSize{720, 1280};
    Size mDesignSize{720, 1280};
    float mScale = 1;
    Rect mViewport{0, 0, 720, 1280};
};

}  // namespace engine
