/*
 * Gives a test its own asset and data folders, a headless engine and a game whose services record
 * their calls. The constructor makes the folders and the engine and writes a small localization; a
 * test then links built assets, writes its own files and finally calls makeGame() or load(). Links
 * come before writes: a link is not made where a folder already stands, while writeAsset() can
 * open up a linked folder. The destructor drops the game, the engine and the folders, in that
 * order.
 */
#include "GameFixture.h"

#include "board/WGameLetter.h"
#include "board/WGamePlane.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SoftwareRenderer.h"
#include "engine/View.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Tells the fixtures of one process apart, as the pid tells processes apart: the first gets 1, the
// second 2.
int gFixtureCount = 0;

}  // namespace

GameFixture::GameFixture() {
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++gFixtureCount);
    mRoot = fs::temp_directory_path() / ("orvello-assets-" + tag);
    mData = fs::temp_directory_path() / ("orvello-data-" + tag);
    // A test process that died with this pid left its folders: its files and links are not this test's.
    std::error_code error;
    // remove_all deletes a link itself, not what it points to, so built assets outlive this. The
    // error code keeps a failed removal from throwing.
    fs::remove_all(mRoot, error);
    fs::remove_all(mData, error);
    fs::create_directories(mRoot / "720x1280");
    mOptions.assetRoot = mRoot.string();
    mOptions.writablePath = mData.string();
    mDriver = std::make_unique<engine::HeadlessDriver>(mOptions);
    engine::FileUtils::instance().setSearchPaths({"720x1280"});
    writeLocalization("en", {{"ALPHABET", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}});
}

GameFixture::~GameFixture() {
    // The game goes while the engine it ran on still exists; the folders go once both are gone.
    WGame::setGame(nullptr);
    mDriver.reset();
    std::error_code error;
    fs::remove_all(mRoot, error);
    fs::remove_all(mData, error);
}

void GameFixture::writeAsset(const std::string& path, const std::string& text) {
    // A folder linked to the built assets becomes a folder of links to its entries before anything is
    // written below it: written through the link, a broken layout broke the build's own for every later
    // test.
    fs::path at = mRoot / "720x1280";
    // Works from the top down, since opening one link puts new links on the level below. With
    // "data" linked, writing data/episodes/e_nature/data.txt turns data, then episodes, then
    // e_nature into real folders of links, and their other entries still lead to the built files.
    for (const fs::path& part : fs::path(path).parent_path()) {
        at /= part;
        if (!fs::is_symlink(at)) continue;
        fs::path linked = fs::read_symlink(at);
        // A relative target counts from the folder that holds the link, not from the process's
        // working folder.
        if (linked.is_relative()) linked = at.parent_path() / linked;
        fs::remove(at);
        fs::create_directory(at);
        for (const fs::directory_entry& entry : fs::directory_iterator(linked))
            fs::create_symlink(entry.path(), at / entry.path().filename());
    }
    const fs::path full = mRoot / "720x1280" / path;
    fs::create_directories(full.parent_path());
    fs::remove(full);  // a linked file is replaced, not written through
    std::ofstream(full, std::ios::binary) << text;
}

// Texts go in unescaped, so a key or value must hold no quotation mark, backslash or line break.
void GameFixture::writeLocalization(const std::string& lang, const std::map<std::string, std::string>& texts) {
    std::string json = "{";
    for (const auto& [key, value] : texts) json += "\"" + key + "\":\"" + value + "\",";
    // Drops the comma after the last pair. An empty map leaves just the brace, which must stay to
    // give {}.
    if (json.size() > 1) json.pop_back();
    writeAsset("localization/" + lang + ".txt", json + "}");
}

void GameFixture::useBuiltAssets(bool withContent) {
    const fs::path built = fs::path(ORVELLO_BUILT_ASSETS) / "720x1280";
    std::vector<std::string> folders = {"interface", "graphics", "fonts", "anims", "sounds"};
    if (withContent) {
        folders.push_back("data");
        std::error_code error;
        // The constructor has already written this folder, and no link can be made while it
        // stands. Texts a test wrote before this call are lost with it.
        fs::remove_all(mRoot / "720x1280" / "localization", error);
        folders.push_back("localization");
    }
    for (const std::string& folder : folders) {
        std::error_code error;
        fs::create_directory_symlink(built / folder, mRoot / "720x1280" / folder, error);
    }
}

void GameFixture::useBuiltWordSets() {
    std::error_code error;
    fs::create_directory_symlink(fs::path(ORVELLO_BUILT_ASSETS) / "720x1280" / "dictionary",
                                 mRoot / "720x1280" / "dictionary", error);
}

std::vector<std::string> GameFixture::shippedLayouts() {
    const fs::path assets = fs::path(ORVELLO_BUILT_ASSETS) / "720x1280";
    std::vector<std::string> layouts;
    for (const auto& entry : fs::recursive_directory_iterator(assets / "interface")) {
        if (entry.path().extension() == ".csb") layouts.push_back(fs::relative(entry.path(), assets).string());
    }
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

void GameFixture::makeGame() {
    WGame::setGame(std::make_unique<WGame>());
    mGame = WGame::getGame();
    auto social = std::make_unique<RecordingSocialService>();
    auto ads = std::make_unique<RecordingAdsManager>();
    auto stats = std::make_unique<RecordingStatistics>();
    // Borrowed pointers, taken before the moves below empty the unique_ptrs. init() runs last,
    // with the recorders in place.
    mSocial = social.get();
    mAds = ads.get();
    mStats = stats.get();
    mGame->setSocialService(std::move(social));
    mGame->setAdsManager(std::move(ads));
    mGame->setStatisticManager(std::move(stats));
    mGame->init();
}

void GameFixture::load() {
    makeGame();
    mGame->loadAllScenes();
}

// Asks isInWord() afresh for each letter, so a word with two Es needs two free E tiles. A missing
// letter ends the method, and the taps already made stand.
void GameFixture::spellOn(WGamePlane* plane, const std::u16string& word) {
    for (char16_t c : word) {
        WGameLetter* found = nullptr;
        for (int i = 0; i < plane->letterCount() && !found; ++i) {
            WGameLetter* tile = plane->getLetter(i);
            if (!tile->isInWord() && tile->getLetter() == c) found = tile;
        }
        ASSERT_NE(found, nullptr) << "no free tile for a letter of the word";
        mDriver->tap(found->getParent()->convertToWorldSpace(found->getPosition()));
    }
}

void GameFixture::expectDimReachesBars(const std::vector<Reshape>& shapes) {
    engine::View* view = engine::Director::getInstance()->getView();
    for (const Reshape& r : shapes) {
        view->setFrameSize(r.frame);
        engine::SoftwareRenderer frame(*view);
        engine::Director::getInstance()->render(frame);
        // The screen's own corner, which only the dim lies over.
        const engine::Vec2 corner = view->designToFrame({4, 4});
        const engine::Color4B dimmed = frame.pixelAt(static_cast<int>(corner.x), static_cast<int>(corner.y));
        const int right = static_cast<int>(r.frame.width) - 1;
        const int bottom = static_cast<int>(r.frame.height) - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) {
            const engine::Color4B bar = frame.pixelAt(x, y);
            EXPECT_EQ(std::vector<int>({bar.r, bar.g, bar.b}), std::vector<int>({dimmed.r, dimmed.g, dimmed.b}))
                << r.shape << " at " << x << "," << y;
        }
    }
    // Reached even after a mismatch, because the check above is an EXPECT, which does not return.
    view->setFrameSize({720, 1280});
}

std::vector<GameFixture::Reshape> GameFixture::reshapes() {
    return {{"16:9", {1920, 1080}}, {"21:9", {2520, 1080}}, {"1:3", {360, 1080}}};
}
