// What the offscreen renderer draws for a small layout, checked pixel by pixel.
#include "LayoutXml.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("orvello-offscreen-" + std::to_string(::getpid()));
        // An 8 × 8 white picture, tinted by the sprite that shows it.
        writeFile(root / "720x1280/graphics/white.png", encodePng(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)));
        const char* source = R"(<Node>
          <LayerColor color="255,0,0" size="200,100" pos="0,0"/>
          <Sprite image="graphics/white.png" color="0,0,255" scale="12.5" pos="500,300"/>
          <Node pos="360,900" rotation="90">
            <LayerColor color="0,255,0" size="100,20"/>
          </Node>
          <LayerColor color="0,0,0" opacity="0" size="720,1280"/>
        </Node>)";
        std::string error;
        auto desc = layoutc::parseLayoutXml(source, "sample.xml", {}, error);
        ASSERT_TRUE(desc) << error;
        writeFile(root / "720x1280/interface/sample.csb", layout::encode(*desc));
        FileUtils::instance().setAssetRoot(root.string());
        FileUtils::instance().setSearchPaths({"720x1280"});
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    HeadlessDriver driver;
};

TEST_F(OffscreenTest, LayerSpriteTintAndRotatedChildLandWhereTheyShould) {
    Node* tree = layout::load("interface/sample.csb");
    ASSERT_NE(tree, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(tree);
    Director::getInstance()->setClearColor({1, 1, 1, 1});
    Director::getInstance()->runWithScene(scene);
    driver.step();

    SoftwareRenderer renderer(*Director::getInstance()->getView());
    Director::getInstance()->render(renderer);
    // Frame pixels count from the top-left; design y grows upwards from the bottom.
    struct Probe {
        int x, y;
        Color4B expected;
        const char* what;
    };
    const Probe probes[] = {
        {100, 1230, {255, 0, 0, 255}, "inside the red layer"},
        {250, 1230, {255, 255, 255, 255}, "right of the red layer"},
        {500, 980, {0, 0, 255, 255}, "sprite centre, tinted blue"},
        {452, 980, {0, 0, 255, 255}, "sprite, scaled to 100 wide"},
        {552, 980, {255, 255, 255, 255}, "right of the sprite"},
        {370, 430, {0, 255, 0, 255}, "green bar turned clockwise, below its parent"},
        {410, 370, {255, 255, 255, 255}, "where the bar would be unturned"},
    };
    for (const Probe& p : probes) EXPECT_EQ(renderer.pixelAt(p.x, p.y), p.expected) << p.what;

    const fs::path shot = root / "shot.png";
    ASSERT_TRUE(driver.saveScreenshot(shot.string()));
    const std::vector<std::uint8_t> png = FileUtils::instance().getDataFromFile(shot.string());
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(decodePng(png.data(), png.size(), w, h, pixels));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    EXPECT_EQ(pixels, renderer.getPixels()) << "the saved screenshot is the frame";
}

TEST_F(OffscreenTest, ClippingKeepsDrawingInsideTheBox) {
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create({0, 0, 0, 255}, 720, 1280);
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    driver.step();
    SoftwareRenderer renderer(*Director::getInstance()->getView());
    renderer.beginFrame({1, 1, 1, 1});
    renderer.pushClip({100, 100, 50, 50});
    scene->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    renderer.popClip();
    EXPECT_EQ(renderer.pixelAt(125, 1280 - 125), Color4B(0, 0, 0, 255));
    EXPECT_EQ(renderer.pixelAt(90, 1280 - 125), Color4B(255, 255, 255, 255));
    EXPECT_EQ(renderer.pixelAt(125, 1280 - 160), Color4B(255, 255, 255, 255));
}

}  // namespace

namespace {

// Black at half opacity on white: a pixel drawn once reads 127 or 128, twice 64.
struct Coverage {
    int once = 0, twice = 0;
};

Coverage countCoverage(const SoftwareRenderer& renderer) {
    Coverage c;
    for (std::size_t i = 0; i < renderer.getPixels().size(); i += 4) {
        const std::uint8_t v = renderer.getPixels()[i];
        c.once += v > 100 && v < 160;
        c.twice += v < 100;
    }
    return c;
}

}  // namespace

// Triangles that share an edge draw each pixel along it exactly once, wherever the edge falls between
// pixel centres: half-transparent items placed on half pixels showed dotted lines along their seams.
TEST_F(OffscreenTest, SharedEdgesAreDrawnOnceWhereverTheyFall) {
    const View& view = *Director::getInstance()->getView();
    const Color4B ink{0, 0, 0, 128};
    for (const float offset : {0.f, 0.25f, 0.5f, 0.75f, 0.3333f}) {
        SCOPED_TRACE(offset);
        SoftwareRenderer renderer(view);
        renderer.beginFrame({1, 1, 1, 1});
        // Two 20 × 20 squares side by side, each as two triangles (a diagonal seam and a shared side).
        const float x = 100 + offset, y = 100 + offset;
        for (const float left : {x, x + 20}) {
            const Vertex quad[4] = {{{left, y}, {}, ink},
                                    {{left + 20, y}, {}, ink},
                                    {{left + 20, y + 20}, {}, ink},
                                    {{left, y + 20}, {}, ink}};
            const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
            renderer.drawTriangles(nullptr, quad, 4, indices, 6);
        }
        const Coverage c = countCoverage(renderer);
        EXPECT_EQ(c.twice, 0) << "pixels drawn by two triangles";
        EXPECT_EQ(c.once, 800) << "a 40 x 20 area holds 800 pixel centres wherever it lies";

        // A turned square covers the same pixels as a fan of four triangles around its centre as it does
        // as two triangles: no seam is left out or drawn twice.
        const Vec2 centre{400 + offset, 400 + offset};
        Vertex corners[5] = {{centre, {}, ink}};
        for (int i = 0; i < 4; ++i) {
            const float angle = 0.4f + static_cast<float>(i) * 1.5707964f;
            corners[i + 1] = {{centre.x + 30 * std::cos(angle), centre.y + 30 * std::sin(angle)}, {}, ink};
        }
        SoftwareRenderer fan(view), pair(view);
        fan.beginFrame({1, 1, 1, 1});
        pair.beginFrame({1, 1, 1, 1});
        const std::uint16_t fanIndices[12] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
        const std::uint16_t pairIndices[6] = {1, 2, 3, 1, 3, 4};
        fan.drawTriangles(nullptr, corners, 5, fanIndices, 12);
        pair.drawTriangles(nullptr, corners, 5, pairIndices, 6);
        EXPECT_EQ(countCoverage(fan).twice, 0);
        EXPECT_GT(countCoverage(fan).once, 1700);
        EXPECT_TRUE(fan.getPixels() == pair.getPixels());
    }
}

// A dim with a cut-out leaves the cut-out as it was and draws every other pixel once: on the layer itself, and
// over the whole window when it covers the window, here one reshaped wider and then taller after launch.
TEST_F(OffscreenTest, DimDrawsAroundItsCutOutOncePerPixel) {
    View& view = *Director::getInstance()->getView();
    const Color4B ink{0, 0, 0, 128};
    const struct {
        const char* what;
        bool coversWindow;
        Size frame;
    } cases[] = {
        {"the layer alone", false, {720, 1280}},
        {"the window, 16:9", true, {1920, 1080}},
        {"the window, 1:3", true, {360, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view.setFrameSize(c.frame);
        Scene* scene = Scene::create();
        // Placed and scaled by its parent: the cut-out is in the layer's own coordinates.
        Node* parent = Node::create();
        parent->setPosition(100, 200);
        parent->setScale(2);
        scene->addChild(parent);
        LayerColor* dim = LayerColor::create(ink, 200, 300);
        dim->setCoversWindow(c.coversWindow);
        dim->setCutOut({40.25f, 60.5f, 50, 30});
        parent->addChild(dim);
        Director::getInstance()->setClearColor({1, 1, 1, 1});
        Director::getInstance()->runWithScene(scene);
        driver.step();
        SoftwareRenderer renderer(view);
        Director::getInstance()->render(renderer);

        // The cut-out is 100 x 60 in the world, from (180.5, 321): in the frame, y down from the top.
        const Rect hole{180.5f, 321, 100, 60};
        const Rect layer{100, 200, 400, 600};
        int inHole = 0, bright = 0;
        for (int y = 0; y < renderer.getHeight(); y += 1) {
            for (int x = 0; x < renderer.getWidth(); x += 1) {
                const Vec2 design = view.frameToDesign({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                const std::uint8_t v = renderer.pixelAt(x, y).r;
                const bool drawn = c.coversWindow || layer.containsPoint(design);
                if (hole.containsPoint(design) && design.x > hole.getMinX() + 1 && design.x < hole.getMaxX() - 1 &&
                    design.y > hole.getMinY() + 1 && design.y < hole.getMaxY() - 1) {
                    ++inHole;
                    bright += v == 255;
                } else if (!hole.containsPoint(design) && drawn) {
                    ASSERT_TRUE(v > 100 && v < 160) << "dimmed once at " << x << "," << y << ": " << int(v);
                }
            }
        }
        EXPECT_GT(inHole, 100);
        EXPECT_EQ(bright, inHole) << "the cut-out is left undimmed";
    }
    view.setFrameSize({720, 1280});
}

namespace {

// A 4 × 4 picture with opaque, half-transparent and fully transparent texels in a pattern that shows
// where each texel lands.
Texture2D* patternTexture() {
    std::vector<std::uint8_t> rgba(4 * 4 * 4);
    for (int i = 0; i < 16; ++i) {
        const std::uint8_t alpha = i % 5 == 0 ? 0 : i % 3 == 0 ? 128 : 255;
        const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 13),
                                     static_cast<std::uint8_t>(i % 2 ? 230 : 20)};
        std::copy(rgb, rgb + 3, &rgba[static_cast<std::size_t>(i) * 4]);
        rgba[static_cast<std::size_t>(i) * 4 + 3] = alpha;
    }
    return Texture2D::createWithPixels(4, 4, std::move(rgba));
}

// Text as labels keep it: alpha alone, a 4 × 4 part (ink inside a clear ring) of a clear 9 × 7 picture.
Texture2D* textTexture() {
    std::vector<std::uint8_t> alpha(4 * 4, 0);
    alpha[5] = 255, alpha[6] = 128, alpha[9] = 60, alpha[10] = 200;
    Texture2D* texture = Texture2D::createWithAlpha(4, 4, std::move(alpha));
    EXPECT_TRUE(texture->setPlacement(9, 7, 3, 2));
    return texture;
}

}  // namespace

// An upright picture is filled row by row, a turned one as one shape with its texels read straight where
// they lie inside the picture; the same quad given as separate triangles goes corner by corner. Both cover
// the same pixels and sample the same texels (up to a level of rounding), for pictures on whole and half
// pixels, magnified and shrunk, repeated, tinted, clipped and text kept in part, upright and turned.
TEST_F(OffscreenTest, QuadsDrawAsTheirTriangles) {
    const View& view = *Director::getInstance()->getView();
    Texture2D* pattern = patternTexture();
    Texture2D* text = textTexture();
    struct Case {
        const char* what;
        Texture2D* picture;  // null: the colour alone
        Rect where;
        Rect uv;
        Texture2D::Filter filter;
        Texture2D::Wrap wrap;
        Color4B tint;
        bool clipped;
    };
    using F = Texture2D::Filter;
    using W = Texture2D::Wrap;
    const Color4B white{255, 255, 255, 255};
    const Rect all{0, 0, 1, 1};
    const Case cases[] = {
        {"texel per pixel", pattern, {100, 100, 4, 4}, all, F::Linear, W::Clamp, white, false},
        {"on half pixels, magnified", pattern, {100.5f, 99.5f, 37, 23}, all, F::Linear, W::Clamp, white, false},
        {"a third of a pixel off, shrunk",
         pattern,
         {100.33f, 100.67f, 3, 2.5f},
         all,
         F::Linear,
         W::Clamp,
         white,
         false},
        {"nearest, magnified", pattern, {100.25f, 100.75f, 41, 29}, all, F::Nearest, W::Clamp, white, false},
        {"repeated beyond the picture",
         pattern,
         {100.5f, 100.5f, 60, 50},
         {-0.6f, 0.2f, 3.1f, 2.4f},
         F::Linear,
         W::Repeat,
         white,
         false},
        {"part of the picture, tinted",
         pattern,
         {100, 100.5f, 30, 30},
         {0.25f, 0.5f, 0.5f, 0.5f},
         F::Linear,
         W::Clamp,
         {200, 90, 30, 160},
         false},
        {"clipped", pattern, {100.5f, 100.5f, 40, 40}, all, F::Linear, W::Clamp, white, true},
        {"a colour alone, see-through",
         nullptr,
         {100.5f, 100.25f, 17.5f, 9},
         {},
         F::Linear,
         W::Clamp,
         {10, 200, 90, 100},
         false},
        {"text kept in part, tinted",
         text,
         {100.5f, 100.5f, 45, 35},
         all,
         F::Linear,
         W::Clamp,
         {250, 40, 20, 255},
         false},
    };
    for (const float degrees : {0.f, 4.f, -33.f, 150.f})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(degrees);
            if (c.picture) c.picture->setTexParameters({c.filter, c.filter, c.wrap, c.wrap});
            const Rect& r = c.where;
            // Turned about the rectangle's centre.
            const Vec2 centre{r.getMidX(), r.getMidY()};
            const float cs = std::cos(degrees * 3.14159265f / 180), sn = std::sin(degrees * 3.14159265f / 180);
            auto at = [&](float x, float y) {
                const Vec2 d{x - centre.x, y - centre.y};
                return Vec2{centre.x + d.x * cs - d.y * sn, centre.y + d.x * sn + d.y * cs};
            };
            const Vertex corners[4] = {{at(r.getMinX(), r.getMinY()), {c.uv.getMinX(), c.uv.getMaxY()}, c.tint},
                                       {at(r.getMaxX(), r.getMinY()), {c.uv.getMaxX(), c.uv.getMaxY()}, c.tint},
                                       {at(r.getMaxX(), r.getMaxY()), {c.uv.getMaxX(), c.uv.getMinY()}, c.tint},
                                       {at(r.getMinX(), r.getMaxY()), {c.uv.getMinX(), c.uv.getMinY()}, c.tint}};
            const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            // The same two triangles with a vertex of their own each.
            const Vertex separate[6] = {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
            const std::uint16_t apart[6] = {0, 1, 2, 3, 4, 5};
            SoftwareRenderer filled(view), cornered(view);
            for (SoftwareRenderer* renderer : {&filled, &cornered}) {
                renderer->beginFrame({0.1f, 0.3f, 0.9f, 1});
                if (c.clipped) renderer->pushClip({110.5f, 95, 13, 30});
            }
            filled.drawTriangles(c.picture, corners, 4, quad, 6);
            cornered.drawTriangles(c.picture, separate, 6, apart, 6);
            int worst = 0, drawnPixels = 0;
            for (std::size_t i = 0; i < filled.getPixels().size(); ++i) {
                worst = std::max(worst, std::abs(filled.getPixels()[i] - cornered.getPixels()[i]));
                drawnPixels += i % 4 == 2 && cornered.getPixels()[i] != 230;
            }
            EXPECT_LE(worst, 1);
            EXPECT_GT(drawnPixels, 0);
        }
}

// A whole picture is read straight wherever a turned quad's texels lie inside it, with shortcuts for flat
// colours, opaque and clear texels; the same picture kept as a part of a clear whole goes texel by texel
// through the general sampler. Both give the very same pixels: flat blocks, mixed and see-through texels,
// shrunk as the play menu's owl is, about a texel per pixel and magnified, plain and tinted, turned.
TEST_F(OffscreenTest, PicturesReadStraightDrawAsTheGeneralSampler) {
    const View& view = *Director::getInstance()->getView();
    const int w = 120, h = 100;  // the part; the whole has a clear texel around it
    auto texel = [](int x, int y) {
        const int block = (x / 8) + (y / 8) * 15;
        std::array<std::uint8_t, 4> c = {static_cast<std::uint8_t>(block * 37),
                                         static_cast<std::uint8_t>(200 - block * 11),
                                         static_cast<std::uint8_t>(block % 3 * 90), 255};
        if (block % 7 == 3) c[3] = 140;                                 // a see-through block
        if (block % 5 == 4) c = {255, 255, 255, 0};                     // a clear block
        if (y >= 88) c[0] = static_cast<std::uint8_t>(x * 11 + y * 7);  // no two texels alike
        return c;
    };
    std::vector<std::uint8_t> part(static_cast<std::size_t>(w) * h * 4);
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(w + 2) * (h + 2) * 4, 0);
    for (std::size_t i = 0; i < whole.size(); i += 4) whole[i] = whole[i + 1] = whole[i + 2] = 255;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = texel(x, y);
            std::copy(c.begin(), c.end(), &part[(static_cast<std::size_t>(y) * w + x) * 4]);
            std::copy(c.begin(), c.end(), &whole[(static_cast<std::size_t>(y + 1) * (w + 2) + x + 1) * 4]);
        }
    RefPtr<Texture2D> straight = Texture2D::createWithPixels(w + 2, h + 2, whole);
    RefPtr<Texture2D> kept = Texture2D::createWithPixels(w, h, part);
    ASSERT_TRUE(kept->setPlacement(w + 2, h + 2, 1, 1));
    const struct {
        float scale;  // pixels per texel
        Color4B tint;
    } cases[] = {{0.3f, {255, 255, 255, 255}},
                 {1.1f, {255, 255, 255, 255}},
                 {3.7f, {255, 255, 255, 255}},
                 {0.8f, {200, 90, 30, 160}}};
    for (const float degrees : {3.f, -33.f, 150.f})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.scale);
            SCOPED_TRACE(degrees);
            const float cs = std::cos(degrees * 3.14159265f / 180), sn = std::sin(degrees * 3.14159265f / 180);
            const Vec2 centre{360.3f, 640.6f};
            auto at = [&](float x, float y) { return Vec2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs}; };
            const float hw = (w + 2) * c.scale / 2, hh = (h + 2) * c.scale / 2;
            const Vertex corners[4] = {{at(-hw, -hh), {0, 1}, c.tint},
                                       {at(hw, -hh), {1, 1}, c.tint},
                                       {at(hw, hh), {1, 0}, c.tint},
                                       {at(-hw, hh), {0, 0}, c.tint}};
            const std::uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
            SoftwareRenderer read(view), sampled(view);
            for (SoftwareRenderer* renderer : {&read, &sampled}) renderer->beginFrame({0.1f, 0.3f, 0.9f, 1});
            read.drawTriangles(straight.get(), corners, 4, quad, 6);
            sampled.drawTriangles(kept.get(), corners, 4, quad, 6);
            std::size_t differing = 0, drawn = 0;
            for (std::size_t i = 0; i < read.getPixels().size(); i += 4) {
                differing += !std::equal(&read.getPixels()[i], &read.getPixels()[i] + 4, &sampled.getPixels()[i]);
                drawn += sampled.getPixels()[i + 2] != 230;
            }
            EXPECT_EQ(differing, 0u);
            EXPECT_GT(drawn, 100u);
        }
}
