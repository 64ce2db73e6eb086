// The desktop app: the game in a window. Its options are in usage.txt, which --help prints.
// --screenshot steps frames of 1/60 s, as the headless shot does, and saves the last one (frame 60 unless
// --frames says otherwise) as the window's renderer drew it.
#include "AssetRoot.h"
#include "DemoApp.h"
#include "DevStart.h"
#include "Languages.h"
#include "Usage.h"

#include "core/WApplication.h"
#include "platform/desktop/WDesktopApp.h"
#include "screens/WSplashScene.h"

#include "engine/FileUtils.h"
#include "engine/sdl/DesktopRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    engine::sdl::DesktopOptions options;
    std::string assets = findAssetRoot();
    std::string dataDir = defaultDataDir();
    bool demo = false;
    DevStart start;
    if (const char* asked = std::getenv("ORVELLO_RENDERER");
        asked && *asked && !engine::sdl::parseRendererKind(asked, options.renderer)) {
        std::fprintf(stderr, "orvello: ORVELLO_RENDERER is auto, gl or software, not '%s'\n", asked);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // The options that parse their value in the condition only step over it in the branch.
        // NOLINTNEXTLINE(bugprone-branch-clone)
        if (arg == "--window" && hasValue && engine::sdl::parseWindowSize(argv[i + 1], options.width, options.height)) {
            ++i;
        } else if (arg == "--assets" && hasValue) {
            assets = argv[++i];
        } else if (arg == "--data-dir" && hasValue) {
            dataDir = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options.maxFrames = std::strtoul(argv[++i], nullptr, 10);
        } else if (arg == "--screenshot" && hasValue) {
            options.screenshotPath = argv[++i];
        } else if (arg == "--lang" && hasValue) {
            options.language = argv[++i];
        } else if (arg == "--start" && hasValue && start.parse(argv[i + 1])) {
            ++i;
        } else if (arg == "--renderer" && hasValue && engine::sdl::parseRendererKind(argv[i + 1], options.renderer)) {
            ++i;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!options.language.empty() && !isGameLanguage(options.language)) {
        std::fprintf(stderr, "orvello: unknown language \"%s\"; the game's languages are %s\n",
                     options.language.c_str(), gameLanguages().c_str());
        return 2;
    }
    if (!options.screenshotPath.empty()) {
        options.fixedFrameTime = 1.f / 60;
        if (options.maxFrames == 0) options.maxFrames = 60;
    }
    options.noDisplayMessage =
        "orvello: no display found (DISPLAY names no X server): ./orvello window-shot OUT.png draws the "
        "window under Xvfb; ./orvello shot OUT.png and ./orvello autoplay need none";
    if (assets.empty()) {
        std::fprintf(stderr, "orvello: no asset root found next to the program; give one with --assets DIR\n");
        return 1;
    }
    engine::FileUtils::instance().setAssetRoot(assets);
    engine::FileUtils::instance().setWritablePath(dataDir);
    if (demo) {
        DemoApp app;
        return engine::sdl::runDesktop(app, options);
    }
    WDesktopApp app;
    // The splash's half second runs from launch; a screenshot run counts frames alone, to show the moment
    // the headless shot does.
    const bool countLaunch = options.screenshotPath.empty();
    options.onLaunched = [&start, launched, countLaunch] {
        if (countLaunch)
            WSplashScene::countLaunchTime(
                std::chrono::duration<float>(std::chrono::steady_clock::now() - launched).count());
        start.install();
    };
    return engine::sdl::runDesktop(app, options);
}
