// The save file and the readers of outside data under faults: odd working directories, hostile JSON,
// files that cannot be read.

#include "game_test_support.h"

#include "core/WConsts.h"
#include "core/WJSONReader.h"
#include "core/WTaskManager.h"
#include "core/WUtils.h"
#include "progress/WProduct.h"
#include "progress/WSave.h"
#include "services/WCallbacks.h"

#include <csignal>
#include <limits>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using gametest::GameTest;
using gametest::LogCapture;
using gametest::readFile;
using gametest::TempDir;
using gametest::wordList;
using gametest::writeFile;

// Runs the test from another working directory and comes back.
class WorkingDirectory {
public:
    // The directory to return to is stored before the change. The working directory belongs to the
    // whole process, so nested objects must end in reverse order, as scoped variables do.
    explicit WorkingDirectory(const fs::path& dir) : mBefore(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDirectory() { fs::current_path(mBefore); }

private:
    fs::path mBefore;
};

class SaveFaultTest : public GameTest {
protected:
    // Runs after the fixture's constructor and before the test body, so the episode is on disk by
    // the time a test calls launch(). Only "en" is written, the language launch() picks by
    // default.
    void SetUp() override { writeEpisode("e_nature", wordList({"$en", "CAT", "@1", "DOG", "@2"})); }
    // The explicit update() makes the result reach the file at once, without a frame of the game,
    // unless this run refuses to write.
    void winFirstLevel() {
        user()->setEpisodeStars(db()->getEpisode(0), 0, 3);
        user()->update();
    }
    int firstLevelStars() { return user()->getEpisodeStars(db()->getEpisode(0), 0); }
    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(writable.path()))
            out.push_back(entry.path().filename().string());
        // Directory order is unspecified, and tests compare the whole list with a fixed one or an
        // earlier one.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(SaveFaultTest, RelativeDataDirectoryKeepsProgressAcrossLaunches) {
    // Declared before the object that enters it, so it is destroyed last, after the process has
    // left the directory again.
    TempDir cwd;
    WorkingDirectory inside(cwd.path());
    engine::FileUtils::instance().setWritablePath("data");
    EXPECT_EQ(engine::FileUtils::instance().getWritablePath(), (cwd.path() / "data").string() + "/");
    launch();
    winFirstLevel();
    // The test does not create "data" itself, so the game must have made the directory by the time
    // of its first save.
    ASSERT_TRUE(fs::exists(cwd.path() / "data" / "user.json"));

    // The next launch may start from anywhere; the place was fixed when the path was set.
    WorkingDirectory elsewhere(writable.path());
    newGame();
    launch();
    EXPECT_EQ(firstLevelStars(), 3);
    EXPECT_EQ(user()->getIntData(WSave::StarsCount), 3);
}

TEST_F(SaveFaultTest, HostileSaveFilesStartTheGameFreshAndAreKeptAside) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The three fail at different stages. The first text ends inside its brackets and is a syntax
    // error, the second is valid JSON whose root is an array, and the third is refused for its
    // size: the padding alone is as long as the limit, and the text around it goes over.
    const std::vector<Case> cases = {
        {"deeply nested", "{\"vars\":" + std::string(200000, '['), "at byte"},
        {"nested and closed", std::string(200000, '[') + std::string(200000, ']'), "not one JSON object"},
        {"larger than the limit",
         "{ \"vars\":{\"PAD\":\"" + std::string(WJSONReader::kMaxTextSize, 'x') + "\"}, \"episodes\":[] }",
         "more than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(savePath(), c.text);
        // Must exist before launch(), since the message is logged while the save is read.
        LogCapture log;
        newGame();
        launch();
        EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
        EXPECT_EQ(log.count({"user.json", c.reason, "kept aside"}), 1u) << log.all();
        // The file is moved and not copied, which leaves its name free for the next save.
        EXPECT_FALSE(fs::exists(savePath()));
        bool kept = false;
        for (const std::string& name : entries()) {
            // The size is enough to show that the text was kept whole, even where it was too large
            // to be read.
            if (name.rfind("user.json.broken-", 0) == 0 && fs::file_size(writable.path() / name) == c.text.size())
                kept = true;
        }
        EXPECT_TRUE(kept);
        for (const std::string& name : entries()) fs::remove(writable.path() / name);
    }
}

TEST_F(SaveFaultTest, HostileTablesGiveEmptyTablesAndSayWhichFile) {
    writeAsset("localization/ru.txt", std::string(300000, '['));
    writeAsset("localization/de.txt", "{\"A\":\"" + std::string(WJSONReader::kMaxTextSize, 'x') + "\"}");
    writeAsset("localization/en.txt", R"({"ALPHABET":"abc", "LOC_PLAY":)");
    writeAsset("localization/fr.txt", R"({"LOC_PLAY":"Jouer"})");
    LogCapture log;
    // The tables are read at launch and not when a language is chosen: the message about "sv"
    // below appears although no step selects it.
    launch("fr");
    EXPECT_EQ(db()->localizate("LOC_PLAY"), "Jouer");
    for (const char* lang : {"ru", "de", "en"}) {
        game->setLang(lang);
        EXPECT_EQ(db()->localizate("LOC_PLAY"), "") << lang;
    }
    EXPECT_EQ(log.count({"localization/ru.txt", "at byte"}), 1u) << log.all();
    EXPECT_EQ(log.count({"localization/de.txt", "more than"}), 1u) << log.all();
    // The text is 30 bytes long and breaks off after the colon, so the error is reported at its
    // very end.
    EXPECT_EQ(log.count({"localization/en.txt", "at byte 30"}), 1u) << log.all();
    // A table that is missing altogether is named too; one episode file may be missing without a word.
    EXPECT_EQ(log.count({"localization/sv.txt", "missing"}), 1u) << log.all();
    EXPECT_EQ(log.count({"info.txt"}), 0u) << log.all();
}

// A text of the wrong type once left an empty alphabet, and the player on a first-run board with no
// letters, with nothing in the log.
TEST_F(SaveFaultTest, TextsOfTheWrongTypeAreLoggedAndShownInEnglish) {
    writeAsset("localization/en.txt", R"({"ALPHABET":"abc", "LOC_PLAY":"Play", "LOC_OK":"OK", "LOC_NEW":"New"})");
    // ALPHABET and LOC_PLAY are present with the wrong type and fall back to the English text.
    // LOC_NEW is absent, which is a different case: it gives an empty text although English has
    // one.
    writeAsset("localization/ru.txt", R"({"ALPHABET":5, "LOC_PLAY":["Играть"], "LOC_OK":"Ладно", "LOC_NOWHERE":{}})");
    LogCapture log;
    launch("ru");
    EXPECT_EQ(db()->localizate("ALPHABET"), "abc");
    EXPECT_EQ(db()->localizate("LOC_PLAY"), "Play");
    EXPECT_EQ(db()->localizate("LOC_OK"), "Ладно");
    EXPECT_EQ(db()->localizate("LOC_NOWHERE"), "") << "English lacks it too";
    EXPECT_EQ(db()->localizate("LOC_NEW"), "") << "a text only missing keeps the layout's own";
    EXPECT_EQ(log.count({"localization/ru.txt", "\"ALPHABET\" is not a text"}), 1u) << log.all();
    EXPECT_EQ(log.count({"localization/ru.txt", "\"LOC_PLAY\" is not a text"}), 1u) << log.all();
}

TEST(JSONReaderTest, NestingDepthIsBoundedOnlyByMemory) {
    // A parser that calls itself for each level would run out of stack at this depth, so passing
    // shows that nesting is followed without recursion.
    const std::string deep = "{\"a\":" + std::string(300000, '[') + "1" + std::string(300000, ']') + "}";
    rapidjson::Document document;
    ASSERT_TRUE(WJSONReader::parse(document, deep));
    const rapidjson::Value* value = &document["a"];
    int depth = 0;
    // The walk down is a loop for the same reason. The pointer leads into the document, so it has
    // to be used up before the document is parsed into again below.
    while (value->IsArray()) {
        value = &(*value)[0];
        ++depth;
    }
    EXPECT_EQ(depth, 300000);
    EXPECT_EQ(value->GetInt(), 1);

    std::string error;
    EXPECT_FALSE(WJSONReader::parse(document, std::string(300000, '['), &error));
    // The reported place is the end of the text, where the closing brackets are missing.
    EXPECT_NE(error.find("at byte 300000"), std::string::npos) << error;
    // A comma before the closing brace and an empty text are errors too, not an empty result.
    EXPECT_FALSE(WJSONReader::parse(document, R"({"a":1,})", &error));
    EXPECT_FALSE(WJSONReader::parse(document, "", &error));
}

TEST_F(SaveFaultTest, UnreadableSaveIsLeftAsItIsAndThisRunDoesNotWriteOverIt) {
    struct Case {
        const char* name;
        std::function<bool()> make;  // false: the case cannot be made here
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a directory named user.json",
         [&] {
             // The entry inside makes the directory non-empty, so a plain remove of it cannot
             // succeed.
             fs::create_directories(savePath() / "inside");
             return true;
         },
         "directory"},
        // Opened the blocking way, a FIFO kept the game on its splash for ever.
        {"a FIFO named user.json",
         [&] {
             fs::create_directories(writable.path());
             return ::mkfifo(savePath().c_str(), 0644) == 0;
         },
         "not a regular file"},
        {"a link to a device named user.json",
         [&] {
             fs::create_directories(writable.path());
             fs::create_symlink("/dev/zero", savePath());
             return true;
         },
         "not a regular file"},
        {"a file without read permission",
         [&] {
             // Root reads whatever the permissions say, so this case only exists for other users.
             if (::geteuid() == 0) return false;
             writeFile(savePath(), R"({ "vars":{"ENERGY":"7"}, "episodes":[] })");
             fs::permissions(savePath(), fs::perms::none);
             return true;
         },
         "Permission denied"},
    };
    // A read or a write that blocks fails the test here rather than at the test runner's time limit.
    ::alarm(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that cannot be set up is passed over without failing the test.
        if (!c.make()) continue;
        // Taken after the case is made and before the launch, so any copy, temporary or new file
        // made by the game shows up as a difference.
        const std::vector<std::string> before = entries();
        LogCapture log;
        newGame();
        launch();
        EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
        // Once set, this keeps the run from saving, since writing would destroy content the game
        // could not look at. That differs from a file that was read and found broken, which is
        // moved aside and replaced.
        EXPECT_TRUE(user()->isKeepingFile());
        EXPECT_EQ(log.count({"user.json", c.reason, "not read"}), 1u) << log.all();
        // Play goes on in memory; nothing is written over the file or beside it.
        winFirstLevel();
        EXPECT_EQ(firstLevelStars(), 3);
        EXPECT_EQ(entries(), before);
        std::error_code error;
        // The status of the link itself is asked for, so that permissions are changed on a real
        // directory and not on the device a link points to. remove_all() likewise removes the link
        // and leaves its target alone.
        if (fs::is_directory(fs::symlink_status(savePath()))) fs::permissions(savePath(), fs::perms::owner_all, error);
        fs::remove_all(savePath(), error);
    }
    ::alarm(0);
}

TEST_F(SaveFaultTest, WhatEverHasTheTemporarysNameIsReplacedNeverWrittenThrough) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool saved;  // false: the save fails and the player hears of it
    };
    const std::vector<Case> cases = {
        // Opened for writing the blocking way, a FIFO held the first save until something read it.
        {"a FIFO", [](const fs::path& tmp) { ASSERT_EQ(::mkfifo(tmp.c_str(), 0644), 0); }, true},
        {"a link to a device", [](const fs::path& tmp) { fs::create_symlink("/dev/zero", tmp); }, true},
        {"a directory", [](const fs::path& tmp) { fs::create_directories(tmp / "inside"); }, false},
    };
    ::alarm(60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(writable.path());
        // The save is written under this name first and then takes the place of user.json, so
        // whatever already stands here is in its way.
        const fs::path tmp = engine::FileUtils::temporaryPathFor(savePath().string());
        c.make(tmp);
        newGame();
        launch();
        winFirstLevel();
        EXPECT_EQ(user()->isSaveFailing(), !c.saved);
        if (c.saved) {
            // Three stars on the first of two levels, so the array starts with "[3,".
            EXPECT_NE(readFile(savePath()).find("[3,"), std::string::npos);
            // Asks about the name itself; following a leftover link would report on its target.
            EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
        } else {
            EXPECT_FALSE(fs::exists(savePath()));
            // The directory is not emptied to make room: its content is not the game's, so the
            // save fails instead.
            EXPECT_TRUE(fs::is_directory(tmp / "inside"));
        }
        for (const std::string& name : entries()) fs::remove_all(writable.path() / name);
    }
    ::alarm(0);
}

TEST_F(SaveFaultTest, CountsFromTheSaveAndFromServicesStopAtTheIntRangeInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Most values start at the upper end, so that any addition would overflow. The session's
    // crowns start at the lower end, where adding the largest int still fits and gives -1.
    writeFile(savePath(),
              R"({ "vars":{"ENERGY":"2147483647","CROWN_SCORE":"2147483647","CROWN_SCORE_LAST_SESSION":"-2147483648",)"
              R"("STARS_COUNT":"2147483647","ACH_completed_words":"2147483647"}, "episodes":[] })");
    launch();
    // launch() does not set up the products, and the steps below need them.
    game->getProductManager()->init();
    struct Step {
        const char* name;
        std::function<void()> run;
        const std::string* key;
        int expected;
    };
    // The steps run in order on one profile, each starting from what the earlier ones left. A step
    // with an empty action checks a second value changed by the step before it.
    const std::vector<Step> steps = {
        {"energy won", [&] { user()->addEnergy(5); }, &WSave::Energy, kMax},
        {"energy granted", [&] { game->getProductManager()->getProduct("energy")->apply(kMax); }, &WSave::Energy, kMax},
        {"crowns won", [&] { user()->addCrownScore(kMax); }, &WSave::CrownScore, kMax},
        {"crowns of the session", [&] {}, &WSave::CrownScoreLastSession, kMin + kMax},
        {"stars of a level", [&] { user()->setEpisodeStars(db()->getEpisode(0), 0, 3); }, &WSave::StarsCount, kMax},
        {"stars granted", [&] { game->getProductManager()->getProduct("stars")->apply(kMax); }, &WSave::StarsCount,
         kMax},
        {"energy spent",
         [&] {
             // Two above the lower end, so taking 5 would pass it by three; the sum stops at the
             // smallest int.
             user()->setEnergy(kMin + 2);
             user()->addEnergy(-5);
         },
         &WSave::Energy, kMin},
        {"a daily quest's energy",
         [&] {
             user()->setEnergy(50);
             WDailyQuestsCallback().onQuestCompleted(R"({"energy":2147483647,"crown":2147483647,"id":"q"})");
             // Runs the work the callback handed to the task manager, so that the energy and
             // crowns are changed by the time they are compared.
             game->getTaskManager()->runSyncTasks();
         },
         &WSave::Energy, kMax},
        {"a daily quest's crowns", [&] {}, &WSave::CrownScore, kMax},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(user()->getIntData(*step.key), step.expected) << step.name;
    }
    game->getAchievementsManager()->incEvent(WAchievementEvent::CompletedWords, 1);
    // Every word achievement is earned by then, so the count is no longer stored and cannot wrap.
    EXPECT_EQ(user()->getIntData("ACH_completed_words"), kMax);
    // One below its goal, the count is raised by the largest int. A wrapped sum would be negative
    // and the achievement not earned.
    WAchievement word("w", WAchievementEvent::CompletedWords, kMax);
    word.set(kMax - 1);
    word.inc(kMax);
    EXPECT_TRUE(word.isEarned());
    EXPECT_EQ(WUtils::addSaturated(kMin, -1), kMin);
    // A sum within the range comes out as plain addition.
    EXPECT_EQ(WUtils::addSaturated(-3, 5), 2);
}

TEST_F(SaveFaultTest, SavedValuesOutOfShapeAreDroppedAtLoadAndNotWrittenBack) {
    // One value of a mebibyte and one key of 300 characters are too long to keep, while the 60 KiB
    // list of friends is large but still accepted.
    const std::string huge(1 << 20, 'x');
    const std::string longKey(300, 'K');
    const std::string friends(60 * 1024, '7');
    // Five entries are out of shape: HUGE by length, the long key, BAD with bytes that cannot
    // occur in UTF-8, SURROGATE with an encoded surrogate half, and a key that encodes a slash in
    // two bytes where one is required. NAME shows that ordinary text beyond ASCII is kept.
    writeFile(savePath(), "{ \"vars\":{\"ENERGY\":\"45\",\"FB_INVATED_USERS\":\"" + friends + "\",\"HUGE\":\"" + huge +
                              "\",\"BAD\":\"\xff\xfe\",\"SURROGATE\":\"\xed\xa0\x80\",\"" + longKey +
                              "\":\"1\",\"\xc0\xaf\":\"1\",\"NAME\":\"Ёж\"}, \"episodes\":[] }");
    LogCapture log;
    launch();
    EXPECT_EQ(log.count({"user.json", "5 saved values or episodes out of shape", "kept as"}), 1u) << log.all();
    EXPECT_EQ(user()->getIntData(WSave::Energy), 45);
    EXPECT_EQ(user()->getStringData(WSave::FBInvatedUsers), friends);
    EXPECT_EQ(user()->getStringData("NAME"), "Ёж");
    for (const std::string& key :
         {std::string("HUGE"), std::string("BAD"), std::string("SURROGATE"), longKey, std::string("\xc0\xaf")})
        EXPECT_EQ(user()->getStringData(key), "") << key.substr(0, 10);
    // Makes a change, so that update() writes the cleaned values.
    user()->setEnergy(46);
    user()->update();
    const std::string saved = readFile(savePath());
    // The margin of 2000 bytes covers the other vars and the episode entry, and is far too small
    // for the huge value to have come back.
    EXPECT_LT(saved.size(), friends.size() + 2000);
    EXPECT_TRUE(WUtils::isValidUtf8(saved));
    EXPECT_EQ(saved.find(longKey), std::string::npos);
}

TEST_F(SaveFaultTest, TemporariesOfInterruptedSavesAreClearedAtLoad) {
    launch();
    winFirstLevel();
    const std::string good = readFile(savePath());
    // What kills at random moments leave: the fixed temporary, cut short, and the numbered ones of
    // older builds. Other files of the folder stay.
    writeFile(writable.path() / "user.json.tmp", good.substr(0, 10));
    // These hold a complete save, yet they are cleared as well: the place of the progress is
    // user.json alone.
    for (const char* name : {"user.json.tmp1804289383", "user.json.tmp846930886"})
        writeFile(writable.path() / name, good);
    writeFile(writable.path() / "stats.txt", "x");
    newGame();
    launch();
    EXPECT_EQ(firstLevelStars(), 3);
    EXPECT_EQ(entries(), (std::vector<std::string>{"stats.txt", "user.json"}));
    user()->setEnergy(1);
    user()->update();
    // A finished save leaves no temporary of its own behind.
    EXPECT_EQ(entries(), (std::vector<std::string>{"stats.txt", "user.json"}));
}

TEST_F(SaveFaultTest, SaveKilledAtRandomMomentsAlwaysLoads) {
    launch();
    // A complete save has to exist before the first kill, because a child may die before it writes
    // anything.
    winFirstLevel();
    // The seed is shown with a failure, so the same pauses can be drawn again, though not the
    // exact moment at which a kill hits.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 8000);
    int last = user()->getIntData(WSave::Energy);
    for (int kill = 0; kill < 50; ++kill) {
        // The child works on its own copy of the game's memory, so nothing but the file carries
        // its progress to the parent. It loops until killed and so does not return into the test.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves as fast as it can until it is killed; every save holds a larger energy.
            for (int energy = last + 1;; ++energy) {
                user()->setIntData(WSave::Energy, energy);
                user()->update();
            }
        }
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before the file is loaded; otherwise it could still
        // be writing while the parent reads.
        int status = 0;
        ::waitpid(child, &status, 0);

        newGame();
        launch();
        ASSERT_FALSE(user()->isKeepingFile());
        for (const std::string& name : entries())
            ASSERT_EQ(name.find(".broken-"), std::string::npos) << "kill " << kill;
        ASSERT_EQ(firstLevelStars(), 3) << "kill " << kill;
        const int energy = user()->getIntData(WSave::Energy);
        // Equal is allowed, because a child killed before its first finished save leaves the
        // previous one. A smaller value would mean that an older save took the place of a newer
        // one.
        ASSERT_GE(energy, last) << "kill " << kill << ": an older save came back";
        // The next child counts on from here, so the values keep rising over all the kills.
        last = energy;
    }
    // The last launch has cleared whatever temporary the final kill left.
    EXPECT_EQ(entries(), std::vector<std::string>{"user.json"});
}

}  // namespace
