// The word sets built from Debian's dictionaries: load time, resident memory and file size of each
// language's set, lookup time per word, and the start-up of the play menu with and without a set.

#include "core/WApplication.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WWordSet.h"
#include "platform/desktop/WDesktopApp.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kBuilt = fs::path(ORVELLO_BUILT_ASSETS);

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

void useBuiltAssets() {
    engine::FileUtils::instance().setAssetRoot(kBuilt.string());
    engine::FileUtils::instance().setSearchPaths({"720x1280"});
}

// The game's own words of a language (hits) and each of them reversed (mostly misses).
std::vector<std::string> probes(const std::string& lang) {
    std::vector<std::string> out;
    for (const std::string& id : WDataBase::episodeIds()) {
        std::ifstream in(kBuilt / "720x1280/data/episodes" / id / "data.txt");
        std::string line;
        bool inLang = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() >= 2 && line[0] == '$') {
                inLang = line.substr(1) == lang;
            } else if (inLang && line.size() >= 2 && line[0] != '@') {
                const std::string word = line.substr(0, line.find(' '));
                std::u16string reversed = WUtils::toU16String(word);
                std::reverse(reversed.begin(), reversed.end());
                out.push_back(word);
                out.push_back(WUtils::toU8String(reversed));
            }
        }
    }
    return out;
}

// Resident memory that loading the set adds: right after the load (with the file's bytes just freed) and
// once freed memory has gone back to the system. Measured in a child process so that no earlier load
// blurs it.
struct Resident {
    long peak = -1, kept = -1;
};

Resident residentAddedByLoading(const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The loader's code and the file reader are touched once first, so only the set's own pages count.
        const auto tiny = WWordSet::encode({u"A"});
        if (tiny) WWordSet::decode(tiny->data(), tiny->size());
        WWordSet::load("dictionary/absent.words");
        // Free memory left by the parent's runs would otherwise take the set without counting as new.
        ::malloc_trim(0);
        const long before = residentKilobytes();
        const std::optional<WWordSet> set = WWordSet::load(path);
        Resident added;
        added.peak = residentKilobytes() - before;
        ::malloc_trim(0);
        added.kept = residentKilobytes() - before;
        if (!set) added = {};
        if (::write(fds[1], &added, sizeof added) != sizeof added) ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    Resident added;
    if (child < 0 || ::read(fds[0], &added, sizeof added) != sizeof added) added = {};
    ::close(fds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return added;
}

void BM_LoadWordSet(benchmark::State& state, const std::string& lang) {
    useBuiltAssets();
    const std::string path = WDataBase::wordSetPath(lang);
    std::size_t memory = 0;
    std::uint32_t words = 0;
    for (auto _ : state) {
        std::optional<WWordSet> set = WWordSet::load(path);
        if (!set) {
            state.SkipWithError(("no word set " + path).c_str());
            return;
        }
        memory = set->memoryBytes();
        words = set->wordCount();
        benchmark::DoNotOptimize(set);
    }
    state.counters["words"] = static_cast<double>(words);
    state.counters["file_kB"] = static_cast<double>(fs::file_size(kBuilt / "720x1280" / path)) / 1024.0;
    state.counters["held_kB"] = static_cast<double>(memory) / 1024.0;
    const Resident resident = residentAddedByLoading(path);
    state.counters["rss_after_load_kB"] = static_cast<double>(resident.peak);
    state.counters["rss_kept_kB"] = static_cast<double>(resident.kept);
}

void BM_Lookup(benchmark::State& state, const std::string& lang) {
    useBuiltAssets();
    const std::optional<WWordSet> set = WWordSet::load(WDataBase::wordSetPath(lang));
    const std::vector<std::string> words = probes(lang);
    if (!set || words.empty()) {
        state.SkipWithError("no word set or no words");
        return;
    }
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        found += set->contains(std::string_view(words[i])) ? 1 : 0;
        i = i + 1 == words.size() ? 0 : i + 1;
    }
    benchmark::DoNotOptimize(found);
}

// The built asset root without its word sets: the game plays with its own words only.
fs::path assetsWithoutWordSets() {
    fs::path root = fs::temp_directory_path() / ("orvello-bench-nowords-" + std::to_string(::getpid()));
    fs::create_directories(root / "720x1280");
    for (const auto& entry : fs::directory_iterator(kBuilt / "720x1280")) {
        if (entry.path().filename() == "dictionary") continue;
        std::error_code error;
        fs::create_directory_symlink(entry.path(), root / "720x1280" / entry.path().filename(), error);
    }
    return root;
}

// From launch to the play menu on the screen, as a player starts the game (a fresh profile in English).
void BM_StartToPlayMenu(benchmark::State& state, bool withWordSet) {
    const fs::path assets = withWordSet ? kBuilt : assetsWithoutWordSets();
    // Without a set the game logs its absence on every start; the figures are what matters here.
    if (!withWordSet) engine::setLogSink([](const std::string&) {});
    const fs::path data = fs::temp_directory_path() / ("orvello-bench-start-" + std::to_string(::getpid()));
    for (auto _ : state) {
        engine::HeadlessDriver::Options options;
        options.assetRoot = assets.string();
        options.writablePath = data.string();
        {
            engine::HeadlessDriver driver(options);
            WDesktopApp app;
            driver.launch(app);
            for (int frame = 0; frame < 300; ++frame) {
                const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
                if (scene != nullptr && scene->getName() == WConsts::SPLAY) break;
                driver.step();
            }
            if (WGame::getGame()->getDataBase()->wordSet() == nullptr && withWordSet) {
                state.SkipWithError("the word set did not load");
            }
            state.PauseTiming();
            WGame::setGame(nullptr);
        }
        std::error_code error;
        fs::remove_all(data, error);
        state.ResumeTiming();
    }
    if (!withWordSet) {
        engine::setLogSink({});
        std::error_code error;
        fs::remove_all(assets, error);
    }
}

void registerAll() {
    for (const std::string& lang : WConsts::availableLangs) {
        benchmark::RegisterBenchmark(("BM_LoadWordSet/" + lang).c_str(), BM_LoadWordSet, lang)
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string& lang : WConsts::availableLangs) {
        benchmark::RegisterBenchmark(("BM_Lookup/" + lang).c_str(), BM_Lookup, lang);
    }
    benchmark::RegisterBenchmark("BM_StartToPlayMenu/own_words_only", BM_StartToPlayMenu, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_StartToPlayMenu/with_word_set", BM_StartToPlayMenu, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
