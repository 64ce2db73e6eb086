// Pictures from bytes: PNG and JPEG are told apart by their first bytes; anything broken or unknown is null.
#include "engine/AutoreleasePool.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

// No frame runs here, so nothing drains the autorelease pool that the pictures made go to.
class ImageData : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

std::vector<std::uint8_t> solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
}

std::vector<std::uint8_t> encodeJpeg(int w, int h, const std::vector<std::uint8_t>& rgba) {
    tjhandle encoder = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(encoder, rgba.data(), w, 0, h, TJPF_RGBA, &out, &size, TJSAMP_444, 95, 0);
    std::vector<std::uint8_t> bytes(out, out + size);
    tjFree(out);
    tjDestroy(encoder);
    return bytes;
}

TEST_F(ImageData, PngAndJpegDecodeAndTheRestIsRefused) {
    const std::vector<std::uint8_t> png = encodePng(3, 2, solid(3, 2, 10, 200, 30));
    const std::vector<std::uint8_t> jpeg = encodeJpeg(16, 8, solid(16, 8, 200, 40, 40));
    const std::vector<std::uint8_t> cutJpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3));
    const std::string gif("GIF89a\x01\x00\x01\x00", 10);  // a literal would stop at the first NUL
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int width, height;  // 0: refused
        std::uint8_t red;
    } cases[] = {
        {"png", png, 3, 2, 10},
        {"jpeg", jpeg, 16, 8, 200},
        {"truncated jpeg", cutJpeg, 0, 0, 0},
        {"gif", std::vector<std::uint8_t>(gif.begin(), gif.end()), 0, 0, 0},
        {"empty", {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture2D> texture(Texture2D::createWithImageData(c.bytes.data(), c.bytes.size()));
        if (c.width == 0) {
            EXPECT_FALSE(texture);
            continue;
        }
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelsHigh(), c.height);
        EXPECT_NEAR(texture->getPixels()[0], c.red, 6);
        EXPECT_EQ(texture->getPixels()[3], 255);
    }
}

// Pictures from the web are scaled down on decoding, keeping their shape; small ones stay as they are.
TEST_F(ImageData, DecodingFitsThePictureInsideTheLongestSide) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int maxSide, width, height;
    } cases[] = {
        {"wide png", encodePng(40, 20, solid(40, 20, 10, 200, 30)), 8, 8, 4},
        {"tall png", encodePng(20, 40, solid(20, 40, 10, 200, 30)), 8, 4, 8},
        {"png that fits", encodePng(8, 3, solid(8, 3, 10, 200, 30)), 8, 8, 3},
        {"uneven ratio", encodePng(10, 10, solid(10, 10, 10, 200, 30)), 3, 3, 3},
        {"a sliver keeps a pixel", encodePng(3, 1000, solid(3, 1000, 10, 200, 30)), 10, 1, 10},
        // libjpeg-turbo halves it on decoding, the rest is averaged.
        {"large jpeg", encodeJpeg(256, 128, solid(256, 128, 10, 200, 30)), 48, 48, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(decodeImage(c.bytes.data(), c.bytes.size(), c.maxSide, w, h, rgba));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(w) * h * 4);
        EXPECT_NEAR(rgba[0], 10, 6);
        EXPECT_NEAR(rgba[1], 200, 6);
        EXPECT_EQ(rgba[3], 255);
    }
}

// A transparent pixel lends no colour to its neighbours, only its transparency.
TEST_F(ImageData, ShrinkingAveragesColoursByTheirAlpha) {
    int w = 2, h = 2;
    std::vector<std::uint8_t> rgba = {200, 0, 0, 255, /**/ 0, 255, 0, 0,  //
                                      200, 0, 0, 255, /**/ 0, 255, 0, 0};
    shrinkToFit(w, h, rgba, 1);
    ASSERT_EQ(w, 1);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{200, 0, 0, 128}));
}

// A large PNG is read row by row into its smaller picture; what comes out is what decoding it whole and
// then shrinking gives, for every kind of PNG a web site may send.
TEST_F(ImageData, LargePngsShrinkWhileTheyAreReadAsIfDecodedWhole) {
    const int w = 37, h = 23;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                         static_cast<std::uint8_t>((x * y) % 256), static_cast<std::uint8_t>(x < 5 ? 0 : 255 - y)});
    const struct {
        const char* name;
        png_uint_32 format;
    } kinds[] = {{"rgba", PNG_FORMAT_RGBA},
                 {"rgb", PNG_FORMAT_RGB},
                 {"grey", PNG_FORMAT_GRAY},
                 {"grey and alpha", PNG_FORMAT_GA},
                 {"palette", PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP}};
    const std::vector<std::uint8_t> full = encodePng(w, h, rgba);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The picture in the kind's own pixel format, then written as that kind of PNG.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        std::vector<std::uint8_t> pixels, colormap;
        if (kind.format & PNG_FORMAT_FLAG_COLORMAP) {
            // Sixteen levels of grey as a palette, the pixels their indexes.
            image.width = w;
            image.height = h;
            image.colormap_entries = 16;
            colormap.assign(16 * 4, 255);
            for (int i = 0; i < 16; ++i)
                colormap[i * 4] = colormap[i * 4 + 1] = colormap[i * 4 + 2] = static_cast<std::uint8_t>(i * 17);
            pixels.resize(static_cast<std::size_t>(w) * h);
            for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 16);
        } else {
            ASSERT_TRUE(png_image_begin_read_from_memory(&image, full.data(), full.size()));
            image.format = kind.format;
            pixels.resize(PNG_IMAGE_SIZE(image));
            ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
        }
        image.format = kind.format;
        png_alloc_size_t size = 0;
        ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap.data()));
        std::vector<std::uint8_t> bytes(size);
        ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, colormap.data()));
        bytes.resize(size);

        int ww = 0, wh = 0;
        std::vector<std::uint8_t> whole;
        ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), ww, wh, whole));
        shrinkToFit(ww, wh, whole, 10);
        int sw = 0, sh = 0;
        std::vector<std::uint8_t> streamed;
        ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), 10, sw, sh, streamed));
        EXPECT_EQ(sw, 10);
        EXPECT_EQ(sh, 6);
        EXPECT_EQ(sw, ww);
        EXPECT_EQ(sh, wh);
        ASSERT_EQ(streamed.size(), whole.size());
        int worst = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::abs(whole[i] - streamed[i]));
        EXPECT_LE(worst, 2);
    }
    // A PNG cut short while its rows are read is refused, not half drawn.
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<long>(full.size() * 2 / 3));
    int cw = 0, ch = 0;
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(decodeImage(cut.data(), cut.size(), 10, cw, ch, out));
}

}  // namespace
