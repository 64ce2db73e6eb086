// Pictures from bytes: PNG and JPEG are told apart by their first bytes; anything broken or unknown is null.
#include "engine/AutoreleasePool.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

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
    const std::string gif = "GIF89a\x01\x00\x01\x00";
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

}  // namespace
