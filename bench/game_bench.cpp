// Start-up costs of the word data and the profile with content of realistic size: ten episodes in nine
// languages of 12 levels × 15 words, a time-attack list of 300 words per language, nine localization
// tables, and a profile holding every episode in every language.

#include "core/WConsts.h"
#include "core/WGame.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "progress/WUser.h"

#include "engine/FileUtils.h"
#include "engine/HeadlessDriver.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The profile and lookup benchmarks loop over kLevels too, so they stay within the content written
// here.
constexpr int kLevels = 12;
constexpr int kWordsPerLevel = 15;
constexpr int kTimeAttackWords = 300;

const std::vector<std::string> kEpisodes = {"e_nature", "e_animals", "e_food", "e_human", "e_science",
                                            "e_music",  "e_space",   "e_city", "e_sport", "e_it"};

// A small fixed generator, so that every run reads the same content.
class Letters {
public:
    // Gives 3 to 8 letters, since next() % 6 is 0 to 5. Letters are kept as strings because the
    // Cyrillic and accented ones take more than one byte in UTF-8, and picking whole strings never
    // splits one. Languages other than "ru" share the Latin list.
    std::string word(const std::string& lang) {
        static const std::vector<std::string> latin = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "K", "L", "M",
                                                       "N", "O", "P", "R", "S", "T", "U", "V", "Y", "Ä", "Ö", "É"};
        static const std::vector<std::string> cyrillic = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "К", "Л", "М",
                                                          "Н", "О", "П", "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Я"};
        const auto& alphabet = lang == "ru" ? cyrillic : latin;
        std::string out;
        const unsigned length = 3 + next() % 6;
        for (unsigned i = 0; i < length; ++i) out += alphabet[next() % alphabet.size()];
        return out;
    }

private:
    // A linear congruential step that relies on unsigned overflow wrapping at 64 bits. The result
    // comes from the high bits because the low bits of such a generator repeat after short
    // periods.
    unsigned next() {
        mState = mState * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(mState >> 33);
    }
    std::uint64_t mState = 42;
};

void writeFile(const fs::path& path, const std::string& text) {
    // An ofstream does not make missing folders, so they must exist before it opens the file.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One generator serves all the files, so the words depend on the order of these loops: one more
// call to word() changes every word after it.
void writeContent(const fs::path& root) {
    Letters letters;
    const fs::path base = root / "720x1280";
    for (const std::string& id : kEpisodes) {
        std::string data;
        std::string names = "{";
        for (const std::string& lang : WConsts::availableLangs) {
            data += "$" + lang + "\r\n";
            for (int level = 0; level < kLevels; ++level) {
                data += "@" + std::to_string(level + 1) + "\r\n";
                for (int w = 0; w < kWordsPerLevel; ++w) {
                    data += letters.word(lang);
                    // The three line forms take turns: w = 0 gives a word alone, w = 1 a word and
                    // " 3", w = 2 a word, " 2 " and a second word. With 15 words a level, each
                    // form comes five times.
                    if (w % 3 == 1) data += " 3";
                    if (w % 3 == 2) data += " 2 " + letters.word(lang);
                    data += "\r\n";
                }
            }
            // The string holds just "{" before the first language, so a size above 1 means that an
            // entry is there and a comma is due.
            names += (names.size() > 1 ? ",\"" : "\"") + lang + "\":\"" + id + " " + lang + "\"";
        }
        writeFile(base / "data/episodes" / id / "data.txt", data);
        writeFile(base / "data/episodes" / id / "interface.txt", names + "}");
        writeFile(base / "data/episodes" / id / "info.txt",
                  R"({"price":"10","crown":"5,6,7,8,9,10,11,12,13,14,15,16"})");
    }
    std::string timeAttack;
    for (const std::string& lang : WConsts::availableLangs) {
        // All 300 words of a language go under the single level "@1".
        timeAttack += "$" + lang + "\r\n@1\r\n";
        for (int w = 0; w < kTimeAttackWords; ++w) timeAttack += letters.word(lang) + "\r\n";
    }
    writeFile(base / "data/episodes/time_attack/data.txt", timeAttack);
    for (const std::string& lang : WConsts::availableLangs) {
        std::string table = R"({"ALPHABET":"ABCDEFGHIKLMNOPRSTUVY")";
        for (int k = 0; k < 120; ++k) table += ",\"LOC_KEY_" + std::to_string(k) + "\":\"Some text of the interface\"";
        writeFile(base / "localization" / (lang + ".txt"), table + "}");
    }
}

// One engine, one game and one content directory for the whole run.
struct World {
    // The order matters: the content is on disk and the paths are set before the database reads
    // them, and the game is installed before game() is used. The process id in the folder name
    // keeps two runs at the same time apart.
    World() {
        const fs::path root = fs::temp_directory_path() / ("orvello-bench-" + std::to_string(::getpid()));
        assets = root / "assets";
        writable = root / "writable";
        writeContent(assets);
        driver = std::make_unique<engine::HeadlessDriver>();
        engine::FileUtils::instance().setAssetRoot(assets.string());
        engine::FileUtils::instance().setSearchPaths({"720x1280"});
        engine::FileUtils::instance().setWritablePath(writable.string());
        WGame::setGame(std::make_unique<WGame>());
        game()->getDataBase()->init();
        game()->setLang("en");
        game()->getUser()->init();
        root_ = root;
    }
    // Takes things down in reverse, so the game goes while the engine is still there. The error
    // code form of remove_all reports a failed removal without throwing, which would end the
    // program from a destructor.
    ~World() {
        WGame::setGame(nullptr);
        driver.reset();
        std::error_code error;
        fs::remove_all(root_, error);
    }
    static WGame* game() { return WGame::getGame(); }

    fs::path root_;
    fs::path assets;
    fs::path writable;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

// Built on the first call and kept until exit. Each benchmark calls this before its loop, so the
// cost of writing the content stays out of the timings.
World& world() {
    static World instance;
    return instance;
}

void BM_LoadDataBase(benchmark::State& state) {
    // Called for its side effect alone: the local databases below need the files and search paths
    // that it sets up.
    world();
    for (auto _ : state) {
        WDataBase db;
        db.init();
        benchmark::DoNotOptimize(db.getEpisodeCount());
    }
}
BENCHMARK(BM_LoadDataBase)->Unit(benchmark::kMillisecond);

void BM_HasWord(benchmark::State& state) {
    WDataBase* db = world().game()->getDataBase();
    std::vector<std::string> probes;
    const WEpisode* episode = db->getEpisode(3);
    for (int level = 0; level < kLevels; ++level) {
        // Pairs a word of the episode with the same word plus "Q", a letter in neither alphabet,
        // so the second is never a generated word. Using level as the word index too stays in
        // range, as 12 levels is fewer than 15 words. That makes 24 probes, which the loop goes
        // round.
        probes.push_back(episode->getWord(level, level).word);
        probes.push_back(episode->getWord(level, level).word + "Q");
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(db->hasWord(probes[i]));
        i = (i + 1) % probes.size();
    }
}
BENCHMARK(BM_HasWord);

// Needs world() to have been called, since World::game() does not build it. The language is
// switched before the unlocking so that each pass works under its own language, and goes back to
// "en" at the end.
void fillProfile(WUser* user) {
    WGame* game = World::game();
    WDataBase* db = game->getDataBase();
    for (const std::string& lang : WConsts::availableLangs) {
        game->setLang(lang);
        for (int i = 0; i < db->getEpisodeCount(); ++i) {
            user->unlockEpisoed(db->getEpisode(i));
            // Every other level gets stars, 1 to 3 of them: levels 0, 2, 4, 6, 8 and 10 get 1, 3,
            // 2, 1, 3 and 2.
            for (int level = 0; level < kLevels; level += 2)
                user->setEpisodeStars(db->getEpisode(i), level, 1 + level % 3);
        }
    }
    game->setLang("en");
    user->update();
}

void BM_ProfileSave(benchmark::State& state) {
    WUser* user = world().game()->getUser();
    fillProfile(user);
    for (auto _ : state) user->save();
    // Throughput is counted in bytes of the profile's JSON text, measured once after the loop so
    // that the extra toJSON() is not timed.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(user->toJSON().size()));
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

void BM_ProfileLoad(benchmark::State& state) {
    WUser* user = world().game()->getUser();
    fillProfile(user);
    for (auto _ : state) {
        // Clears what the last round loaded, so that each one starts from the same state; the
        // reset is part of the measured time.
        user->initUserData();
        user->load();
        benchmark::DoNotOptimize(user->getStarCount());
    }
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
