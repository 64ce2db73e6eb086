#include "engine/Texture2D.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <fstream>

namespace engine {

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
    const bool jpeg = data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if (!jpeg) return createWithPngData(data, size);
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!decodeJpeg(data, size, width, height, rgba)) return nullptr;
    return createWithPixels(width, height, std::move(rgba));
}

bool Texture2D::init(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0) return false;
    if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    setPixels(width, height, std::move(rgba));
    return true;
}

void Texture2D::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    mWidth = width;
    mHeight = height;
    mPixels = std::move(rgba);
    ++mVersion;
}

namespace {
// Refuses absurd sizes before allocating; no picture of the game comes near this.
constexpr int kMaxImageSide = 8192;
}  // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t size, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (data == nullptr || size < 4) return false;
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr) return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    bool ok = tjDecompressHeader3(decoder, data, static_cast<unsigned long>(size), &w, &h, &subsampling, &colourspace) == 0 &&
              w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
    std::vector<std::uint8_t> pixels;
    if (ok) {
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
