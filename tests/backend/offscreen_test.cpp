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
