#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture in memory: straight-alpha RGBA pixels, or alpha alone (white where covered: text), top row
// first, plus how it is sampled. Renderers keep their own copy (a GPU texture) in the backend slot and
// refresh it when the version changes.
class Texture2D : public Ref {
public:
    enum class Format { Rgba, Alpha };
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };
    struct Parameters {
        Filter minFilter = Filter::Linear;
        Filter magFilter = Filter::Linear;
        Wrap wrapS = Wrap::Clamp;
        Wrap wrapT = Wrap::Clamp;
    };

    // Backend data attached by a renderer.
    struct BackendData {
        virtual ~BackendData() = default;
    };

    static Texture2D* createWithPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // One byte a pixel: a white picture whose alpha is that byte, a quarter of the memory.
    static Texture2D* createWithAlpha(int width, int height, std::vector<std::uint8_t> alpha);
    // Decodes a PNG file's bytes; null when they are not a PNG.
    static Texture2D* createWithPngData(const std::uint8_t* data, std::size_t size);
    // Decodes a PNG or a JPEG, told apart by their first bytes; null for anything else.
    static Texture2D* createWithImageData(const std::uint8_t* data, std::size_t size);
    bool init(int width, int height, std::vector<std::uint8_t> rgba);
    bool init(int width, int height, std::vector<std::uint8_t> pixels, Format format);

    // The stored pixels.
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }
    // The picture drawn and sampled: the stored pixels, or the whole they are part of (see setPlacement).
    int getWholeWide() const { return mWholeWidth; }
    int getWholeHigh() const { return mWholeHeight; }
    int getOffsetX() const { return mOffsetX; }
    int getOffsetY() const { return mOffsetY; }
    Size getContentSize() const { return {static_cast<float>(mWholeWidth), static_cast<float>(mWholeHeight)}; }
    // Makes the stored pixels the part at (offsetX, offsetY), top-left, of a wholeWidth x wholeHeight
    // picture that is clear elsewhere (text kept only around its ink): texture coordinates run over the
    // whole. For clamped pictures whose stored part has a clear texel beside it wherever the whole goes on,
    // so that a sampler clamping to the part reads what the whole holds. False when it does not fit.
    bool setPlacement(int wholeWidth, int wholeHeight, int offsetX, int offsetY);
    Format getFormat() const { return mFormat; }
    // Bytes of one pixel: 4 (RGBA) or 1 (alpha).
    int getBytesPerPixel() const { return mFormat == Format::Alpha ? 1 : 4; }
    const std::vector<std::uint8_t>& getPixels() const { return mPixels; }
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    unsigned getVersion() const { return mVersion; }

    // Changes how every sprite with this texture looks: the next frame is drawn.
    void setTexParameters(const Parameters& parameters);
    const Parameters& getTexParameters() const { return mParameters; }

    BackendData* getBackendData() const { return mBackend.get(); }
    void setBackendData(std::unique_ptr<BackendData> data) const { mBackend = std::move(data); }

private:
    int mWidth = 0;
    int mHeight = 0;
    int mWholeWidth = 0;
    int mWholeHeight = 0;
    int mOffsetX = 0;
    int mOffsetY = 0;
    std::vector<std::uint8_t> mPixels;
    Format mFormat = Format::Rgba;
    unsigned mVersion = 0;
    Parameters mParameters;
    mutable std::unique_ptr<BackendData> mBackend;
};

// Decodes a JPEG into opaque RGBA; false when the bytes are not a readable JPEG.
bool decodeJpeg(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba);
// Decodes a PNG into straight-alpha RGBA; false when the bytes are not a readable PNG.
bool decodePng(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba);
// Decodes a PNG or a JPEG, told apart by their first bytes, scaled down if need be (keeping its shape) so
// that neither side exceeds maxSide; false for anything else. An interlaced PNG cannot be scaled down
// row by row and is refused, from its header, when it has more pixels than a maxSide square or 2048 x 2048.
// Touches no engine state, so any thread may call it.
bool decodeImage(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height,
                 std::vector<std::uint8_t>& rgba);
// Scales straight-alpha RGBA down, keeping its shape, so that neither side exceeds maxSide: each new
// pixel is the alpha-weighted average of the pixels it covers. A picture that fits stays as it is.
void shrinkToFit(int& width, int& height, std::vector<std::uint8_t>& rgba, int maxSide);
// Encodes straight-alpha RGBA as PNG bytes; empty on failure.
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// Encodes straight-alpha RGBA into a PNG file; false when it cannot be encoded or written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
