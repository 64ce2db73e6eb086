// orvello-shot: headless pictures of the game, for review without a display.
//   orvello-shot layout PATH.csb OUT.png [--window WxH]   draws one compiled layout (a file, or a path in
//                                                         the asset root)
//   orvello-shot shot OUT.png [--frames N] [--lang CODE] [--data-dir DIR] [--window WxH] [--start
//   EPISODE[:LEVEL[:pause|:shop|:win]]|shop[:video]|episodes[:stars]|options]
//                                                         runs the game for N frames, saves the last
// --lang is the device language, which a new profile (the default: a fresh data folder) plays in. --clock T
// fixes the game's clock at T seconds since 1970, so that the words and letters drawn are those of another
// run with the same clock (the browser build's --clock).
#include "AssetRoot.h"
#include "DevStart.h"
#include "core/WApplication.h"
#include "core/WClock.h"
#include "platform/desktop/WDesktopApp.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace engine;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: orvello-shot layout PATH.csb OUT.png [--window WxH]\n"
                 "       orvello-shot shot OUT.png [--frames N] [--lang CODE] [--data-dir DIR] [--window WxH] [--start "
                 "EPISODE[:LEVEL[:pause|:shop|:win]]|shop[:video]|episodes[:stars]|options] [--clock T]\n");
    return 2;
}

bool parseSize(const std::string& text, Size& size) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const float w = std::strtof(text.substr(0, x).c_str(), nullptr);
    const float h = std::strtof(text.substr(x + 1).c_str(), nullptr);
    if (w <= 0 || h <= 0) return false;
    size = {w, h};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string mode = argv[1];
    const int positional = mode == "layout" ? 2 : 1;
    if ((mode != "layout" && mode != "shot") || argc < 2 + positional) return usage();

    HeadlessDriver::Options options;
    options.frameSize = {720, 1280};
    options.assetRoot = findAssetRoot();
    int frames = 60;
    DevStart start;
    for (int i = 2 + positional; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--frames")
            frames = std::atoi(value.c_str());
        else if (arg == "--lang")
            options.language = value;
        else if (arg == "--data-dir")
            options.writablePath = value;
        else if (arg == "--assets")
            options.assetRoot = value;
        // NOLINTNEXTLINE(bugprone-branch-clone): the options that parse their value in the condition
        else if (arg == "--window" && parseSize(value, options.frameSize)) {
        } else if (arg == "--start" && start.parse(value)) {
        } else if (arg == "--clock") {
            const std::time_t at = std::strtoll(value.c_str(), nullptr, 10);
            WClock::set([at] { return at; });
        } else
            return usage();
    }
    std::string freshData;
    if (options.writablePath.empty()) {
        freshData = (std::filesystem::temp_directory_path() / ("orvello-shot-" + std::to_string(::getpid()))).string();
        options.writablePath = freshData;
    }
    if (options.assetRoot.empty()) {
        std::fprintf(stderr, "orvello-shot: no asset root found next to the program; give one with --assets DIR\n");
        return 1;
    }

    HeadlessDriver driver(options);
    if (mode == "layout") {
        FileUtils::instance().setSearchPaths({"720x1280"});
        Director::getInstance()->setClearColor({1, 1, 1, 1});
        // A file named from here (as a shell user means it) or else a path inside the asset root.
        std::string path = argv[2];
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            path = std::filesystem::absolute(path, error).string();
        else if (FileUtils::instance().fullPathForFilename(path).empty()) {
            std::fprintf(stderr, "orvello-shot: no layout at %s, neither from here nor in the asset root\n", argv[2]);
            return 1;
        }
        Node* root = layout::load(path);
        if (root == nullptr) return 1;
        Scene* scene = Scene::create();
        scene->addChild(root);
        Director::getInstance()->runWithScene(scene);
        driver.step();
        if (!driver.saveScreenshot(argv[3])) {
            std::fprintf(stderr, "orvello-shot: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    WDesktopApp app;
    if (!driver.launch(app)) return 1;
    start.install();
    driver.step(frames > 0 ? frames : 1);
    const bool saved = driver.saveScreenshot(argv[2]);
    if (!saved) std::fprintf(stderr, "orvello-shot: cannot write %s\n", argv[2]);
    if (!freshData.empty()) std::filesystem::remove_all(freshData);
    return saved ? 0 : 1;
}
