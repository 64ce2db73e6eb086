#include "engine/Texture2D.h"

#include "engine/Director.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine {

namespace {
// Refuses absurd sizes before allocating; no picture of the game comes near this.
constexpr int kMaxImageSide = 8192;
}  // namespace

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    return createObject<Texture2D>(width, height, std::move(rgba));
}

Texture2D* Texture2D::createWithPngData(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!decodePng(data, size, width, height, rgba)) return nullptr;
    return createWithPixels(width, height, std::move(rgba));
}

Texture2D* Texture2D::createWithImageData(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!decodeImage(data, size, kMaxImageSide, width, height, rgba)) return nullptr;
    return createWithPixels(width, height, std::move(rgba));
}

bool Texture2D::init(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) return false;
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    setPixels(width, height, std::move(rgba));
    return true;
}

void Texture2D::setTexParameters(const Parameters& parameters) {
    mParameters = parameters;
    Director::getInstance()->markSceneChanged();
}

void Texture2D::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    mWidth = width;
    mHeight = height;
    mPixels = std::move(rgba);
    ++mVersion;
}

namespace {

// A JPEG decodes at 1/2, 1/4 or 1/8 of its size almost for free: the smallest of these whose longer side
// still reaches maxSide, so that only a little is left to average.
void jpegScale(int& w, int& h, int maxSide) {
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    int bestW = w, bestH = h;
    for (int i = 0; factors != nullptr && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num >= f.denom) continue;
        const int sw = TJSCALED(w, f), sh = TJSCALED(h, f);
        if (std::max(sw, sh) >= maxSide && std::max(sw, sh) < std::max(bestW, bestH)) {
            bestW = sw;
            bestH = sh;
        }
    }
    w = bestW;
    h = bestH;
}

bool decodeJpegAt(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (data == nullptr || size < 4) return false;
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr) return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    bool ok = tjDecompressHeader3(decoder, data, static_cast<unsigned long>(size), &w, &h, &subsampling, &colourspace) == 0 &&
              w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
    std::vector<std::uint8_t> pixels;
    if (ok) {
        jpegScale(w, h, maxSide);
        pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        ok = tjDecompress2(decoder, data, static_cast<unsigned long>(size), pixels.data(), w, 0, h, TJPF_RGBA, 0) == 0;
    }
    tjDestroy(decoder);
    if (!ok) return false;
    width = w;
    height = h;
    rgba = std::move(pixels);
    return true;
}

bool isJpeg(const std::uint8_t* data, std::size_t size) {
    return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

}  // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    return decodeJpegAt(data, size, kMaxImageSide, width, height, rgba);
}

bool decodeImage(const std::uint8_t* data, std::size_t size, int maxSide, int& width, int& height,
                 std::vector<std::uint8_t>& rgba) {
    if (maxSide <= 0) return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    const bool ok = isJpeg(data, size) ? decodeJpegAt(data, size, maxSide, w, h, pixels) : decodePng(data, size, w, h, pixels);
    if (!ok) return false;
    shrinkToFit(w, h, pixels, maxSide);
    width = w;
    height = h;
    rgba = std::move(pixels);
    return true;
}

void shrinkToFit(int& width, int& height, std::vector<std::uint8_t>& rgba, int maxSide) {
    if (width <= 0 || height <= 0 || maxSide <= 0 || (width <= maxSide && height <= maxSide)) return;
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return;
    const int longer = std::max(width, height);
    const auto scaled = [&](int side) {
        return std::max(1, static_cast<int>((static_cast<std::int64_t>(side) * maxSide + longer / 2) / longer));
    };
    const int w = scaled(width), h = scaled(height);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Colours are averaged weighted by their alpha, so that transparent pixels lend no colour to an edge.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(w) * 5);
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(static_cast<std::int64_t>(y) * height / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<std::int64_t>(y + 1) * height / h));
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = y0; sy < y1; ++sy) {
            const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(sy) * width * 4;
            for (int x = 0; x < w; ++x) {
                const int x0 = static_cast<int>(static_cast<std::int64_t>(x) * width / w);
                const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<std::int64_t>(x + 1) * width / w));
                std::uint64_t* s = &sums[static_cast<std::size_t>(x) * 5];
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
                    s[0] += std::uint64_t{p[0]} * p[3];
                    s[1] += std::uint64_t{p[1]} * p[3];
                    s[2] += std::uint64_t{p[2]} * p[3];
                    s[3] += p[3];
                    s[4] += 1;
                }
            }
        }
        for (int x = 0; x < w; ++x) {
            const std::uint64_t* s = &sums[static_cast<std::size_t>(x) * 5];
            std::uint8_t* o = out.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            for (int c = 0; c < 3; ++c) o[c] = s[3] == 0 ? 0 : static_cast<std::uint8_t>((s[c] + s[3] / 2) / s[3]);
            o[3] = static_cast<std::uint8_t>((s[3] + s[4] / 2) / s[4]);
        }
    }
    width = w;
    height = h;
    rgba = std::move(out);
}

bool decodePng(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (data == nullptr || size < 8) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    image.format = PNG_FORMAT_RGBA;
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
        png_image_free(&image);
        return false;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(pixels);
    return true;
}

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    const std::vector<std::uint8_t> png = encodePng(width, height, rgba);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

}  // namespace engine
