#include "engine/SoftwareRenderer.h"

#include "engine/Texture2D.h"
#include "engine/View.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

using raster::TexelPair;

// x / 255 rounded to the nearest, for 0 <= x <= 255 * 255, without a division.
inline unsigned div255(unsigned x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

int wrapIndex(int i, int size, Texture2D::Wrap wrap) {
    if (wrap == Texture2D::Wrap::Repeat) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return std::clamp(i, 0, size - 1);
}

struct Rgba8 {
    unsigned r, g, b, a;
};

// A texel as read: RGBA, white with its alpha for an alpha-only picture, clear outside the stored part.
struct Texel {
    std::uint8_t c[4];
};

// What a sampler needs of a picture: its bytes and how many make a texel.
struct Picture {
    const std::uint8_t* pixels;
    bool alphaOnly;

    // `row` and `column` are byte offsets (-1: outside the stored part, where the picture is clear).
    Texel at(int row, int column) const {
        if (row < 0 || column < 0) return {{255, 255, 255, 0}};
        const std::uint8_t* p = pixels + row + column;
        if (alphaOnly) return {{255, 255, 255, *p}};
        Texel t;
        std::memcpy(t.c, p, 4);
        return t;
    }
};

// The common picture: RGBA, all of it stored, so every offset is inside it.
struct WholeRgba {
    const std::uint8_t* pixels;

    Texel at(int row, int column) const {
        Texel t;
        std::memcpy(t.c, pixels + row + column, 4);
        return t;
    }
};

// The four texels mixed by their weights, each weighted by its alpha so that transparent neighbours do not
// darken edges; straight alpha out.
template <class Reader>
inline Rgba8 filter(const Reader& picture, TexelPair row, TexelPair column) {
    const Texel t00 = picture.at(row.first, column.first);
    const unsigned wx = column.weight, wy = row.weight;
    if (wx == 0 && wy == 0) return {t00.c[0], t00.c[1], t00.c[2], t00.c[3]};
    const Texel t10 = picture.at(row.first, column.second), t01 = picture.at(row.second, column.first),
                t11 = picture.at(row.second, column.second);
    const std::uint8_t *c00 = t00.c, *c10 = t10.c, *c01 = t01.c, *c11 = t11.c;
    const unsigned w00 = (256 - wx) * (256 - wy), w10 = wx * (256 - wy), w01 = (256 - wx) * wy, w11 = wx * wy;
    if ((c00[3] & c10[3] & c01[3] & c11[3]) == 255) {
        auto mix = [&](int c) { return (c00[c] * w00 + c10[c] * w10 + c01[c] * w01 + c11[c] * w11 + 32768) >> 16; };
        return {mix(0), mix(1), mix(2), 255};
    }
    const unsigned a00 = c00[3] * w00, a10 = c10[3] * w10, a01 = c01[3] * w01, a11 = c11[3] * w11;
    const unsigned alpha = a00 + a10 + a01 + a11;  // at most 255 << 16
    if (alpha == 0) return {0, 0, 0, 0};
    auto mix = [&](int c) {
        // At most 255 * 255 << 16: fits in 32 bits.
        return (c00[c] * a00 + c10[c] * a10 + c01[c] * a01 + c11[c] * a11 + alpha / 2) / alpha;
    };
    return {mix(0), mix(1), mix(2), (alpha + 32768) >> 16};
}

// Four opaque texels, the upper pair at top and the lower at bottom, mixed by the weights of the second of
// each pair (wx, wy in 1/256) exactly as filter mixes them, and written over dst as an opaque colour
// replaces what is there. Red and blue are mixed side by side in the two halves of one 64-bit word, whose
// sums never pass 2^24 each.
inline void mixOpaque(std::uint8_t* dst, const std::uint8_t* top, const std::uint8_t* bottom, unsigned wx,
                      unsigned wy) {
    const std::uint64_t lx = 256 - wx, ly = 256 - wy;
    auto redBlue = [](const std::uint8_t* p) { return p[0] | (std::uint64_t{p[2]} << 32); };
    const std::uint64_t upper = redBlue(top) * lx + redBlue(top + 4) * wx;
    const std::uint64_t lower = redBlue(bottom) * lx + redBlue(bottom + 4) * wx;
    const std::uint64_t mixed = upper * ly + lower * wy + ((std::uint64_t{1} << 47) | (std::uint64_t{1} << 15));
    const std::uint64_t greenUpper = top[1] * lx + top[5] * wx, greenLower = bottom[1] * lx + bottom[5] * wx;
    dst[0] = static_cast<std::uint8_t>(mixed >> 16);
    dst[1] = static_cast<std::uint8_t>((greenUpper * ly + greenLower * wy + 32768) >> 16);
    dst[2] = static_cast<std::uint8_t>(mixed >> 48);
    dst[3] = 255;
}

// Source over what is there, in 8-bit steps as the window's blending does them.
inline void blend(std::uint8_t* dst, Rgba8 src) {
    if (src.a == 0) return;
    if (src.a == 255) {
        dst[0] = static_cast<std::uint8_t>(src.r);
        dst[1] = static_cast<std::uint8_t>(src.g);
        dst[2] = static_cast<std::uint8_t>(src.b);
        dst[3] = 255;
        return;
    }
    const unsigned keep = 255 - src.a;
    if (dst[3] == 255) {
        dst[0] = static_cast<std::uint8_t>(div255(src.r * src.a + dst[0] * keep));
        dst[1] = static_cast<std::uint8_t>(div255(src.g * src.a + dst[1] * keep));
        dst[2] = static_cast<std::uint8_t>(div255(src.b * src.a + dst[2] * keep));
        return;
    }
    // Over a see-through pixel the picture keeps straight alpha: colours divided by the alpha they end with.
    const unsigned da = dst[3];
    const unsigned outA = src.a * 255 + da * keep;  // alpha × 255
    auto mix = [&](unsigned s, unsigned d) { return (s * src.a * 255 + d * da * keep + outA / 2) / outA; };
    dst[0] = static_cast<std::uint8_t>(mix(src.r, dst[0]));
    dst[1] = static_cast<std::uint8_t>(mix(src.g, dst[1]));
    dst[2] = static_cast<std::uint8_t>(mix(src.b, dst[2]));
    dst[3] = static_cast<std::uint8_t>(div255(outA));
}

inline Rgba8 tinted(Rgba8 t, Color4B tint) {
    return {div255(t.r * tint.r), div255(t.g * tint.g), div255(t.b * tint.b), div255(t.a * tint.a)};
}

// Texture positions in texels, in 1/2^24 of a texel: fine enough that stepping one along a row of pixels
// stays within a 256th of a texel of the exact value.
constexpr int kTexelBits = 24;
// Added to a texture position before it is cut to 1/256 of a texel: from texel corners to centres, rounded,
// as texelPair does it.
constexpr std::int64_t kToCentre = (std::int64_t{1} << (kTexelBits - 9)) - (std::int64_t{1} << (kTexelBits - 1));

std::int64_t toTexelFixed(double texels) {
    // Far beyond any picture's repeats; keeps the conversion defined.
    const double v = std::clamp(texels, -1e9, 1e9) * (1 << kTexelBits) + 0.5;
    // floor without the library call
    const auto t = static_cast<std::int64_t>(v);
    return t - (static_cast<double>(t) > v);
}

// One axis of a picture as sampled: its whole size, how it wraps, where its stored part lies and the
// bytes from one stored texel to the next.
struct Axis {
    int whole;
    Texture2D::Wrap wrap;
    int offset, stored, scale;
};

// Where one texture position lands, with the weight in 1/256 as GL's 8-bit filtering has it. Nearest
// sampling is the same with one texel and no weight.
TexelPair texelPair(std::int64_t position, const Axis& axis, bool linear) {
    // Indices over the whole picture; only a part of it may be stored.
    auto stored = [&](int i) {
        i = wrapIndex(i, axis.whole, axis.wrap) - axis.offset;
        return i < 0 || i >= axis.stored ? -1 : i * axis.scale;
    };
    if (!linear) {
        const int i = stored(static_cast<int>(position >> kTexelBits));
        return {i, i, 0};
    }
    // The position between texel centres in 1/256, rounded.
    const std::int64_t q = (position + kToCentre) >> (kTexelBits - 8);
    const int i = static_cast<int>(q >> 8);
    return {stored(i), stored(i + 1), static_cast<unsigned>(q & 255)};
}

// The two axes of a picture and its bytes, as the sampler reads them.
struct Sampled {
    Picture picture;
    Axis across, down;
    bool wholeRgba;  // read as WholeRgba
    explicit Sampled(const Texture2D& t)
        : picture{t.getPixels().data(), t.getFormat() == Texture2D::Format::Alpha},
          across{t.getWholeWide(), t.getTexParameters().wrapS, t.getOffsetX(), t.getPixelsWide(), t.getBytesPerPixel()},
          down{t.getWholeHigh(), t.getTexParameters().wrapT, t.getOffsetY(), t.getPixelsHigh(),
               t.getPixelsWide() * t.getBytesPerPixel()},
          wholeRgba(!picture.alphaOnly && t.getOffsetX() == 0 && t.getOffsetY() == 0 &&
                    t.getPixelsWide() == t.getWholeWide() && t.getPixelsHigh() == t.getWholeHigh()) {}

    // Calls `draw` with the fastest reader that reads this picture right.
    template <class Draw>
    void withReader(Draw&& draw) const {
        if (wholeRgba)
            draw(WholeRgba{picture.pixels});
        else
            draw(picture);
    }
};

}  // namespace

SoftwareRenderer::SoftwareRenderer(const View& view) : mView(view) {}

void SoftwareRenderer::setScissor(const PixelBox* area) {
    mScissored = area != nullptr;
    if (area) mScissor = {area->x, area->y, area->x + area->w, area->y + area->h};
}

void SoftwareRenderer::beginFrame(Color4F clear) {
    const Size frame = mView.getFrameSize();
    const int width = std::max(1, static_cast<int>(frame.width));
    const int height = std::max(1, static_cast<int>(frame.height));
    // A frame of another size has nothing of the last one to keep.
    const bool resized = width != mWidth || height != mHeight;
    mWidth = width;
    mHeight = height;
    mPixels.resize(static_cast<std::size_t>(mWidth) * mHeight * 4);
    mClips.clear();
    const std::uint8_t c[4] = {
        static_cast<std::uint8_t>(std::lround(clear.r * 255)), static_cast<std::uint8_t>(std::lround(clear.g * 255)),
        static_cast<std::uint8_t>(std::lround(clear.b * 255)), static_cast<std::uint8_t>(std::lround(clear.a * 255))};
    if (!mScissored || resized) {
        fillRow(mPixels.data(), static_cast<std::size_t>(mWidth) * mHeight, c);
        return;
    }
    const PixelRect area = drawableArea();
    for (int y = area.y0; y < area.y1; ++y)
        if (area.x1 > area.x0)
            fillRow(&mPixels[(static_cast<std::size_t>(y) * mWidth + area.x0) * 4],
                    static_cast<std::size_t>(area.x1 - area.x0), c);
}

void SoftwareRenderer::fillRow(std::uint8_t* dst, std::size_t count, const std::uint8_t rgba[4]) {
    std::uint32_t word;
    std::memcpy(&word, rgba, 4);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(dst + i * 4, &word, 4);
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

SoftwareRenderer::PixelRect SoftwareRenderer::clipArea() const {
    PixelRect bounds{0, 0, mWidth, mHeight};
    if (!mClips.empty()) {
        const PixelRect& clip = mClips.back();
        bounds = {std::max(0, clip.x0), std::max(0, clip.y0), std::min(mWidth, clip.x1), std::min(mHeight, clip.y1)};
    }
    return bounds;
}

SoftwareRenderer::PixelRect SoftwareRenderer::drawableArea() const {
    PixelRect bounds = clipArea();
    if (mScissored)
        bounds = {std::max(bounds.x0, mScissor.x0), std::max(bounds.y0, mScissor.y0), std::min(bounds.x1, mScissor.x1),
                  std::min(bounds.y1, mScissor.y1)};
    return bounds;
}

namespace {

using raster::FixedPoint;

constexpr std::int64_t kSubpixels = 256;
constexpr std::int64_t kHalfSubpixel = kSubpixels / 2;  // from a pixel's corner to its centre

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

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Narrows the steps [from, to) of a span to those at which position + k × step lies in [0, high).
void stepsWithin(std::int64_t position, std::int64_t step, std::int64_t high, std::int64_t& from, std::int64_t& to) {
    auto ceilDiv = [](std::int64_t a, std::int64_t b) { return -floorDiv(-a, b); };
    if (step == 0) {
        if (position < 0 || position >= high) to = from;
    } else if (step > 0) {
        if (position < 0) from = std::max(from, ceilDiv(-position, step));
        to = std::min(to, floorDiv(high - 1 - position, step) + 1);
    } else {
        if (position >= high) from = std::max(from, ceilDiv(position - high + 1, -step));
        to = std::min(to, floorDiv(position, -step) + 1);
    }
}

// Texels per pixel along the edge a → b decide between the minifying and the magnifying filter.
bool magnifiedAlong(const Texture2D& texture, Vec2 a, Vec2 b, const Vertex& va, const Vertex& vb) {
    const float du = (vb.texCoord.x - va.texCoord.x) * static_cast<float>(texture.getWholeWide());
    const float dv = (vb.texCoord.y - va.texCoord.y) * static_cast<float>(texture.getWholeHigh());
    const float pixels = a.distance(b);
    return pixels <= 0 || std::sqrt(du * du + dv * dv) <= pixels;
}

// A run of pixels of a span whose texels all lie inside a whole RGBA picture, sampled linearly with one
// colour: the same texel pairs texelPair finds, read straight. Four texels alike (a picture's flat
// colours) give the texel itself; four opaque ones, the most of the rest, are mixed at once; four clear
// ones are passed over (they blend to nothing). Everything comes by value, so that the loop keeps it in
// registers: the pixels are bytes, and a byte written through a pointer may be anything the compiler
// cannot see the address of.
struct InsideRun {
    const std::uint8_t* texels;
    std::ptrdiff_t rowStride;
    std::int64_t ds, dt;
    Color4B tint;
};

void fillInside(InsideRun run, std::uint8_t* dst, std::int64_t count, std::int64_t s, std::int64_t t) {
    const std::uint8_t* const texels = run.texels;
    const std::ptrdiff_t rowStride = run.rowStride;
    const std::int64_t ds = run.ds, dt = run.dt;
    const Color4B tint = run.tint;
    const bool plainTint = tint == Color4B(255, 255, 255, 255);
    const WholeRgba reader{texels};
    for (; count > 0; --count, dst += 4, s += ds, t += dt) {
        const std::int64_t qs = (s + kToCentre) >> (kTexelBits - 8), qt = (t + kToCentre) >> (kTexelBits - 8);
        const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(qs >> 8) * 4;
        const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(qt >> 8) * rowStride;
        const std::uint8_t* top = texels + row + column;
        const std::uint8_t* bottom = top + rowStride;
        std::uint64_t upper, lower;
        std::memcpy(&upper, top, 8);
        std::memcpy(&lower, bottom, 8);
        const auto first = static_cast<std::uint32_t>(upper);
        if (upper == lower && first == static_cast<std::uint32_t>(upper >> 32)) {
            const unsigned alpha = top[3];
            if (alpha == 0) continue;
            if (plainTint && alpha == 255) {
                std::memcpy(dst, &first, 4);
                continue;
            }
            const Rgba8 texel{top[0], top[1], top[2], alpha};
            blend(dst, plainTint ? texel : tinted(texel, tint));
            continue;
        }
        const unsigned wx = static_cast<unsigned>(qs & 255), wy = static_cast<unsigned>(qt & 255);
        if (plainTint && (top[3] & top[7] & bottom[3] & bottom[7]) == 255) {
            mixOpaque(dst, top, bottom, wx, wy);
        } else if ((top[3] | top[7] | bottom[3] | bottom[7]) != 0) {
            const int across = static_cast<int>(column), down = static_cast<int>(row);
            const Rgba8 texel = filter(reader, TexelPair{down, down + static_cast<int>(rowStride), wy},
                                       TexelPair{across, across + 4, wx});
            blend(dst, plainTint ? texel : tinted(texel, tint));
        }
    }
}

}  // namespace

void SoftwareRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                     const std::uint16_t* indices, std::size_t indexCount) {
    if (texture && (texture->getWholeWide() <= 0 || texture->getWholeHigh() <= 0)) return;
    if (vertexCount == 4 && indexCount == 6 &&
        (uprightQuad(texture, vertices, indices) || parallelogram(texture, vertices, indices)))
        return;
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
        triangle(texture, vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]);
    }
}

// Most draws are pictures and colour layers standing upright: a rectangle of pixels whose texture
// coordinate moves along one axis per pixel axis. Those are filled row by row with the texels of each
// column worked out once. Returns false, drawing nothing, for anything else.
bool SoftwareRenderer::uprightQuad(const Texture2D* texture, const Vertex* v, const std::uint16_t* indices) {
    // Two triangles over the four corners that share a diagonal.
    int uses[4] = {0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        if (indices[i] >= 4) return false;
        ++uses[indices[i]];
    }
    FixedPoint p[4];
    Vec2 frame[4];
    for (int i = 0; i < 4; ++i) {
        if (uses[i] != 1 && uses[i] != 2) return false;
        if (!(v[i].color == v[0].color)) return false;
        frame[i] = mView.designToFrame(v[i].position);
        p[i] = toFixed(frame[i]);
    }
    const std::int64_t left = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
                       right = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const std::int64_t top = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
                       bottom = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    int corners = 0, cornerOf[4];
    for (int i = 0; i < 4; ++i) {
        const bool atLeft = p[i].x == left, atTop = p[i].y == top;
        if ((!atLeft && p[i].x != right) || (!atTop && p[i].y != bottom)) return false;
        cornerOf[i] = (atLeft ? 0 : 1) | (atTop ? 0 : 2);
        corners |= 1 << cornerOf[i];
    }
    if (corners != 15 || left == right || top == bottom) return false;
    // The shared vertices (used twice) must be opposite corners.
    int shared[2], n = 0;
    for (int i = 0; i < 4; ++i)
        if (uses[i] == 2) shared[n++] = i;
    if (n != 2 || (cornerOf[shared[0]] ^ cornerOf[shared[1]]) != 3) return false;
    // Each triangle must be a real one (three different corners).
    for (int t = 0; t < 6; t += 3)
        if (indices[t] == indices[t + 1] || indices[t + 1] == indices[t + 2] || indices[t] == indices[t + 2])
            return false;

    // Texture coordinates: u follows x alone and v follows y alone.
    double uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    bool magnified = true;
    const Texture2D::Parameters* params = nullptr;
    if (texture) {
        int byCorner[4];
        for (int i = 0; i < 4; ++i) byCorner[cornerOf[i]] = i;
        const Vertex &tl = v[byCorner[0]], &tr = v[byCorner[1]], &bl = v[byCorner[2]], &br = v[byCorner[3]];
        if (tl.texCoord.x != bl.texCoord.x || tr.texCoord.x != br.texCoord.x || tl.texCoord.y != tr.texCoord.y ||
            bl.texCoord.y != br.texCoord.y)
            return false;
        uLeft = tl.texCoord.x, uRight = tr.texCoord.x, vTop = tl.texCoord.y, vBottom = bl.texCoord.y;
        params = &texture->getTexParameters();
        // Each triangle decides its filter along its first edge; both must agree to be filled as one.
        const bool first = magnifiedAlong(*texture, frame[indices[0]], frame[indices[1]], v[indices[0]], v[indices[1]]);
        const bool second =
            magnifiedAlong(*texture, frame[indices[3]], frame[indices[4]], v[indices[3]], v[indices[4]]);
        if (first != second && params->minFilter != params->magFilter) return false;
        magnified = first;
    }

    // Pixel centres on the left and the bottom edge are the quad's, as the triangles' fill rule has it.
    const PixelRect bounds = drawableArea();
    const int x0 = std::max<std::int64_t>(bounds.x0, -floorDiv(-(left - kSubpixels / 2), kSubpixels));
    const int x1 = std::min<std::int64_t>(bounds.x1, -floorDiv(-(right - kSubpixels / 2), kSubpixels));
    const int y0 = std::max<std::int64_t>(bounds.y0, floorDiv(top - kSubpixels / 2, kSubpixels) + 1);
    const int y1 = std::min<std::int64_t>(bounds.y1, floorDiv(bottom - kSubpixels / 2, kSubpixels) + 1);
    if (x0 >= x1 || y0 >= y1) return true;

    const Color4B tint = v[0].color;
    const std::size_t rowBytes = static_cast<std::size_t>(mWidth) * 4;
    if (!texture) {
        const std::uint8_t rgba[4] = {tint.r, tint.g, tint.b, tint.a};
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* dst = &mPixels[y * rowBytes + static_cast<std::size_t>(x0) * 4];
            if (tint.a == 255) {
                fillRow(dst, static_cast<std::size_t>(x1 - x0), rgba);
            } else {
                for (int x = x0; x < x1; ++x, dst += 4) blend(dst, {tint.r, tint.g, tint.b, tint.a});
            }
        }
        return true;
    }

    const Sampled sampled(*texture);
    const bool linear = (magnified ? params->magFilter : params->minFilter) == Texture2D::Filter::Linear;
    mColumns.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        const double t = static_cast<double>(x * kSubpixels + kHalfSubpixel - left) / static_cast<double>(right - left);
        mColumns[static_cast<std::size_t>(x - x0)] =
            texelPair(toTexelFixed((uLeft + t * (uRight - uLeft)) * sampled.across.whole), sampled.across, linear);
    }
    const bool plainTint = tint == Color4B(255, 255, 255, 255);
    sampled.withReader([&](const auto& reader) {
        for (int y = y0; y < y1; ++y) {
            const double t =
                static_cast<double>(y * kSubpixels + kHalfSubpixel - top) / static_cast<double>(bottom - top);
            const TexelPair row =
                texelPair(toTexelFixed((vTop + t * (vBottom - vTop)) * sampled.down.whole), sampled.down, linear);
            std::uint8_t* dst = &mPixels[y * rowBytes + static_cast<std::size_t>(x0) * 4];
            for (const TexelPair& col : mColumns) {
                const Rgba8 texel = filter(reader, row, col);
                blend(dst, plainTint ? texel : tinted(texel, tint));
                dst += 4;
            }
        }
    });
    return true;
}

void SoftwareRenderer::triangle(const Texture2D* texture, const Vertex& va, const Vertex& vb0, const Vertex& vc0) {
    const Vec2 a = mView.designToFrame(va.position);
    const bool magnified = !texture || magnifiedAlong(*texture, a, mView.designToFrame(vb0.position), va, vb0);
    const Vertex* corners[3] = {&va, &vb0, &vc0};
    FixedPoint points[3] = {toFixed(a), toFixed(mView.designToFrame(vb0.position)),
                            toFixed(mView.designToFrame(vc0.position))};
    const std::int64_t area = edgeValue(points[0], points[1], points[2]);
    if (area == 0) return;
    if (area < 0) {
        std::swap(points[1], points[2]);
        std::swap(corners[1], corners[2]);
    }
    fillConvex(texture, magnified, corners, points, 3);
}

// Two triangles over four corners that share a diagonal and together make a parallelogram, as a turned
// picture does: filled as one shape, whose pixels are those the two triangles would fill (each pixel on
// the diagonal belongs to one of them), with the texture positions of one affine map. Returns false,
// drawing nothing, for anything else.
bool SoftwareRenderer::parallelogram(const Texture2D* texture, const Vertex* v, const std::uint16_t* indices) {
    int uses[4] = {0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        if (indices[i] >= 4) return false;
        ++uses[indices[i]];
    }
    int shared[2], other[2], nShared = 0, nOther = 0;
    for (int i = 0; i < 4; ++i) {
        if (!(v[i].color == v[0].color)) return false;
        if (uses[i] == 2 && nShared < 2)
            shared[nShared++] = i;
        else if (uses[i] == 1 && nOther < 2)
            other[nOther++] = i;
        else
            return false;
    }
    for (int t = 0; t < 6; t += 3)
        if (indices[t] == indices[t + 1] || indices[t + 1] == indices[t + 2] || indices[t] == indices[t + 2])
            return false;
    // Around the outline: a shared corner, another, the second shared one, the last.
    const Vertex* corners[4] = {&v[shared[0]], &v[other[0]], &v[shared[1]], &v[other[1]]};
    // One affine map serves both triangles only where the texture coordinates, too, make a parallelogram.
    const Vec2 uvSum = corners[0]->texCoord + corners[2]->texCoord,
               uvOther = corners[1]->texCoord + corners[3]->texCoord;
    if (std::abs(uvSum.x - uvOther.x) > 1e-5f || std::abs(uvSum.y - uvOther.y) > 1e-5f) return false;
    FixedPoint points[4];
    Vec2 frame[4];
    for (int i = 0; i < 4; ++i) {
        frame[i] = mView.designToFrame(corners[i]->position);
        points[i] = toFixed(frame[i]);
    }
    const Vec2 sum = frame[0] + frame[2], otherSum = frame[1] + frame[3];
    if (std::abs(sum.x - otherSum.x) > 0.01f || std::abs(sum.y - otherSum.y) > 0.01f) return false;
    // Convex with both triangles real: every turn of the outline the same way.
    std::int64_t turns[4];
    for (int i = 0; i < 4; ++i) turns[i] = edgeValue(points[i], points[(i + 1) % 4], points[(i + 2) % 4]);
    const bool positive = turns[0] > 0;
    for (std::int64_t turn : turns)
        if (turn == 0 || (turn > 0) != positive) return false;
    if (!positive) {
        std::swap(points[1], points[3]);
        std::swap(corners[1], corners[3]);
    }
    bool magnified = true;
    if (texture) {
        // Each triangle decides its filter along its first edge; both must agree to be filled as one.
        const Texture2D::Parameters& params = texture->getTexParameters();
        auto along = [&](int t) {
            const Vertex &a = v[indices[t]], &b = v[indices[t + 1]];
            return magnifiedAlong(*texture, mView.designToFrame(a.position), mView.designToFrame(b.position), a, b);
        };
        magnified = along(0);
        if (magnified != along(3) && params.minFilter != params.magFilter) return false;
    }
    fillConvex(texture, magnified, corners, points, 4);
    return true;
}

void SoftwareRenderer::fillConvex(const Texture2D* texture, bool magnified, const Vertex* const* corners,
                                  const FixedPoint* points, int n) {
    const Vertex &va = *corners[0], &vb = *corners[1], &vc = *corners[2];
    const FixedPoint pa = points[0], pb = points[1], pc = points[2];
    const std::int64_t area = edgeValue(pa, pb, pc);

    // Spans start where the clips let them, scissor or not, so that each pixel's texture position is
    // stepped to from the same start and comes out the same; the scissor cuts them afterwards.
    const PixelRect bounds = clipArea();
    const PixelRect open = drawableArea();
    auto pixelFloor = [](std::int64_t v) { return static_cast<int>(floorDiv(v, kSubpixels)); };
    auto pixelCeil = [](std::int64_t v) { return static_cast<int>(-floorDiv(-v, kSubpixels)); };
    std::int64_t minX = pa.x, maxX = pa.x, minY = pa.y, maxY = pa.y;
    for (int k = 1; k < n; ++k) {
        minX = std::min(minX, points[k].x), maxX = std::max(maxX, points[k].x);
        minY = std::min(minY, points[k].y), maxY = std::max(maxY, points[k].y);
    }
    const int x0 = std::max(bounds.x0, pixelFloor(minX));
    const int x1 = std::min(bounds.x1, pixelCeil(maxX));
    const int y0 = std::max(bounds.y0, pixelFloor(minY));
    const int y1 = std::min(bounds.y1, pixelCeil(maxY));
    if (x0 >= x1 || y0 >= y1) return;

    // The outline's edges, the one from corner k to corner k + 1 at k; one pixel to the right changes each
    // edge value by a constant.
    std::int64_t bias[4], step[4];
    for (int k = 0; k < n; ++k) {
        const FixedPoint from = points[k], to = points[(k + 1) % n];
        bias[k] = edgeBias(from, to);
        step[k] = -(to.y - from.y) * kSubpixels;
    }
    // Texture positions and colours come from the triangle of the first three corners, in weights of its
    // corners a and b: one pixel to the right changes those by a constant too.
    const std::int64_t weightStep[2] = {-(pc.y - pb.y) * kSubpixels, -(pa.y - pc.y) * kSubpixels};
    const double toWeight = 1.0 / static_cast<double>(area);
    const Texture2D::Parameters* params = texture ? &texture->getTexParameters() : nullptr;
    const bool linear = params && (magnified ? params->magFilter : params->minFilter) == Texture2D::Filter::Linear;
    const std::optional<Sampled> sampled = texture ? std::optional<Sampled>(*texture) : std::nullopt;
    const bool oneColour = n == 4 || (va.color == vb.color && va.color == vc.color);
    // Texture positions are affine across the shape: worked out at the start of each span, then stepped
    // from pixel to pixel.
    const double sA = va.texCoord.x, sB = vb.texCoord.x, sC = vc.texCoord.x;
    const double tA = va.texCoord.y, tB = vb.texCoord.y, tC = vc.texCoord.y;
    std::int64_t ds = 0, dt = 0;
    if (texture) {
        const double ws0 = static_cast<double>(weightStep[0]) * toWeight;
        const double ws1 = static_cast<double>(weightStep[1]) * toWeight;
        ds = toTexelFixed(((sA - sC) * ws0 + (sB - sC) * ws1) * sampled->across.whole);
        dt = toTexelFixed(((tA - tC) * ws0 + (tB - tC) * ws1) * sampled->down.whole);
    }
    // A whole RGBA picture sampled linearly is read without wrapping or bounds wherever both texels of
    // each axis lie inside it: the pixels of a span whose positions stay within these.
    const bool direct = sampled && linear && sampled->wholeRgba && oneColour;
    const std::uint8_t* texels = direct ? sampled->picture.pixels : nullptr;
    const std::ptrdiff_t rowStride = direct ? sampled->down.scale : 0;
    const std::int64_t sHigh = sampled ? (static_cast<std::int64_t>(sampled->across.whole - 1) << kTexelBits) : 0;
    const std::int64_t tHigh = sampled ? (static_cast<std::int64_t>(sampled->down.whole - 1) << kTexelBits) : 0;

    auto rows = [&](const auto& reader) {
        for (int y = std::max(y0, open.y0); y < std::min(y1, open.y1); ++y) {
            const FixedPoint rowStart{x0 * kSubpixels + kSubpixels / 2, y * kSubpixels + kSubpixels / 2};
            // The row's span: the pixels where every edge value (with its bias) is not negative.
            std::int64_t from = 0, to = x1 - x0;
            for (int k = 0; k < n && from < to; ++k) {
                const std::int64_t value = edgeValue(points[k], points[(k + 1) % n], rowStart) + bias[k];
                if (step[k] == 0) {
                    if (value < 0) to = 0;
                } else if (step[k] > 0) {
                    if (value < 0) from = std::max(from, -floorDiv(value, step[k]));
                } else {
                    to = value < 0 ? 0 : std::min(to, floorDiv(value, -step[k]) + 1);
                }
            }
            if (from >= to) continue;
            const std::int64_t e0 = edgeValue(pb, pc, rowStart), e1 = edgeValue(pc, pa, rowStart);
            std::uint8_t* dst = &mPixels[(static_cast<std::size_t>(y) * mWidth + x0 + from) * 4];
            std::int64_t s = 0, t = 0;  // the texture position of the pixel
            if (texture) {
                const double w0 = static_cast<double>(e0 + from * weightStep[0]) * toWeight;
                const double w1 = static_cast<double>(e1 + from * weightStep[1]) * toWeight;
                s = toTexelFixed((sC + (sA - sC) * w0 + (sB - sC) * w1) * sampled->across.whole);
                t = toTexelFixed((tC + (tA - tC) * w0 + (tB - tC) * w1) * sampled->down.whole);
            }
            // The scissor's cut: the pixels before it are stepped over, as drawing them would.
            const std::int64_t first = std::max<std::int64_t>(from, open.x0 - x0);
            const std::int64_t end = std::min<std::int64_t>(to, open.x1 - x0);
            if (first >= end) continue;
            dst += (first - from) * 4;
            s += (first - from) * ds, t += (first - from) * dt;
            // Within [inside, outside) of the span both texels of both axes lie inside the picture.
            std::int64_t inside = end, outside = end;
            if (direct) {
                std::int64_t from0 = 0, to0 = end - first, from1 = 0, to1 = end - first;
                stepsWithin(s + kToCentre, ds, sHigh, from0, to0);
                stepsWithin(t + kToCentre, dt, tHigh, from1, to1);
                inside = first + std::max(from0, from1), outside = first + std::min(to0, to1);
                if (inside >= outside) inside = outside = end;
            }
            // Outside [inside, outside): each pixel's texel pairs found by texelPair (wrapped, bounded), its
            // colour mixed from the corners' where they differ.
            auto sampledAnyhow = [&](std::int64_t i) {
                Color4B colour = va.color;
                if (!oneColour) {
                    const float w0 = static_cast<float>(static_cast<double>(e0 + i * weightStep[0]) * toWeight);
                    const float w1 = static_cast<float>(static_cast<double>(e1 + i * weightStep[1]) * toWeight);
                    const float w2 = 1 - w0 - w1;
                    auto channel = [&](std::uint8_t ca, std::uint8_t cb, std::uint8_t cc) {
                        const float value = std::clamp(ca * w0 + cb * w1 + cc * w2, 0.f, 255.f);
                        // Never negative, so adding a half and truncating rounds to nearest.
                        return static_cast<std::uint8_t>(value + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
                    };
                    colour = {channel(va.color.r, vb.color.r, vc.color.r), channel(va.color.g, vb.color.g, vc.color.g),
                              channel(va.color.b, vb.color.b, vc.color.b), channel(va.color.a, vb.color.a, vc.color.a)};
                }
                Rgba8 src{colour.r, colour.g, colour.b, colour.a};
                if (texture) {
                    const TexelPair col = texelPair(s, sampled->across, linear);
                    const TexelPair row = texelPair(t, sampled->down, linear);
                    src = tinted(filter(reader, row, col), colour);
                }
                blend(dst, src);
            };
            std::int64_t i = first;
            for (; i < inside; ++i, dst += 4, s += ds, t += dt) sampledAnyhow(i);
            if (outside > i) {
                fillInside({texels, rowStride, ds, dt, va.color}, dst, outside - i, s, t);
                dst += (outside - i) * 4, s += (outside - i) * ds, t += (outside - i) * dt, i = outside;
            }
            for (; i < end; ++i, dst += 4, s += ds, t += dt) sampledAnyhow(i);
        }
    };
    if (sampled)
        sampled->withReader(rows);
    else
        rows(WholeRgba{nullptr});
}

Color4B SoftwareRenderer::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {0, 0, 0, 0};
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool SoftwareRenderer::savePng(const std::string& path) const { return writePng(path, mWidth, mHeight, mPixels); }

}  // namespace engine
