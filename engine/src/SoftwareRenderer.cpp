#include "engine/SoftwareRenderer.h"

#include "engine/Texture2D.h"
#include "engine/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Rgba {
    float r, g, b, a;  // 0 … 1
};

int wrapIndex(int i, int size, Texture2D::Wrap wrap) {
    if (wrap == Texture2D::Wrap::Repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

// Each byte over 255 as a float, looked up instead of divided: the same values, for every texel read.
struct ByteFractions {
    float of[256];
    ByteFractions() {
        for (int i = 0; i < 256; ++i) of[i] = static_cast<float>(i) / 255.f;
    }
};
const ByteFractions kFraction;

// std::lround for values that are never negative: the sum is exact in double, so its floor is the
// rounded value, halves away from zero, without the library call.
inline long roundUp(float v) { return static_cast<long>(static_cast<double>(v) + 0.5); }

Rgba texel(const Texture2D& t, int x, int y) {
    const auto& p = t.getTexParameters();
    // Indices over the whole picture; a stored part is clear around it.
    x = wrapIndex(x, t.getWholeWide(), p.wrapS) - t.getOffsetX();
    y = wrapIndex(y, t.getWholeHigh(), p.wrapT) - t.getOffsetY();
    if (x < 0 || y < 0 || x >= t.getPixelsWide() || y >= t.getPixelsHigh()) return {1, 1, 1, 0};
    const std::size_t at = static_cast<std::size_t>(y) * t.getPixelsWide() + x;
    if (t.getFormat() == Texture2D::Format::Alpha) return {1, 1, 1, kFraction.of[t.getPixels()[at]]};
    const std::uint8_t* px = &t.getPixels()[at * 4];
    return {kFraction.of[px[0]], kFraction.of[px[1]], kFraction.of[px[2]], kFraction.of[px[3]]};
}

Rgba sample(const Texture2D& t, float u, float v, bool magnified) {
    const auto& p = t.getTexParameters();
    const float x = u * static_cast<float>(t.getWholeWide());
    const float y = v * static_cast<float>(t.getWholeHigh());
    const Texture2D::Filter filter = magnified ? p.magFilter : p.minFilter;
    if (filter == Texture2D::Filter::Nearest)
        return texel(t, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float ax = fx - static_cast<float>(x0), ay = fy - static_cast<float>(y0);
    const Rgba c00 = texel(t, x0, y0), c10 = texel(t, x0 + 1, y0), c01 = texel(t, x0, y0 + 1),
               c11 = texel(t, x0 + 1, y0 + 1);
    // Weighted by alpha so transparent neighbours do not darken edges.
    auto mix = [&](float Rgba::*ch) {
        const float top = (c00.*ch * c00.a) * (1 - ax) + (c10.*ch * c10.a) * ax;
        const float bottom = (c01.*ch * c01.a) * (1 - ax) + (c11.*ch * c11.a) * ax;
        return top * (1 - ay) + bottom * ay;
    };
    const float a = (c00.a * (1 - ax) + c10.a * ax) * (1 - ay) + (c01.a * (1 - ax) + c11.a * ax) * ay;
    if (a <= 0) return {0, 0, 0, 0};
    return {mix(&Rgba::r) / a, mix(&Rgba::g) / a, mix(&Rgba::b) / a, a};
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(const View& view) : mView(view) {}

void SoftwareRenderer::beginFrame(Color4F clear) {
    const Size frame = mView.getFrameSize();
    mWidth = std::max(1, static_cast<int>(frame.width));
    mHeight = std::max(1, static_cast<int>(frame.height));
    mPixels.assign(static_cast<std::size_t>(mWidth) * mHeight * 4, 0);
    const std::uint8_t c[4] = {static_cast<std::uint8_t>(std::lround(clear.r * 255)),
                               static_cast<std::uint8_t>(std::lround(clear.g * 255)),
                               static_cast<std::uint8_t>(std::lround(clear.b * 255)),
                               static_cast<std::uint8_t>(std::lround(clear.a * 255))};
    for (std::size_t i = 0; i < mPixels.size(); i += 4) std::copy(c, c + 4, &mPixels[i]);
    mClips.clear();
}

void SoftwareRenderer::pushClip(const Rect& designRect) {
    const Vec2 a = mView.designToFrame({designRect.getMinX(), designRect.getMaxY()});
    const Vec2 b = mView.designToFrame({designRect.getMaxX(), designRect.getMinY()});
    PixelRect r{static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))};
    if (!mClips.empty()) {
        const PixelRect& o = mClips.back();
        r = {std::max(r.x0, o.x0), std::max(r.y0, o.y0), std::min(r.x1, o.x1), std::min(r.y1, o.y1)};
    }
    mClips.push_back(r);
}

void SoftwareRenderer::popClip() {
    if (!mClips.empty()) mClips.pop_back();
}

void SoftwareRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                     const std::uint16_t* indices, std::size_t indexCount) {
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
        triangle(texture, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    }
}

namespace {

// Positions in 1/256 of a pixel, as graphics hardware snaps them, so that edge tests are exact.
struct FixedPoint {
    std::int64_t x, y;
};

constexpr std::int64_t kSubpixels = 256;

FixedPoint toFixed(Vec2 p) {
    return {static_cast<std::int64_t>(std::llround(static_cast<double>(p.x) * kSubpixels)),
            static_cast<std::int64_t>(std::llround(static_cast<double>(p.y) * kSubpixels))};
}

// Twice the signed area of (from, to, p); positive on the inner side of an edge of a triangle whose
// corners run so that its own area is positive.
std::int64_t edgeValue(FixedPoint from, FixedPoint to, FixedPoint p) {
    return (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
}

// The fill rule: a pixel centre exactly on an edge belongs to the triangle when the edge is a left edge
// (inside lies to its right) or a level bottom edge (inside above it), so two triangles that share an edge
// neither both draw its pixels nor both leave them out. Left and bottom rather than the usual top-left
// because that is what the window's GL renderer shows (it draws bottom-up). Returns what a value on the
// edge needs added to count as inside (>= 0).
std::int64_t edgeBias(FixedPoint from, FixedPoint to) {
    const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
    return dy < 0 || (dy == 0 && dx < 0) ? 0 : -1;
}

}  // namespace

void SoftwareRenderer::triangle(const Texture2D* texture, const Vertex& va, const Vertex& vb0, const Vertex& vc0) {
    const Vec2 a = mView.designToFrame(va.position);
    // Texels per pixel along the first edge decide between the minifying and the magnifying filter.
    bool magnified = true;
    if (texture) {
        const Vec2 b = mView.designToFrame(vb0.position);
        const float du = (vb0.texCoord.x - va.texCoord.x) * static_cast<float>(texture->getWholeWide());
        const float dv = (vb0.texCoord.y - va.texCoord.y) * static_cast<float>(texture->getWholeHigh());
        const float pixels = a.distance(b);
        magnified = pixels <= 0 || std::sqrt(du * du + dv * dv) <= pixels;
    }

    const FixedPoint pa = toFixed(a);
    FixedPoint pb = toFixed(mView.designToFrame(vb0.position));
    FixedPoint pc = toFixed(mView.designToFrame(vc0.position));
    const Vertex* vb = &vb0;
    const Vertex* vc = &vc0;
    std::int64_t area = edgeValue(pa, pb, pc);
    if (area == 0) return;
    if (area < 0) {
        std::swap(pb, pc);
        std::swap(vb, vc);
        area = -area;
    }

    PixelRect bounds{0, 0, mWidth, mHeight};
    if (!mClips.empty()) {
        const PixelRect& clip = mClips.back();
        bounds = {std::max(0, clip.x0), std::max(0, clip.y0), std::min(mWidth, clip.x1), std::min(mHeight, clip.y1)};
    }
    auto pixelFloor = [](std::int64_t v) { return static_cast<int>(std::floor(static_cast<double>(v) / kSubpixels)); };
    auto pixelCeil = [](std::int64_t v) { return static_cast<int>(std::ceil(static_cast<double>(v) / kSubpixels)); };
    const int x0 = std::max(bounds.x0, pixelFloor(std::min({pa.x, pb.x, pc.x})));
    const int x1 = std::min(bounds.x1, pixelCeil(std::max({pa.x, pb.x, pc.x})));
    const int y0 = std::max(bounds.y0, pixelFloor(std::min({pa.y, pb.y, pc.y})));
    const int y1 = std::min(bounds.y1, pixelCeil(std::max({pa.y, pb.y, pc.y})));
    if (x0 >= x1 || y0 >= y1) return;

    const std::int64_t bias0 = edgeBias(pb, pc), bias1 = edgeBias(pc, pa), bias2 = edgeBias(pa, pb);
    // One pixel to the right changes each edge value by a constant.
    const std::int64_t step0 = -(pc.y - pb.y) * kSubpixels, step1 = -(pa.y - pc.y) * kSubpixels,
                       step2 = -(pb.y - pa.y) * kSubpixels;
    const double toWeight = 1.0 / static_cast<double>(area);

    for (int y = y0; y < y1; ++y) {
        const FixedPoint rowStart{x0 * kSubpixels + kSubpixels / 2, y * kSubpixels + kSubpixels / 2};
        std::int64_t e0 = edgeValue(pb, pc, rowStart), e1 = edgeValue(pc, pa, rowStart), e2 = edgeValue(pa, pb, rowStart);
        for (int x = x0; x < x1; ++x, e0 += step0, e1 += step1, e2 += step2) {
            if (e0 + bias0 < 0 || e1 + bias1 < 0 || e2 + bias2 < 0) continue;
            const float w0 = static_cast<float>(static_cast<double>(e0) * toWeight);
            const float w1 = static_cast<float>(static_cast<double>(e1) * toWeight);
            const float w2 = 1 - w0 - w1;
            auto lerp = [&](float fa, float fb, float fc) { return fa * w0 + fb * w1 + fc * w2; };
            Rgba src{lerp(va.color.r, vb->color.r, vc->color.r) / 255.f, lerp(va.color.g, vb->color.g, vc->color.g) / 255.f,
                     lerp(va.color.b, vb->color.b, vc->color.b) / 255.f, lerp(va.color.a, vb->color.a, vc->color.a) / 255.f};
            if (texture) {
                const Rgba t = sample(*texture, lerp(va.texCoord.x, vb->texCoord.x, vc->texCoord.x),
                                      lerp(va.texCoord.y, vb->texCoord.y, vc->texCoord.y), magnified);
                src = {src.r * t.r, src.g * t.g, src.b * t.b, src.a * t.a};
            }
            if (src.a <= 0) continue;
            std::uint8_t* dst = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
            if (src.a == 1) {
                // Opaque: the blend below comes to the source colour exactly; the same values, sooner.
                dst[0] = static_cast<std::uint8_t>(roundUp(std::clamp(src.r, 0.f, 1.f) * 255));
                dst[1] = static_cast<std::uint8_t>(roundUp(std::clamp(src.g, 0.f, 1.f) * 255));
                dst[2] = static_cast<std::uint8_t>(roundUp(std::clamp(src.b, 0.f, 1.f) * 255));
                dst[3] = 255;
                continue;
            }
            const float da = kFraction.of[dst[3]];
            const float outA = src.a + da * (1 - src.a);
            auto blend = [&](float s, std::uint8_t d) {
                const float v = (s * src.a + kFraction.of[d] * da * (1 - src.a)) / outA;
                return static_cast<std::uint8_t>(roundUp(std::clamp(v, 0.f, 1.f) * 255));
            };
            dst[0] = blend(src.r, dst[0]);
            dst[1] = blend(src.g, dst[1]);
            dst[2] = blend(src.b, dst[2]);
            dst[3] = static_cast<std::uint8_t>(roundUp(outA * 255));
        }
    }
}

Color4B SoftwareRenderer::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {0, 0, 0, 0};
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareRenderer::savePng(const std::string& path) const { return writePng(path, mWidth, mHeight, mPixels); }

}  // namespace engine
