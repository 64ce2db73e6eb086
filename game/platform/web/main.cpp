// The game in a browser page. The page hands its address's query to the program as arguments:
//   ?lang=CODE&start=EPISODE[:LEVEL[:pause|:shop|:win]]&renderer=auto|gl|software&frames=N&screenshot=PATH&clock=T
// become --lang CODE, --start ..., as the desktop program takes them. --frames N steps N frames of 1/60 s and
// stops (with --screenshot, the last one is saved to PATH in the page's files); --clock T fixes the game's
// clock at T seconds since 1970, so that a run of counted frames shows what the headless shot does.
#include "DevStart.h"

#include "core/WClock.h"
#include "platform/desktop/WDesktopApp.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/sdl/WebRunner.h"

#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
    engine::sdl::DesktopOptions options;
    DevStart start;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--lang") {
            options.language = value;
        } else if (arg == "--start" && start.parse(value)) {
        } else if (arg == "--renderer" && engine::sdl::parseRendererKind(value, options.renderer)) {
        } else if (arg == "--frames") {
            options.maxFrames = std::strtoul(value.c_str(), nullptr, 10);
            options.fixedFrameTime = 1.f / 60;
        } else if (arg == "--screenshot") {
            options.screenshotPath = value;
        } else if (arg == "--clock") {
            const std::time_t at = std::strtoll(value.c_str(), nullptr, 10);
            WClock::set([at] { return at; });
        } else {
            engine::log("web: %s %s is not understood; left out", arg.c_str(), value.c_str());
        }
    }
    // Both folders are made by the page before the program starts: the packed assets, and the stored one.
    engine::FileUtils::instance().setAssetRoot("/assets");
    engine::FileUtils::instance().setWritablePath(engine::sdl::kWebDataDir);
    // The page lives on after main returns, and so does the app.
    static WDesktopApp app;
    options.onLaunched = [start] { start.install(); };
    engine::sdl::runWeb(app, options);
    return 0;
}
