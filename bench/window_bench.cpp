// One frame of the first level, as the player sees it at 720 × 1280, drawn whole by each window renderer
// (SDL with GL, and the software one; in an offscreen window unless a display is there) and, for
// comparison, by the headless one. The GL frame ends with reading one pixel back, which waits until GL
// has drawn it all; both window frames end with handing the frame to the window.
#include "core/WApplication.h"
#include "core/WGame.h"
#include "platform/desktop/WDesktopApp.h"
#include "progress/WSave.h"
#include "progress/WUser.h"

#include "engine/Director.h"
#include "engine/HeadlessDriver.h"
#include "engine/SoftwareRenderer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SoftwareWindowRenderer.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The game launched headlessly at 720 × 1280 with a fresh profile, showing level 1 of "e_nature" with
// its board laid out (the tutorial already seen).
class LevelOnScreen {
public:
    LevelOnScreen() : mData(fs::temp_directory_path() / ("orvello-window-bench-" + std::to_string(::getpid()))) {
        HeadlessDriver::Options options;
        options.assetRoot = ORVELLO_BUILT_ASSETS;
        options.writablePath = mData.string();
        mDriver = std::make_unique<HeadlessDriver>(options);
        mDriver->launch(mApp);
        mDriver->advance(1.5f);
        WGame* game = WGame::getGame();
        game->getUser()->setBoolData(WSave::TutorialComplete, true);
        ready = game->openLevel("e_nature", 0);
        mDriver->advance(1.5f);
    }
    ~LevelOnScreen() {
        mDriver.reset();
        fs::remove_all(mData);
    }
    bool ready = false;

private:
    fs::path mData;
    WDesktopApp mApp;
    std::unique_ptr<HeadlessDriver> mDriver;
};

// Draws the level whole in a window, through GL or the software window renderer, as often as asked.
void levelFrameInWindow(benchmark::State& state, bool gl) {
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    LevelOnScreen level;
    if (!level.ready || SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no level or no video system");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("Orvello", 0, 0, 720, 1280, SDL_WINDOW_HIDDEN);
    SDL_Renderer* sdl = window && gl ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (window == nullptr || (gl && sdl == nullptr)) {
        state.SkipWithError(SDL_GetError());
    } else {
        std::string label = std::string(SDL_GetCurrentVideoDriver()) + " window";
        SDL_RendererInfo info{};
        if (sdl && SDL_GetRendererInfo(sdl, &info) == 0) label += std::string(", ") + info.name;
        state.SetLabel(label);
        std::unique_ptr<sdl::WindowRenderer> renderer;
        if (gl)
            renderer = std::make_unique<sdl::SdlRenderer>(sdl, *Director::getInstance()->getView());
        else
            renderer = std::make_unique<sdl::SoftwareWindowRenderer>(window, *Director::getInstance()->getView());
        Director::getInstance()->render(*renderer);  // the pictures go up once
        for (auto _ : state) {
            renderer->invalidate();  // drawn whole, not only where it changed
            Director::getInstance()->render(*renderer);
            benchmark::DoNotOptimize(renderer->readPixel(0, 0));
            renderer->present();
        }
    }
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

void BM_LevelFrameInTheWindow(benchmark::State& state) { levelFrameInWindow(state, true); }
BENCHMARK(BM_LevelFrameInTheWindow)->Unit(benchmark::kMillisecond);

void BM_LevelFrameInTheSoftwareWindow(benchmark::State& state) { levelFrameInWindow(state, false); }
BENCHMARK(BM_LevelFrameInTheSoftwareWindow)->Unit(benchmark::kMillisecond);

void BM_LevelFrameHeadless(benchmark::State& state) {
    LevelOnScreen level;
    if (!level.ready) {
        state.SkipWithError("no level");
        return;
    }
    SoftwareRenderer renderer(*Director::getInstance()->getView());
    for (auto _ : state) Director::getInstance()->render(renderer);
}
BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
