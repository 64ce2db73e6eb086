// Text through FreeType with the game's font: letters of every shipped alphabet come out as coverage, and
// sizes from a broken layout neither crash nor ask for giant pictures.
#include "engine/FontRasterizer.h"
#include "engine/FreeTypeFonts.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

// Pixels with any coverage.
int inked(const Texture2D& texture) {
    int n = 0;
    const auto& px = texture.getPixels();
    for (std::size_t i = 3; i < px.size(); i += 4) n += px[i] > 0;
    return n;
}

TEST(FreeTypeText, EveryAlphabetOfTheGameHasGlyphs) {
    FreeTypeFonts fonts;
    for (const char* text : {"Word", "Слово", "Ære øy å", "Çà é ñ ü ß"}) {
        TextRequest request;
        request.text = text;
        request.fontPath = ORVELLO_FONT_FILE;
        request.fontSize = 40;
        RefPtr<Texture2D> texture(fonts.render(request));
        ASSERT_TRUE(texture) << text;
        EXPECT_GT(inked(*texture), 100) << text;
    }
}

TEST(FreeTypeText, WildSizesAreKeptInBounds) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float fontSize;
        Size box;
    } cases[] = {{1e9f, {}}, {nan, {}}, {-5, {}}, {0, {200, 50}}, {40, {1e9f, 1e9f}}, {40, {inf, nan}}, {inf, {-3, -3}}};
    FreeTypeFonts fonts;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fontSize << " in " << c.box.width << "x" << c.box.height);
        TextRequest request;
        request.text = "Orvello";
        request.fontPath = ORVELLO_FONT_FILE;
        request.fontSize = c.fontSize;
        request.dimensions = c.box;
        RefPtr<Texture2D> texture(fonts.render(request));
        ASSERT_TRUE(texture);
        EXPECT_GE(texture->getPixelsWide(), 1);
        EXPECT_LE(texture->getPixelsWide(), 4096);
        EXPECT_LE(texture->getPixelsHigh(), 4096);
    }
}

}  // namespace
