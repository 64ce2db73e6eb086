// Text through FreeType with the game's font: letters of every shipped alphabet come out as coverage, and
// sizes from a broken layout neither crash nor ask for giant pictures.
#include "engine/AutoreleasePool.h"
#include "engine/FontRasterizer.h"
#include "engine/FreeTypeFonts.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// No frame runs here, so nothing drains the autorelease pool that the pictures made go to.
class FreeTypeText : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().drain(); }
};

// Pixels with any coverage.
int inked(const Texture2D& texture) {
    int n = 0;
    for (std::uint8_t a : texture.getPixels()) n += a > 0;
    return n;
}

TEST_F(FreeTypeText, EveryAlphabetOfTheGameHasGlyphs) {
    FreeTypeFonts fonts;
    for (const char* text : {"Word", "Слово", "Ære øy å", "Çà é ñ ü ß"}) {
        TextRequest request;
        request.text = text;
        request.fontPath = ORVELLO_FONT_FILE;
        request.fontSize = 40;
        RefPtr<Texture2D> texture = fonts.render(request);
        ASSERT_TRUE(texture) << text;
        EXPECT_GT(inked(*texture), 100) << text;
    }
}

TEST_F(FreeTypeText, WildSizesAreKeptInBounds) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float fontSize;
        Size box;
    } cases[] = {{1e9f, {}},         {nan, {}},        {-5, {}},       {0, {200, 50}},
                 {40, {1e9f, 1e9f}}, {40, {inf, nan}}, {inf, {-3, -3}}};
    FreeTypeFonts fonts;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fontSize << " in " << c.box.width << "x" << c.box.height);
        TextRequest request;
        request.text = "Orvello";
        request.fontPath = ORVELLO_FONT_FILE;
        request.fontSize = c.fontSize;
        request.dimensions = c.box;
        RefPtr<Texture2D> texture = fonts.render(request);
        ASSERT_TRUE(texture);
        EXPECT_GE(texture->getWholeWide(), 1);
        EXPECT_LE(texture->getWholeWide(), 4096);
        EXPECT_LE(texture->getWholeHigh(), 4096);
    }
}

RefPtr<Texture2D> draw(FreeTypeFonts& fonts, const std::string& text, float size, float boxWidth = 0) {
    TextRequest request;
    request.text = text;
    request.fontPath = ORVELLO_FONT_FILE;
    request.fontSize = size;
    request.dimensions = {boxWidth, 0};
    request.shrinkToFit = false;
    return fonts.render(request);
}

// The coverage at a point of the whole text picture: clear outside its stored part.
std::uint8_t alphaAt(const Texture2D& t, int x, int y) {
    x -= t.getOffsetX();
    y -= t.getOffsetY();
    if (x < 0 || y < 0 || x >= t.getPixelsWide() || y >= t.getPixelsHigh()) return 0;
    return t.getPixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(t.getPixelsWide()) +
                         static_cast<std::size_t>(x)];
}

// Text wrapped in a box comes out as its lines drawn one by one, one below the other: each line is the
// longest run of words that fits, and a word wider than the box is cut as far in as still fits.
TEST_F(FreeTypeText, WrapsIntoTheLongestLinesThatFit) {
    FreeTypeFonts fonts;
    const struct {
        const char* text;
        std::vector<std::string> lines;
        float size;
        const char* boxFrom;  // the box is as wide as this text, plus a pixel; nullptr: no box
    } cases[] = {
        {"Tap the letters in order", {"Tap the letters", "in order"}, 40, "Tap the letters"},
        // A last word alone takes one from the line above (which keeps two), as long as both fit.
        {"Tap the letters in order to spell a word.",
         {"Tap the letters in", "order to spell", "a word."},
         40,
         "Tap the letters in"},
        {"Come back every day for a bigger gift!",
         {"Come back every day for a", "bigger gift!"},
         32,
         "Come back every day for a bigger"},
        {"Tap two words", {"Tap two", "words"}, 40, "Tap two"},  // the line above cannot spare one
        {"Нажимай на буквы по порядку", {"Нажимай на", "буквы по", "порядку"}, 36, "Нажимай на"},
        {"Ære øy å Çà é ñ ü ß", {"Ære øy å", "Çà é ñ ü ß"}, 30, "Çà é ñ ü ß"},
        {"One\nTwo words", {"One", "Two words"}, 40, nullptr},
        {"Wordwordword", {"Wordword", "word"}, 40, "Wordword"},  // one word too wide: cut between letters
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        SCOPED_TRACE(text);
        const float box = c.boxFrom ? static_cast<float>(draw(fonts, c.boxFrom, c.size)->getWholeWide() + 1) : 0;
        RefPtr<Texture2D> wrapped = draw(fonts, text, c.size, box);
        ASSERT_TRUE(wrapped);
        int top = 0;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            RefPtr<Texture2D> line = draw(fonts, c.lines[i], c.size);
            ASSERT_TRUE(line);
            const int w = line->getWholeWide(), h = line->getWholeHigh();
            // The next word would not have fitted on this line (the last two lines may share words out).
            if (c.boxFrom && i + 2 < c.lines.size() && text.find(' ') != std::string::npos) {
                const std::string longer = c.lines[i] + " " + c.lines[i + 1].substr(0, c.lines[i + 1].find(' '));
                ASSERT_GT(draw(fonts, longer, c.size)->getWholeWide(), box) << "case set up wrong: " << longer;
            }
            ASSERT_LE(top + h, wrapped->getWholeHigh()) << "line " << i;
            int different = 0, beyond = 0;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) different += alphaAt(*wrapped, x, top + y) != alphaAt(*line, x, y);
                for (int x = w + 3; x < wrapped->getWholeWide(); ++x) beyond += alphaAt(*wrapped, x, top + y) > 0;
            }
            EXPECT_EQ(different, 0) << "line " << i << " \"" << c.lines[i] << "\"";
            EXPECT_EQ(beyond, 0) << "line " << i << " \"" << c.lines[i] << "\" has more after it";
            top += h;
        }
        EXPECT_EQ(top, wrapped->getWholeHigh()) << "as many lines as expected";
    }
}

// Text is kept as alpha alone and only around its ink, placed in its box; drawn, it must give the very
// pixels of the whole box as straight RGBA (white, the coverage as alpha), under any transform: scaled up
// and down, turned, at fractions of a pixel, with ink against the box's edges and a box with no ink.
TEST_F(FreeTypeText, KeptInkDrawsLikeTheWholeBox) {
    FreeTypeFonts fonts;
    const struct {
        const char* text;
        Size box;
        TextHAlignment h;
        TextVAlignment v;
    } texts[] = {
        {"Tap the letters in order", {300, 120}, TextHAlignment::Center, TextVAlignment::Center},
        {"Нажимай", {0, 0}, TextHAlignment::Left, TextVAlignment::Top},  // as large as its ink: edges touched
        {"Wordwordword", {90, 40}, TextHAlignment::Right, TextVAlignment::Bottom},
        {"   ", {60, 30}, TextHAlignment::Left, TextVAlignment::Top},
    };
    const struct {
        const char* name;
        AffineTransform transform;
    } placings[] = {
        {"as it is", AffineTransform::translation(20, 30)},
        {"smaller", AffineTransform::translation(10.3f, 40.6f) * AffineTransform::scale(0.75f, 0.75f)},
        {"larger", AffineTransform::translation(5.5f, 2.25f) * AffineTransform::scale(1.7f, 1.3f)},
        {"turned",
         AffineTransform::translation(200, 20) * AffineTransform::rotation(-20) * AffineTransform::scale(0.9f, 0.9f)},
    };
    View view;
    view.setFrameSize({420, 300});
    view.setDesignResolutionSize(420, 300, ResolutionPolicy::ShowAll);
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        TextRequest request;
        request.text = t.text;
        request.fontPath = ORVELLO_FONT_FILE;
        request.fontSize = 40;
        request.dimensions = t.box;
        request.hAlign = t.h;
        request.vAlign = t.v;
        RefPtr<Texture2D> kept = fonts.render(request);
        ASSERT_TRUE(kept);
        ASSERT_EQ(kept->getFormat(), Texture2D::Format::Alpha);
        const int w = kept->getWholeWide(), h = kept->getWholeHigh();
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                     3] = alphaAt(*kept, x, y);
        }
        RefPtr<Texture2D> whole(Texture2D::createWithPixels(w, h, std::move(rgba)));
        ASSERT_TRUE(whole);
        if (t.box.width > 0) {
            EXPECT_LT(kept->getPixels().size() * 4, whole->getPixels().size()) << "one byte a texel, and fewer texels";
        }
        for (const auto& p : placings) {
            SCOPED_TRACE(p.name);
            SoftwareRenderer a(view), b(view);
            for (auto [renderer, texture] : {std::pair{&a, kept.get()}, std::pair{&b, whole.get()}}) {
                renderer->beginFrame({0.2f, 0.3f, 0.4f, 1});
                drawQuad(*renderer, texture, p.transform, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                         {0, 0, 1, 1}, {250, 120, 30, 230});
                renderer->endFrame();
            }
            std::size_t differ = 0;
            for (std::size_t i = 0; i < a.getPixels().size(); ++i) differ += a.getPixels()[i] != b.getPixels()[i];
            EXPECT_EQ(differ, 0u);
        }
    }
}

}  // namespace

// A font file cut in half still opens, its table of contents being at the front, and then draws its glyphs
// as empty ones: every text of the game went blank without a word in the log.
TEST_F(FreeTypeText, AFontCutShortSaysSoOnce) {
    std::ifstream in(ORVELLO_FONT_FILE, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 1000u);
    const std::string cut =
        (std::filesystem::temp_directory_path() / ("orvello-cut-font-" + std::to_string(::getpid()) + ".ttf")).string();
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    FreeTypeFonts fonts;
    for (const char* text : {"Play", "Words against the clock"}) {
        TextRequest request;
        request.text = text;
        request.fontPath = cut;
        request.fontSize = 40;
        RefPtr<Texture2D> texture = fonts.render(request);
    }
    setLogSink({});
    std::filesystem::remove(cut);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(cut), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("cut short"), std::string::npos) << lines[0];
}
