// The game as it runs: the loading frame and its steps with the real content of all nine languages, and
// the heap traffic of a running level (allocations per steady frame and per word, counted by the
// program's replacement operator new on the thread that runs the game).

#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "core/WApplication.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "menus/WEpisodeLevel.h"
#include "menus/WEpisodeSelection.h"
#include "menus/WPlayScene.h"
#include "menus/WShopScene.h"
#include "play/WGameScene.h"
#include "play/WTimeAttack.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"

#include "CountingAllocator.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/Renderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A launched game on the built assets with a data folder of its own.
struct Launched {
    Launched() {
        data = fs::temp_directory_path() / ("orvello-play-bench-" + std::to_string(::getpid()));
        fs::remove_all(data);
        engine::HeadlessDriver::Options options;
        options.assetRoot = ORVELLO_BUILT_ASSETS;
        options.writablePath = data.string();
        driver = std::make_unique<engine::HeadlessDriver>(options);
        driver->launch(app);
    }
    ~Launched() {
        WGame::setGame(nullptr);
        driver.reset();
        std::error_code error;
        fs::remove_all(data, error);
    }
    // The splash comes on in the first frame and loads everything in the next, its first update.
    double loadingFrameMs() {
        driver->step();
        const auto start = Clock::now();
        driver->step();
        return msSince(start);
    }

    fs::path data;
    WApplication app;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

// The loading frame as a whole and the steps of it that cost: the word data and tables of all
// languages, the profile, and building each screen.
void BM_LoadingFrame(benchmark::State& state) {
    double frame = 0, database = 0, profile = 0, screens[6] = {};
    for (auto _ : state) {
        Launched game;
        frame += game.loadingFrameMs();
        auto start = Clock::now();
        WDataBase db;
        db.init();
        database += msSince(start);
        start = Clock::now();
        WGame::getGame()->getUser()->init();
        profile += msSince(start);
        auto time = [&](int i, auto make) {
            const auto from = Clock::now();
            WScene* scene = make();
            screens[i] += msSince(from);
            benchmark::DoNotOptimize(scene);
        };
        time(0, [] { return WScene::createScene<WPlayScene>(); });
        time(1, [] { return WScene::createScene<WGameScene>(); });
        time(2, [] { return WScene::createScene<WEpisodeSelection>(); });
        time(3, [] { return WScene::createScene<WEpisodeLevel>(); });
        time(4, [] { return WScene::createScene<WShopScene>(); });
        time(5, [] { return WScene::createScene<WTimeAttack>(); });
        game.driver->step();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["loading_frame_ms"] = frame / n;
    state.counters["database_ms"] = database / n;
    state.counters["profile_ms"] = profile / n;
    const char* names[] = {"play_ms", "main_game_ms", "episodes_ms", "episode_level_ms", "shop_ms", "time_attack_ms"};
    for (int i = 0; i < 6; ++i) state.counters[names[i]] = screens[i] / n;
}
BENCHMARK(BM_LoadingFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Counts what a frame asks to be drawn.
class CountingRenderer : public engine::Renderer {
public:
    void beginFrame(engine::Color4F) override { calls = 0; }
    void drawTriangles(const engine::Texture2D*, const engine::Vertex*, std::size_t, const std::uint16_t*,
                       std::size_t) override {
        ++calls;
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    int calls = 0;
};

// Taps the free tiles that spell the level's word.
void spellAsked(engine::HeadlessDriver& driver, WGameScene* scene) {
    WGamePlane* plane = scene->getPlane();
    for (char16_t c : scene->getWord()) {
        for (int i = 0; i < plane->letterCount(); ++i) {
            WGameLetter* tile = plane->getLetter(i);
            if (tile->isInWord() || tile->getLetter() != c) continue;
            driver.tap(tile->getParent()->convertToWorldSpace(tile->getPosition()));
            break;
        }
    }
}

// A running level: heap allocations of a frame in which only the clock runs, and of one word from the
// first tap until the next word is on the board.
void BM_RunningLevel(benchmark::State& state) {
    Launched game;
    game.loadingFrameMs();
    WGame* w = WGame::getGame();
    w->getUser()->setBoolData(WSave::TutorialComplete, true);
    game.driver->advance(1);
    if (!w->openLevel("e_nature", 2)) {
        state.SkipWithError("no level to open");
        return;
    }
    auto* scene = dynamic_cast<WGameScene*>(w->getCurrentScene());
    game.driver->advance(1);
    CountingRenderer drawn;
    engine::Director::getInstance()->render(drawn);
    state.counters["draw_calls_per_frame"] = drawn.calls;
    long frames = 0, frameAllocations = 0, words = 0, wordAllocations = 0;
    for (auto _ : state) {
        const long before = counting::allocationsOnThisThread();
        game.driver->step(60);
        frameAllocations += counting::allocationsOnThisThread() - before;
        frames += 60;
        if (scene->getCompleteWords() >= 8) continue;  // the win dialog is no steady frame
        const long atWord = counting::allocationsOnThisThread();
        spellAsked(*game.driver, scene);
        // The found word stays lit 0.4 s, the board fades out and in with the next word: all of it done
        // within the second.
        game.driver->advance(1.0f);
        wordAllocations += counting::allocationsOnThisThread() - atWord;
        ++words;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(frameAllocations) / static_cast<double>(frames);
    if (words)
        state.counters["allocations_per_word"] = static_cast<double>(wordAllocations) / static_cast<double>(words);
}
BENCHMARK(BM_RunningLevel)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
