// The desktop app: the game in a window.
//   orvello-desktop [--window WxH] [--assets DIR]
#include "AssetRoot.h"
#include "DemoApp.h"

#include "engine/FileUtils.h"
#include "engine/sdl/DesktopRunner.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    engine::sdl::DesktopOptions options;
    std::string assets = findAssetRoot();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--window" && hasValue && engine::sdl::parseWindowSize(argv[i + 1], options.width, options.height)) {
            ++i;
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options.maxFrames = std::strtoul(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: orvello-desktop [--window WxH] [--assets DIR] [--frames N]\n");
            return 2;
        }
    }
    if (assets.empty()) {
        std::fprintf(stderr, "orvello: no asset root found next to the program; give one with --assets DIR\n");
        return 1;
    }
    engine::FileUtils::instance().setAssetRoot(assets);
    DemoApp app;
    return engine::sdl::runDesktop(app, options);
}
