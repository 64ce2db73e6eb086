#pragma once

#include "engine/FrameRecorder.h"
#include "engine/Renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class View;

namespace raster {
// Where a texture coordinate lands: the two texels it mixes (wrapped, as byte offsets into the stored
// pixels; -1 outside them) and the weight of the second in 1/256.
struct TexelPair {
    int first, second;
    unsigned weight;
};
// A position in 1/256 of a pixel, as graphics hardware snaps them, so that edge tests are exact.
struct FixedPoint {
    std::int64_t x, y;
};
}  // namespace raster

// Draws into a picture in memory like the window, to within a level of rounding: the headless driver's
// screenshots. Design coordinates reach pixels through the view's viewport; textures are sampled with their
// filter and wrap settings and blended over what is there, in 8-bit steps as the window's GL does it.
class SoftwareRenderer : public Renderer {
public:
    explicit SoftwareRenderer(const View& view);

    // Limits the next frames to the pixels of `area` (null: the whole frame): beginFrame clears only
    // those, and what is drawn changes only those, to the same values as when drawn whole, as long as
    // the frame keeps its size; the rest keeps the last frame's pixels.
    void setScissor(const PixelBox* area);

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
    // The pixels the clips in force leave open; drawableArea is that within the scissor.
    PixelRect clipArea() const;
    PixelRect drawableArea() const;
    bool uprightQuad(const Texture2D* texture, const Vertex* vertices, const std::uint16_t* indices);
    bool parallelogram(const Texture2D* texture, const Vertex* vertices, const std::uint16_t* indices);
    void triangle(const Texture2D* texture, const Vertex& a, const Vertex& b, const Vertex& c);
    // Fills the convex outline of n (3 or 4) corners, which turn with a positive area; texture positions
    // and, for three, colours follow the triangle of the first three.
    void fillConvex(const Texture2D* texture, bool magnified, const Vertex* const* corners,
                    const raster::FixedPoint* points, int n);
    static void fillRow(std::uint8_t* dst, std::size_t count, const std::uint8_t rgba[4]);

    const View& mView;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mPixels;
    std::vector<PixelRect> mClips;
    bool mScissored = false;
    PixelRect mScissor{0, 0, 0, 0};
    std::vector<raster::TexelPair> mColumns;  // the texels of each column of the quad being filled
};

}  // namespace engine
