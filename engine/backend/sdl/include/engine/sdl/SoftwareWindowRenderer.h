#pragma once

#include "engine/FrameRecorder.h"
#include "engine/SoftwareRenderer.h"
#include "engine/sdl/WindowRenderer.h"

#include <SDL_rect.h>

#include <vector>

struct SDL_Window;

namespace engine {

class View;

namespace sdl {

// Draws the window's frames with the engine's own software renderer, for where GL would be a software
// rasterizer too: the frame lives in memory of its own, so the last one is always still there; a frame
// is drawn again only where it differs from the last one (the calls that reach there, cut to it), and
// only those pixels are handed to the window's surface.
class SoftwareWindowRenderer : public WindowRenderer {
public:
    SoftwareWindowRenderer(SDL_Window* window, const View& view);

    void beginFrame(Color4F clearColor) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount) override;
    void pushClip(const Rect& designRect) override { mRecorder.addPushClip(designRect); }
    void popClip() override { mRecorder.addPopClip(); }
    void endFrame() override;
    void present() override;
    void invalidate() override { mRecorder.forget(); }
    void getOutputSize(int& width, int& height) const override;
    Color4B readPixel(int x, int y) const override { return mPainter.pixelAt(x, y); }
    bool readFrame(int& width, int& height, std::vector<std::uint8_t>& rgba) const override;
    long getRedrawnPixels() const override { return mDamage.area(); }

protected:
    SDL_Window* mWindow;
    const View& mView;
    SoftwareRenderer mPainter;  // holds the frame's pixels
    FrameRecorder mRecorder;
    Color4F mClear;
    PixelBox mDamage{0, 0, 0, 0};
    std::vector<PixelBox> mUnshown;  // drawn again since the last present
    std::vector<SDL_Rect> mShown;    // what present hands the window, kept so a frame allocates nothing
};

}  // namespace sdl
}  // namespace engine
