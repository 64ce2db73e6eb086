/*
 * Records a frame of triangles and clips instead of drawing it, works out which pixels may differ
 * from the frame before, and replays what touches a given area. A frame runs from begin through
 * the add calls to damage and replay, and ends with keep, which makes it the one the next is
 * compared with. Vertices and indices lie in arrays shared by the frame's records, which name
 * their parts by offset and count. Positions stay in design coordinates, while reach is a box in
 * frame pixels.
 */
#include "engine/FrameRecorder.h"

#include "engine/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameRecorder::begin(Color4F clear, int width, int height) {
    // After keep, mFrame holds the records of an older frame, so they must go before the first
    // add. Clearing leaves the vectors their capacity, which spares allocations.
    mFrame.records.clear();
    mFrame.vertices.clear();
    mFrame.indices.clear();
    mFrame.clear = clear;
    mFrame.width = width;
    mFrame.height = height;
}

void FrameRecorder::addTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                 const std::uint16_t* indices, std::size_t indexCount) {
    Record r;
    r.texture = const_cast<Texture2D*>(texture);
    if (texture) {
        // Taken at the time of the call: the same texture with a new version in the next frame
        // then compares as different.
        r.version = texture->getVersion();
        r.parameters = texture->getTexParameters();
    }
    // Offsets, not pointers, because the arrays may move as they grow. Indices are copied
    // unchanged and count from the record's own first vertex.
    r.firstVertex = mFrame.vertices.size();
    r.vertexCount = vertexCount;
    r.firstIndex = mFrame.indices.size();
    r.indexCount = indexCount;
    mFrame.vertices.insert(mFrame.vertices.end(), vertices, vertices + vertexCount);
    mFrame.indices.insert(mFrame.indices.end(), indices, indices + indexCount);
    // The pixels the triangles can reach, with a pixel to spare for filtering and rounding.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vec2 p = mView.designToFrame(vertices[i].position);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (vertexCount > 0) {
        // From x 10.4 to 20.2 the box starts at 10 - 1 = 9 and is 21 + 1 - 9 = 13 wide, pixels 9
        // to 21. Without vertices the start values would give a negative size, so reach keeps its
        // default.
        const int ix = static_cast<int>(std::floor(x0)) - 1, iy = static_cast<int>(std::floor(y0)) - 1;
        r.reach = {ix, iy, static_cast<int>(std::ceil(x1)) + 1 - ix, static_cast<int>(std::ceil(y1)) + 1 - iy};
    }
    mFrame.records.push_back(std::move(r));
}

void FrameRecorder::addPushClip(const Rect& r) {
    Record record;
    record.kind = Record::Kind::PushClip;
    record.clip = r;
    // Frame y runs against design y here: the corner with the largest design y becomes the top
    // left of the box.
    const Vec2 a = mView.designToFrame({r.getMinX(), r.getMaxY()});
    const Vec2 b = mView.designToFrame({r.getMaxX(), r.getMinY()});
    // The size is rounded up apart from the origin, so 3 more pixels make up for the origin's
    // floor, its spare pixel and one at the far side: from 10.4 to 20.2 gives x 9 and width 10 + 3
    // = 13.
    record.reach = {static_cast<int>(std::floor(a.x)) - 1, static_cast<int>(std::floor(a.y)) - 1,
                    static_cast<int>(std::ceil(b.x - a.x)) + 3, static_cast<int>(std::ceil(b.y - a.y)) + 3};
    mFrame.records.push_back(std::move(record));
}

void FrameRecorder::addPopClip() {
    Record record;
    record.kind = Record::Kind::PopClip;
    mFrame.records.push_back(std::move(record));
}

bool FrameRecorder::sameRecord(const Frame& a, const Record& x, const Frame& b, const Record& y) const {
    if (x.kind != y.kind) return false;
    if (x.kind == Record::Kind::PopClip) return true;
    if (x.kind == Record::Kind::PushClip) return x.clip == y.clip;
    if (x.texture.get() != y.texture.get() || x.version != y.version || x.vertexCount != y.vertexCount ||
        x.indexCount != y.indexCount)
        return false;
    const Texture2D::Parameters& p = x.parameters;
    const Texture2D::Parameters& q = y.parameters;
    if (p.minFilter != q.minFilter || p.magFilter != q.magFilter || p.wrapS != q.wrapS || p.wrapT != q.wrapT)
        return false;
    if (!std::equal(a.indices.begin() + static_cast<std::ptrdiff_t>(x.firstIndex),
                    a.indices.begin() + static_cast<std::ptrdiff_t>(x.firstIndex + x.indexCount),
                    b.indices.begin() + static_cast<std::ptrdiff_t>(y.firstIndex)))
        return false;
    bool same = true;
    for (std::size_t i = 0; i < x.vertexCount && same; ++i) {
        const Vertex& u = a.vertices[x.firstVertex + i];
        const Vertex& v = b.vertices[y.firstVertex + i];
        same = u.position == v.position && u.texCoord == v.texCoord && u.color == v.color;
    }
    // Texture, sampling and indices are known to match by now, which sameUprightQuadPixels relies
    // on.
    return same || sameUprightQuadPixels(a.vertices.data() + x.firstVertex, b.vertices.data() + y.firstVertex,
                                         x.vertexCount, x.texture.get());
}

bool FrameRecorder::sameUprightQuadPixels(const Vertex* p, const Vertex* q, std::size_t count,
                                          const Texture2D* texture) const {
    // An upright quad whose edges moved less than it takes to reach another pixel centre, with the picture
    // lying on the pixels as before (a bar that grows from one edge, say), fills the same pixels with the
    // same colours: there is nothing to draw again.
    if (count != 4) return false;
    struct Span {
        int first, end;     // pixel columns or rows whose centres it covers
        double at0, atEnd;  // texture coordinate at the first and last centre
    };
    auto spans = [&](const Vertex* v, Span& sx, Span& sy) {
        Vec2 f[4];
        for (int i = 0; i < 4; ++i) f[i] = mView.designToFrame(v[i].position);
        // drawQuad's corners: bottom-left, bottom-right, top-right, top-left.
        if (f[0].y != f[1].y || f[2].y != f[3].y || f[0].x != f[3].x || f[1].x != f[2].x) return false;
        if (!(v[0].color == v[1].color) || !(v[0].color == v[2].color) || !(v[0].color == v[3].color)) return false;
        if (v[0].texCoord.y != v[1].texCoord.y || v[2].texCoord.y != v[3].texCoord.y ||
            v[0].texCoord.x != v[3].texCoord.x || v[1].texCoord.x != v[2].texCoord.x)
            return false;
        auto span = [](double a, double b, double ta, double tb, Span& out) {
            if (a > b) std::swap(a, b), std::swap(ta, tb);
            // Pixel i has its centre at i + 0.5, so a span from 10.4 to 20.2 runs from first =
            // ceil(9.9) = 10 to end = ceil(19.7) = 20, exclusive; moving the far edge to 20.4
            // still gives 20.
            out.first = static_cast<int>(std::ceil(a - 0.5));
            out.end = static_cast<int>(std::ceil(b - 0.5));
            // A span that covers no centre, such as 10.6 to 11.4, counts as no match, which costs
            // only a redraw. The test also keeps the division below from a zero length.
            if (b <= a || out.end <= out.first) return false;
            const double slope = (tb - ta) / (b - a);
            out.at0 = ta + (out.first + 0.5 - a) * slope;
            out.atEnd = ta + (out.end - 0.5 - a) * slope;
            return true;
        };
        return span(f[0].x, f[1].x, v[0].texCoord.x, v[1].texCoord.x, sx) &&
               span(f[0].y, f[3].y, v[0].texCoord.y, v[3].texCoord.y, sy);
    };
    Span px, py, qx, qy;
    if (!spans(p, px, py) || !spans(q, qx, qy) || !(p[0].color == q[0].color)) return false;
    // Texture coordinates at the centres may differ by float noise only: far below a filtering step.
    const double w = texture ? texture->getWholeWide() : 1, h = texture ? texture->getWholeHigh() : 1;
    // In texels, as close multiplies by the texture size: at width 256 a shift of 0.000001 is
    // 0.000256 texel and passes, the limit being about 0.00098.
    const double step = 1.0 / 1024;
    auto close = [step](const Span& s, const Span& t, double size) {
        return s.first == t.first && s.end == t.end && std::abs(s.at0 - t.at0) * size < step &&
               std::abs(s.atEnd - t.atEnd) * size < step;
    };
    return close(px, qx, w) && close(py, qy, h);
}

PixelBox FrameRecorder::damage() const {
    const PixelBox whole{0, 0, mFrame.width, mFrame.height};
    // Without a valid kept frame, or with another size or clear colour, no pixel can be taken
    // over.
    if (!mLastValid || mLastFrame.width != mFrame.width || mLastFrame.height != mFrame.height ||
        !(mLastFrame.clear == mFrame.clear))
        return whole;
    // What the two frames draw alike at their start and at their end is left as it is; what lies between
    // in either frame is drawn again wherever it can reach (a clip that changed, wherever it clipped).
    const auto& was = mLastFrame.records;
    const auto& now = mFrame.records;
    std::size_t head = 0;
    while (head < was.size() && head < now.size() && sameRecord(mLastFrame, was[head], mFrame, now[head])) ++head;
    std::size_t tail = 0;
    // The tail stops short of the head, so no record is counted twice: going from A B C to A X C
    // gives head 1 and tail 1, leaving B and X.
    while (tail < was.size() - head && tail < now.size() - head &&
           sameRecord(mLastFrame, was[was.size() - 1 - tail], mFrame, now[now.size() - 1 - tail]))
        ++tail;
    // The box starts inside out, so two equal frames end with a size of 0.
    int x0 = mFrame.width, y0 = mFrame.height, x1 = 0, y1 = 0;
    auto add = [&](const std::vector<Record>& records) {
        for (std::size_t i = head; i + tail < records.size(); ++i) {
            const Record& r = records[i];
            if (r.kind == Record::Kind::PopClip || r.reach.isEmpty()) continue;
            x0 = std::min(x0, r.reach.x), y0 = std::min(y0, r.reach.y);
            x1 = std::max(x1, r.reach.x + r.reach.w), y1 = std::max(y1, r.reach.y + r.reach.h);
        }
    };
    add(was);
    add(now);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, mFrame.width), y1 = std::min(y1, mFrame.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void FrameRecorder::replay(Renderer& out, const PixelBox& area) const {
    for (const Record& r : mFrame.records) {
        switch (r.kind) {
            case Record::Kind::Triangles:
                // What cannot reach the area would be clipped away whole: not even sent.
                if (!r.reach.overlaps(area)) break;
                out.drawTriangles(r.texture.get(), mFrame.vertices.data() + r.firstVertex, r.vertexCount,
                                  mFrame.indices.data() + r.firstIndex, r.indexCount);
                break;
            // Clips are sent even when they miss the area, so that pushes and pops stay paired.
            case Record::Kind::PushClip: out.pushClip(r.clip); break;
            case Record::Kind::PopClip: out.popClip(); break;
        }
    }
}

// Call it after damage and replay: the swap copies nothing, but leaves the older frame in mFrame
// until begin clears it.
void FrameRecorder::keep() {
    mLastValid = true;
    std::swap(mFrame, mLastFrame);
}

}  // namespace engine
