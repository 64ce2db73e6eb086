#pragma once

#include "engine/sdl/SoftwareWindowRenderer.h"

namespace engine::sdl {

// The software renderer in a page: SDL's surface for a canvas has the page's size, not its pixels', so the
// changed boxes of the frame go straight into the canvas at the device's pixel ratio.
class WebSoftwareRenderer : public SoftwareWindowRenderer {
public:
    using SoftwareWindowRenderer::SoftwareWindowRenderer;
    void present() override;
    void getOutputSize(int& width, int& height) const override;
};

}  // namespace engine::sdl
