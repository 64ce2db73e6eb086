// Pictures from bytes: PNG and JPEG are told apart by their first bytes; anything broken or unknown is null.
#include "engine/Ref.h"
#include "engine/Texture2D.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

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

TEST(ImageData, PngAndJpegDecodeAndTheRestIsRefused) {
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

}  // namespace
