#pragma once

#include "engine/Renderer.h"

#include <string>
#include <vector>

namespace engine {

class View;

// Draws into a picture in memory, pixel for pixel like the window: the headless driver's screenshots.
// Design coordinates reach pixels through the view's viewport; textures are sampled with their filter and
// wrap settings and blended over what is there.
class SoftwareRenderer : public Renderer {
public:
    explicit SoftwareRenderer(const View& view);

    void beginFrame(Color4F clearColor) override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                       const std::uint16_t* indices, std::size_t indexCount) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    void endFrame() override {}

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    // Straight RGBA, top row first.
    const std::vector<std::uint8_t>& getPixels() const { return mPixels; }
    // The pixel at x, y counted from the top-left corner.
    Color4B pixelAt(int x, int y) const;
    bool savePng(const std::string& path) const;

private:
    struct PixelRect {
        int x0, y0, x1, y1;  // half-open
    };
    void triangle(const Texture2D* texture, const Vertex& a, const Vertex& b, const Vertex& c);

    const View& mView;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mPixels;
    std::vector<PixelRect> mClips;
};

}  // namespace engine
