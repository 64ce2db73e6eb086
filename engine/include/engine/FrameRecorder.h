#pragma once

#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

#include <vector>

namespace engine {

class View;

// A rectangle of a frame's pixels, counted from the top-left corner.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool isEmpty() const { return w <= 0 || h <= 0; }
    bool overlaps(const PixelBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    long area() const { return isEmpty() ? 0 : static_cast<long>(w) * h; }
};

// The drawing calls of a frame, kept and compared with the last frame's, for a renderer that keeps its
// last frame's pixels: it draws again only where the two frames differ, by giving itself the calls that
// reach there (replay) within that box.
class FrameRecorder {
public:
    explicit FrameRecorder(const View& view) : mView(view) {}

    // Starts recording a frame of width × height pixels.
    void begin(Color4F clear, int width, int height);
    void addTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                      const std::uint16_t* indices, std::size_t indexCount);
    void addPushClip(const Rect& designRect);
    void addPopClip();

    // The pixels where the frame recorded may differ from the last one kept: all of them when none is
    // kept (the first frame, a new size or clear colour, after forget), none when they draw alike.
    PixelBox damage() const;
    // Hands `out` the recorded calls that can reach `area`, in order, with every clip (beginFrame and
    // endFrame are the caller's).
    void replay(Renderer& out, const PixelBox& area) const;
    // The frame recorded becomes the last one, whose pixels the caller now holds.
    void keep();
    // The kept pixels are lost: the next frame is drawn whole.
    void forget() { mLastValid = false; }

private:
    // One drawing call of a frame.
    struct Record {
        enum class Kind { Triangles, PushClip, PopClip } kind = Kind::Triangles;
        RefPtr<Texture2D> texture;  // held, so a picture at the same address is never taken for this one
        unsigned version = 0;
        Texture2D::Parameters parameters;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect clip;                   // PushClip: the design rectangle
        PixelBox reach{0, 0, 0, 0};  // the pixels it can touch
    };
    struct Frame {
        std::vector<Record> records;
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        Color4F clear;
        int width = 0, height = 0;
    };
    bool sameRecord(const Frame& a, const Record& x, const Frame& b, const Record& y) const;
    bool sameUprightQuadPixels(const Vertex* p, const Vertex* q, std::size_t count, const Texture2D* texture) const;

    const View& mView;
    Frame mFrame, mLastFrame;  // the frame being recorded and the one before it
    bool mLastValid = false;   // whether the caller's pixels hold mLastFrame
};

}  // namespace engine
