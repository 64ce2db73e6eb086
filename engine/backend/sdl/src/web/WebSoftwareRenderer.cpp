/*
 * Shows the software painter's frame by copying its changed boxes into the canvas through a 2D
 * context. The sizes come from the canvas itself, in its own pixels.
 */
#include "WebSoftwareRenderer.h"

#include <emscripten.h>

namespace engine::sdl {

namespace {

// clang-format off
EM_JS(void, orvello_canvas_put, (const std::uint8_t* pixels, int width, int height, int x, int y, int w, int h), {
    const canvas = Module.canvas;
    if (canvas.width !== width || canvas.height !== height) return;  // resized since: the next frame is whole
    const context = Module.orvelloCanvas2d || (Module.orvelloCanvas2d = canvas.getContext("2d"));
    const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
    context.putImageData(image, 0, 0, x, y, w, h);
});

// The heap is indexed in 32-bit words, so a byte address is divided by 4: address 16 is index 4.
EM_JS(void, orvello_canvas_size, (int* width, int* height), {
    HEAP32[width >> 2] = Module.canvas.width;
    HEAP32[height >> 2] = Module.canvas.height;
});
// clang-format on

}  // namespace

void WebSoftwareRenderer::present() {
    const int w = mPainter.getWidth(), h = mPainter.getHeight();
    for (const PixelBox& box : mUnshown)
        orvello_canvas_put(mPainter.getPixels().data(), w, h, box.x, box.y, box.w, box.h);
    // Cleared once handed over, so the next present copies only newer changes.
    mUnshown.clear();
}

void WebSoftwareRenderer::getOutputSize(int& width, int& height) const { orvello_canvas_size(&width, &height); }

}  // namespace engine::sdl
