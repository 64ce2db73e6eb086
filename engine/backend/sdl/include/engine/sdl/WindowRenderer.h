#pragma once

#include "engine/Renderer.h"

#include <cstdint>
#include <vector>

namespace engine::sdl {

// What the window loop needs of the renderer that draws into its window, besides drawing: showing the
// frame, being told the window lost its contents, and reading the frame back (screenshots, checks).
class WindowRenderer : public Renderer {
public:
    // Shows the frame drawn last on the window; nothing when it drew nothing again.
    virtual void present() = 0;
    // The window's contents were lost (uncovered, resized): the next frame is drawn and shown whole.
    virtual void invalidate() = 0;
    // The window's drawable size in pixels.
    virtual void getOutputSize(int& width, int& height) const = 0;
    // Reads a pixel of the frame drawn last, counted from the top-left corner (for checks).
    virtual Color4B readPixel(int x, int y) const = 0;
    // Reads the whole frame drawn last, before it is presented: straight RGBA, top row first, opaque as
    // the window shows it. False when the renderer cannot read back.
    virtual bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const = 0;
    // How many pixels the last frame drew again (all of them when it was drawn whole).
    virtual long getRedrawnPixels() const = 0;
};

}  // namespace engine::sdl
