// orvello-autoplay: runs the game headlessly from launch and plays it like a person, by taps only.
//   orvello-autoplay [--levels N] [--lang CODE] [--seed S] [--data-dir DIR] [--shots DIR] [--mistakes RATE]
//                    [--start EPISODE[:LEVEL[:pause]]] [--endless]
// Prints a line per level and a closing summary; exits non-zero when it gets stuck. --endless goes on
// playing won levels in turn once none is left to win, and prints the resident memory every 1,000 words
// (a soak: combine with --levels N, which defaults to no end then).
#include "AssetRoot.h"
#include "Bot.h"
#include "DevStart.h"

#include "core/WApplication.h"
#include "platform/desktop/WDesktopApp.h"

#include "engine/Director.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <unistd.h>

namespace {

// VmRSS of this process, in MB (0 when it cannot be read).
long residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::HeadlessDriver::Options options;
    options.assetRoot = findAssetRoot();
    Bot::Options bot;
    int levels = 3;
    DevStart start;
    bool levelsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--endless") {
            bot.endless = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "orvello-autoplay: %s needs a value\n", arg.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--levels")
            levels = std::atoi(value.c_str()), levelsGiven = true;
        else if (arg == "--lang")
            options.language = value;
        else if (arg == "--seed")
            bot.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (arg == "--data-dir")
            options.writablePath = value;
        else if (arg == "--shots")
            bot.shotsDir = value;
        else if (arg == "--mistakes")
            bot.mistakeRate = std::atof(value.c_str());
        else if (arg == "--assets")
            options.assetRoot = value;
        else if (arg == "--start" && start.parse(value)) {
        } else {
            std::fprintf(stderr,
                         "usage: orvello-autoplay [--levels N] [--lang CODE] [--seed S] [--data-dir DIR] [--shots DIR]"
                         " [--mistakes RATE] [--start EPISODE[:LEVEL[:pause]]] [--endless]\n");
            return 2;
        }
    }
    if (options.assetRoot.empty()) {
        std::fprintf(stderr, "orvello-autoplay: no asset root found next to the program; give one with --assets DIR\n");
        return 1;
    }
    std::string freshData;
    if (options.writablePath.empty()) {
        freshData =
            (std::filesystem::temp_directory_path() / ("orvello-autoplay-" + std::to_string(::getpid()))).string();
        options.writablePath = freshData;
    }
    engine::HeadlessDriver driver(options);
    WDesktopApp app;
    if (!driver.launch(app)) return 1;
    driver.step(2);                        // the splash loads everything and seeds the game's generator with the clock
    srand48(static_cast<long>(bot.seed));  // a seed gives the same game every run
    start.install();
    Bot player(driver, bot);
    int stars = 0;
    player.onLevel = [&stars](const Bot::LevelResult& r) {
        stars += r.stars;
        std::printf("level %s:%d stars %d time left %.1f wrong %d\n", r.episode.c_str(), r.level, r.stars, r.timeLeft,
                    r.wrongWords);
    };
    if (bot.endless) {
        if (!levelsGiven) levels = std::numeric_limits<int>::max();
        player.onWord = [](int words) {
            if (words % 1000 != 0) return;
            std::printf("autoplay: %d words, resident %ld MB\n", words, residentMegabytes());
            std::fflush(stdout);
        };
    }
    const bool finished = player.play(levels);
    std::printf("autoplay: %zu levels, %d stars, %d words, %lu frames\n", player.results().size(), stars,
                player.wordsPlayed(), engine::Director::getInstance()->getTotalFrames());
    if (!finished) std::fprintf(stderr, "autoplay: stuck: %s\n", player.stuckReason().c_str());
    if (!freshData.empty()) std::filesystem::remove_all(freshData);
    return finished ? 0 : 1;
}
