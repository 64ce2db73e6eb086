/*
 * Checks PNG encoding and decoding on pixels in memory, then how the texture cache loads, shares
 * and lets go of pictures read from files or handed in as web replies. The file tests write into a
 * TempDir and point the asset root at it with an AssetRootScope, which is declared after the
 * directory and so puts the old root back before the files are deleted. Who still holds a texture
 * decides what the cache may drop, so the tests of dropping step the driver to empty the
 * autorelease pool first.
 */
#include "test_support.h"

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <chrono>
#include <thread>

using namespace engine;
using enginetest::AssetRootScope;
using enginetest::EngineTest;
using enginetest::TempDir;

namespace {

using TextureTest = EngineTest;

// 3 x 2 pixels with distinct colours and every kind of alpha, top row first.
std::vector<std::uint8_t> samplePixels() {
    // The colours under alpha 128 and 0 are at full strength, so an encoder that multiplied them
    // by alpha, or dropped hidden ones, would not give these 24 bytes back.
    return {255, 0,  0,  255, /**/ 0,   255, 0,   128, /**/ 0, 0, 255, 0,
            10,  20, 30, 40,  /**/ 250, 251, 252, 253, /**/ 1, 2, 3,   255};
}

TEST_F(TextureTest, PngRoundTripKeepsStraightAlphaPixels) {
    const std::vector<std::uint8_t> pixels = samplePixels();
    const std::vector<std::uint8_t> png = encodePng(3, 2, pixels);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 4),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));

    int w = 0, h = 0;
    std::vector<std::uint8_t> decoded;
    ASSERT_TRUE(decodePng(png.data(), png.size(), w, h, decoded));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(decoded, pixels);

    Texture2D* texture = Texture2D::createWithPngData(png.data(), png.size());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
    EXPECT_EQ(texture->getPixels(), pixels);
}

TEST_F(TextureTest, DecodingWhatIsNotAPngFails) {
    const std::vector<std::uint8_t> png = encodePng(3, 2, samplePixels());
    std::vector<std::uint8_t> corrupt = png;
    // The last 12 bytes, the length of a PNG's closing chunk, are left as they were, so the damage
    // lies in the middle and not at either end.
    for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;  // pixel data, past the header
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"corrupt data", corrupt},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        int w = -1, h = -1;
        std::vector<std::uint8_t> out{1, 2, 3};
        EXPECT_FALSE(decodePng(bytes.data(), bytes.size(), w, h, out));
        EXPECT_EQ(Texture2D::createWithPngData(bytes.data(), bytes.size()), nullptr);
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> out;
    // The length claims there are bytes, so the null pointer itself has to be refused before
    // anything is read.
    EXPECT_FALSE(decodePng(nullptr, 100, w, h, out));
}

TEST_F(TextureTest, EncodingRefusesBadSizes) {
    EXPECT_TRUE(encodePng(0, 2, samplePixels()).empty());
    EXPECT_TRUE(encodePng(3, -1, samplePixels()).empty());
    EXPECT_TRUE(encodePng(4, 2, samplePixels()).empty());  // too few pixels for 4 x 2
    EXPECT_EQ(Texture2D::createWithPixels(4, 2, samplePixels()), nullptr);
    // No pixels is the right amount for 0 x 0, yet an empty texture is refused all the same.
    EXPECT_EQ(Texture2D::createWithPixels(0, 0, {}), nullptr);
}

TEST_F(TextureTest, CacheLoadsEachPictureOnceAndSpritesTakeItsSize) {
    TempDir dir;
    dir.writePng("pic.png", 8, 4);
    dir.write("bad.png", "not a picture");
    AssetRootScope scope(dir.str());
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* first = cache->addImage("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage("pic.png"), first);
    std::vector<std::string> lines;
    // The sink refers to a local, so it has to be taken off before the test returns; the checks in
    // between are EXPECTs, which do not leave early.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(cache->addImage("bad.png"), nullptr);
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    setLogSink({});
    // A broken picture is named; a missing one is for its caller to report.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"bad.png\" is not a PNG"), std::string::npos) << lines[0];

    Sprite* sprite = Sprite::create("pic.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), first);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    driver.step();  // the cache keeps the picture after the frame
    // The cache files a picture under its full path, not under the name it was asked for by.
    EXPECT_EQ(cache->getTextureForKey(FileUtils::instance().fullPathForFilename("pic.png")), first);
}

TEST_F(TextureTest, AsyncLoadCallsBackOnTheMainThreadOnALaterFrame) {
    TempDir dir;
    dir.writePng("a.png", 2, 2);
    dir.writePng("b.png", 3, 1);
    AssetRootScope scope(dir.str());
    TextureCache* cache = Director::getInstance()->getTextureCache();
    std::vector<std::pair<std::string, Texture2D*>> results;
    const auto mainThread = std::this_thread::get_id();
    for (const char* path : {"a.png", "missing.png", "b.png"}) {
        // path is captured by value because the loop has moved on by the time the callback runs.
        cache->addImageAsync(path, [&results, path, mainThread](Texture2D* t) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            results.emplace_back(path, t);
        });
    }
    EXPECT_TRUE(results.empty());
    // Stepping is what delivers finished loads. The limit of 500 rounds makes a lost callback fail
    // below instead of hanging the test.
    for (int i = 0; i < 500 && results.size() < 3; ++i) {
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(results.size(), 3u);
    for (const auto& [path, texture] : results) {
        SCOPED_TRACE(path);
        if (path == "missing.png") {
            EXPECT_EQ(texture, nullptr);
        } else {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(cache->addImage(path), texture);  // now cached
        }
    }
}

// Web pictures stay within their budget: the least recently used goes first, but never one still held.
TEST_F(TextureTest, WebPicturesAreBoundedAndOnesInUseStay) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    cache->setWebBudget(3 * 16);  // three pictures of 2 x 2
    auto add = [&](const std::string& url) {
        cache->addWebTexture(url, Texture2D::createWithPixels(2, 2, std::vector<std::uint8_t>(16, 7)));
        driver.step();  // the autorelease pool lets go of it
    };
    // Asking counts as a use: the last one asked for is the most recent.
    auto kept = [&] {
        std::string out;
        // Looking is itself a use, so after each call the survivors rank in this order, the last
        // one found being the most recent.
        for (const char* url : {"a", "b", "c", "d", "e"}) out += cache->getWebTexture(url) ? url : "";
        return out;
    };
    add("a");
    add("b");
    RefPtr<Texture2D> shown(cache->getWebTexture("b"));
    add("c");
    cache->getWebTexture("a");  // from the least recent: b, c, a
    // A fourth picture makes 64 bytes against a budget of 48, so one has to go: b is the oldest
    // but is held by shown, and c comes next.
    add("d");
    EXPECT_EQ(cache->getWebBytes(), 3u * 16);
    EXPECT_EQ(kept(), "abd") << "b is shown, so c, the least recently used of the rest, goes";
    // Were the old a still counted, the total would be 64 and another picture would be pushed out.
    add("a");  // a new reply for a kept address replaces the picture
    EXPECT_EQ(cache->getWebBytes(), 3u * 16);
    shown.reset();
    cache->getWebTexture("d");
    // From the oldest the order is now b, a, d. 48 bytes must shrink to 16, so b and a go at once,
    // with no new picture or frame to set it off.
    cache->setWebBudget(16);
    EXPECT_EQ(kept(), "d") << "once nothing shows b it may go too";
}

// A picture nothing holds any more goes when the scene changes; one a node still shows stays, and one
// asked for again is loaded again.
TEST_F(TextureTest, PicturesNothingHoldsGoWhenTheSceneChanges) {
    TempDir dir;
    dir.writePng("shown.png", 4, 4);
    dir.writePng("left.png", 4, 4);
    AssetRootScope scope(dir.str());
    TextureCache* cache = Director::getInstance()->getTextureCache();
    const std::string shownKey = FileUtils::instance().fullPathForFilename("shown.png");
    const std::string leftKey = FileUtils::instance().fullPathForFilename("left.png");
    Sprite* shown = Sprite::create("shown.png");
    scene->addChild(shown);
    Sprite* left = Sprite::create("left.png");
    scene->addChild(left);
    driver.step();
    // The scene was the sprite's last holder, so from here on the test goes by the key and does
    // not touch left again.
    left->removeFromParent();
    driver.step();
    EXPECT_NE(cache->getTextureForKey(leftKey), nullptr) << "kept while the scene stays";

    Scene* next = Scene::create();
    // Holds the sprite, and through it the texture, while it has no parent between the two scenes.
    RefPtr<Node> keep(shown);
    shown->removeFromParent();
    next->addChild(shown);
    Director::getInstance()->replaceScene(next);
    driver.step();
    EXPECT_EQ(cache->getTextureForKey(leftKey), nullptr);
    EXPECT_EQ(cache->getTextureForKey(shownKey), shown->getTexture());
    Sprite* again = Sprite::create("left.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(cache->getTextureForKey(leftKey), nullptr);
}

}  // namespace
