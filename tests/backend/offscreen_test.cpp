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

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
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
            const Vertex quad[4] = {{{left, y}, {}, ink}, {{left + 20, y}, {}, ink},
                                    {{left + 20, y + 20}, {}, ink}, {{left, y + 20}, {}, ink}};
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
