#include "engine/sdl/SoftwareWindowRenderer.h"

#include "engine/Log.h"
#include "engine/View.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine::sdl {

namespace {

// The window formats whose bytes run blue, green, red and alpha (or nothing): X11's and most windows'.
// From the frame's RGBA that is red and blue changing places, done here a pixel at a time, which the
// compiler turns into vector code; SDL's own conversion took a tenth of the play menu's frame.
bool swapsRedAndBlue(Uint32 format) {
    return SDL_BYTEORDER == SDL_LIL_ENDIAN && (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
}

void copySwappingRedAndBlue(int width, int height, const std::uint8_t* from, int fromPitch, std::uint8_t* to,
                            int toPitch) {
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = from + static_cast<std::ptrdiff_t>(y) * fromPitch;
        std::uint8_t* target = to + static_cast<std::ptrdiff_t>(y) * toPitch;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, source + x * 4, 4);
            pixel = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
            std::memcpy(target + x * 4, &pixel, 4);
        }
    }
}

}  // namespace

// The hint has to be set before present first calls SDL_GetWindowSurface, because SDL reads it
// when it creates the surface.
SoftwareWindowRenderer::SoftwareWindowRenderer(SDL_Window* window, const View& view)
    : mWindow(window), mView(view), mPainter(view), mRecorder(view) {
    // Left to itself SDL backs a window's surface with a GL texture where it can, which would load the
    // very GL this renderer is here to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void SoftwareWindowRenderer::beginFrame(Color4F clearColor) {
    mClear = clearColor;
    // The painter's frame is the view's frame, as the headless screenshots have it.
    const Size frame = mView.getFrameSize();
    // The cast cuts fractions off, so the lower bound keeps both sides at one pixel or more: 0.5
    // by 320.7 becomes 1 by 320.
    mRecorder.begin(clearColor, std::max(1, static_cast<int>(frame.width)),
                    std::max(1, static_cast<int>(frame.height)));
}

void SoftwareWindowRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                           const std::uint16_t* indices, std::size_t indexCount) {
    mRecorder.addTriangles(texture, vertices, vertexCount, indices, indexCount);
}

void SoftwareWindowRenderer::endFrame() {
    mDamage = mRecorder.damage();
    if (!mDamage.isEmpty()) {
        mPainter.setScissor(&mDamage);
        mPainter.beginFrame(mClear);
        mRecorder.replay(mPainter, mDamage);
        mPainter.endFrame();
        mPainter.setScissor(nullptr);
        mUnshown.push_back(mDamage);
    }
    mRecorder.keep();
}

void SoftwareWindowRenderer::present() {
    if (mUnshown.empty()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (surface == nullptr) {
        log("desktop: the window has no surface to draw on: %s", SDL_GetError());
        mUnshown.clear();
        return;
    }
    // The surface follows the window at once, the frame only from the next one: what both have.
    const int w = std::min(surface->w, mPainter.getWidth()), h = std::min(surface->h, mPainter.getHeight());
    mShown.clear();
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const std::uint8_t* pixels = mPainter.getPixels().data();
    const int pitch = mPainter.getWidth() * 4;
    for (const PixelBox& box : mUnshown) {
        const int x0 = std::max(box.x, 0), y0 = std::max(box.y, 0);
        const int x1 = std::min(box.x + box.w, w), y1 = std::min(box.y + box.h, h);
        if (x1 <= x0 || y1 <= y0) continue;
        auto* to = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y0) * surface->pitch +
                   x0 * surface->format->BytesPerPixel;
        const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y0) * pitch + x0 * 4;
        if (swapsRedAndBlue(surface->format->format))
            copySwappingRedAndBlue(x1 - x0, y1 - y0, from, pitch, to, surface->pitch);
        else
            SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGBA32, from, pitch, surface->format->format, to,
                              surface->pitch);
        mShown.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    mUnshown.clear();
    if (!mShown.empty()) SDL_UpdateWindowSurfaceRects(mWindow, mShown.data(), static_cast<int>(mShown.size()));
}

void SoftwareWindowRenderer::getOutputSize(int& width, int& height) const {
    SDL_GetWindowSizeInPixels(mWindow, &width, &height);
}

bool SoftwareWindowRenderer::readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const {
    width = mPainter.getWidth();
    height = mPainter.getHeight();
    rgba = mPainter.getPixels();
    if (rgba.empty()) return false;
    // Makes the copy opaque by setting bytes 3, 7, 11 and so on; the painter's own pixels keep
    // their alpha.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace engine::sdl
