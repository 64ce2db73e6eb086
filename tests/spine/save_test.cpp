// Progress that cannot be saved: the last good file stays, the player hears of it once, in their language.
#include "FullDisk.h"
#include "GameFixture.h"

#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"
#include "services/WCallbacks.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a test that compares two readings
// should first make sure that the good one holds something. Binary mode keeps the bytes as they
// are.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class SaveTest : public GameFixture {
protected:
    void SetUp() override {
        useBuiltAssets();
        writeAsset("data/episodes/e_nature/data.txt", "$en\r\nCAT\r\n@1\r\n$ru\r\nКОТ\r\n@1\r\n");
        writeLocalization("ru", {{"ALPHABET", "АБВ"},
                                 {"LOC_SAVE_FAILED_TITLE", "Прогресс не сохранён"},
                                 {"LOC_SAVE_FAILED_DESC", "Освободите место"},
                                 {"LOC_SAVE_DENIED_DESC", "Нет доступа"},
                                 {"LOC_SAVE_KEPT_DESC", "Не читается"},
                                 {"LOC_SAVE_BROKEN_TITLE", "Сохранение повреждено"},
                                 {"LOC_SAVE_BROKEN_DESC", "Заново; копия %s"},
                                 {"LOC_SAVE_PARTIAL_DESC", "Частично; копия %s"}});
    }
    void start() {
        load();
        mGame->setLang("ru");
        mScene = WScene::createScene<WScene>();
        mGame->registerScene("screen", mScene);
        Director::getInstance()->runWithScene(mScene);
        mGame->changeScene("screen", "");
        mDriver->advance(0.3f);
    }
    WUser* user() { return mGame->getUser(); }
    fs::path savePath() const { return mData / "user.json"; }
    const std::list<WDialog*>& dialogs() { return mScene->getDialogManager()->getDialogs(); }
    static std::string textOf(WDialog* dialog, const char* name) {
        auto* text = WUtils::getChild<ui::Text>(dialog, name, true);
        return text != nullptr ? text->getString() : std::string();
    }
    static std::string caption(WDialog* dialog) { return textOf(dialog, "CAPTION"); }

    WScene* mScene = nullptr;
};

TEST_F(SaveTest, FullDiskKeepsTheLastGoodSaveTellsThePlayerOnceAndRetriesAtTheNextChange) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) {
        if (line.find("user.json") != std::string::npos) lines.push_back(line);
    });
    start();
    user()->setEnergy(7);
    mDriver->step();
    const std::string good = readWhole(savePath());
    ASSERT_NE(good.find("\"ENERGY\":\"7\""), std::string::npos);
    ASSERT_TRUE(dialogs().empty());

    ASSERT_TRUE(lines.empty());
    {
        testsupport::FullDisk full;
        for (int energy = 8; energy < 12; ++energy) {
            user()->setEnergy(energy);
            mDriver->step();
        }
    }
    EXPECT_EQ(readWhole(savePath()), good);
    for (const auto& entry : fs::directory_iterator(mData))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // A full disk once wrote a line at every change, hundreds in a game.
    ASSERT_EQ(lines.size(), 1u) << "one line when saving stops, not one per failed save";
    EXPECT_NE(lines[0].find("progress not saved"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("File too large"), std::string::npos) << lines[0];
    ASSERT_EQ(dialogs().size(), 1u) << "told once, not at every failed save";
    EXPECT_EQ(caption(dialogs().front()), "Прогресс не сохранён");

    // Space again: the next change is saved, which the log says once, and nobody is told anything.
    dialogs().front()->dismiss();
    user()->setEnergy(12);
    mDriver->step();
    EXPECT_NE(readWhole(savePath()).find("\"ENERGY\":\"12\""), std::string::npos);
    EXPECT_FALSE(user()->isSaveFailing());
    EXPECT_TRUE(dialogs().empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("saved again"), std::string::npos) << lines[1];

    // Full once more after a save that worked: that is news, and the player hears it again.
    {
        testsupport::FullDisk full;
        user()->setEnergy(13);
        mDriver->step(2);
    }
    EXPECT_EQ(dialogs().size(), 1u) << "told again after a save that worked";
    EXPECT_EQ(lines.size(), 3u);
    setLogSink({});
}

// What keeps the progress from being saved decides what the player is asked to do about it; whatever it
// is, nothing on disk changes.
struct SaveTroubleCase {
    const char* name;
    // Null means that nothing is arranged. It is a plain function pointer, so the lambdas in the
    // table cannot capture and get the path as an argument.
    void (*arrange)(const fs::path& save);  // before launch
    bool fullDisk;                          // while the change is saved
    const char* told;
};
const SaveTroubleCase kSaveTroubles[] = {
    {"FullDisk", nullptr, true, "Освободите место"},
    {"DirectoryWhereTheNewFileGoes",
     [](const fs::path& save) { fs::create_directories(engine::FileUtils::temporaryPathFor(save.string())); }, false,
     "Нет доступа"},
    {"DirectoryNamedLikeTheSave", [](const fs::path& save) { fs::create_directories(save / "inside"); }, false,
     "Не читается"},
    {"FifoNamedLikeTheSave", [](const fs::path& save) { ::mkfifo(save.c_str(), 0644); }, false, "Не читается"},
    {"LinkToADeviceNamedLikeTheSave", [](const fs::path& save) { fs::create_symlink("/dev/zero", save); }, false,
     "Не читается"},
};

// The case's name, so a test's name (which carries the printed parameter) is the same in every build.
void PrintTo(const SaveTroubleCase& c, std::ostream* os) { *os << c.name; }

class SaveTroubleTest : public SaveTest, public ::testing::WithParamInterface<SaveTroubleCase> {
protected:
    // Every path below the data folder with the contents of its files.
    std::map<std::string, std::string> dataOnDisk() const {
        // Folders are listed too, with a fixed text, so one that appears or vanishes shows up in
        // the comparison just like a changed file.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(mData))
            files[entry.path().string()] = entry.is_regular_file() ? readWhole(entry.path()) : "(directory)";
        return files;
    }
};

TEST_P(SaveTroubleTest, ThePlayerIsToldWhatKeepsTheProgressFromBeingSaved) {
    const SaveTroubleCase& c = GetParam();
    fs::create_directories(mData);
    if (c.arrange != nullptr) c.arrange(savePath());
    ::alarm(60);  // a read that blocks fails here rather than at the test runner's time limit
    start();
    ::alarm(0);
    const auto before = dataOnDisk();
    {
        std::optional<testsupport::FullDisk> full;
        if (c.fullDisk) full.emplace();
        user()->setEnergy(7);
        mDriver->step(2);
    }
    EXPECT_EQ(dataOnDisk(), before);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(caption(dialogs().front()), "Прогресс не сохранён");
    EXPECT_EQ(textOf(dialogs().front(), "DESCRIPTION"), c.told);
}

INSTANTIATE_TEST_SUITE_P(Save, SaveTroubleTest, ::testing::ValuesIn(kSaveTroubles),
                         [](const ::testing::TestParamInfo<SaveTroubleCase>& param) { return param.param.name; });

TEST_F(SaveTest, DeeplyNestedFilesAndCallbackTextsStillLetTheGameStart) {
    // Each of these once overflowed the stack at every launch or callback.
    writeAsset("localization/de.txt", std::string(300000, '['));
    fs::create_directories(mData);
    // The brackets are never closed, so a parser that calls itself for each level would go 200000
    // calls deep before it noticed that the text is broken.
    std::ofstream(savePath(), std::ios::binary) << "{\"vars\":" + std::string(200000, '[');
    start();
    // 50 is the energy of a fresh profile, which is what the game falls back to when the saved one
    // cannot be read.
    EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
    int aside = 0;
    // A match at position 0 means the name starts with the prefix; exactly one such file shows
    // that the damaged profile was moved away once and not lost.
    for (const auto& entry : fs::directory_iterator(mData))
        aside += entry.path().filename().string().rfind("user.json.broken-", 0) == 0 ? 1 : 0;
    EXPECT_EQ(aside, 1) << "put aside, so the fresh save does not destroy it";
    const std::string nested = "{\"name\":" + std::string(300000, '[');
    WVKCallback vk;
    vk.onEvent(nested);
    WFBCallback fb;
    fb.onEvent(nested);
    WDailyQuestsCallback quests;
    quests.onQuestCompleted(nested);
    mDriver->step(2);
    // None of the three callbacks may grant anything for the unreadable text, and the screen must
    // still be the one the test started with.
    EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
    EXPECT_EQ(mGame->getCurrentScene(), mScene);
}

// A save that does not parse, or parses with things out of shape, is read as far as it goes; before the
// next save writes over it, the file as it was is kept beside it, and the player is told once, by name.
struct DamagedSaveCase {
    const char* name;
    std::string text;
    int energy;
    int stars;         // of the first level in Russian
    const char* told;  // the description before the copy's name; null: nothing was out of shape
};
const std::string kGoodRu = R"({"id":"e_nature","lang":"ru","locked":"0","stars":[2],"complete":[true]})";
const DamagedSaveCase kDamagedSaves[] = {
    {"NotJson", R"({ "vars":{"ENERGY":"45"}, "episodes":[)", 50, 0, "Заново; копия "},
    {"NotAnObject", R"(["ENERGY", 45])", 50, 0, "Заново; копия "},
    {"LangNull",
     R"({ "vars":{"ENERGY":"45"}, "episodes":[{"id":"e_nature","lang":null,"stars":[3]},)" + kGoodRu + "] }", 45, 2,
     "Частично; копия "},
    {"NumericId", R"({ "vars":{"ENERGY":"45"}, "episodes":[{"id":7,"lang":"ru","stars":[3]},)" + kGoodRu + "] }", 45, 2,
     "Частично; копия "},
    {"StarsAsText", R"({ "vars":{"ENERGY":"45"}, "episodes":[{"id":"e_nature","lang":"ru","stars":["3"]}] })", 45, 3,
     "Частично; копия "},
    {"StarsOutOfRange", R"({ "vars":{"ENERGY":"45"}, "episodes":[{"id":"e_nature","lang":"ru","stars":[9]}] })", 45, 3,
     "Частично; копия "},
    // The later entry of an episode once replaced the earlier one, whatever either held.
    {"WorseDuplicateLater",
     R"({ "vars":{"ENERGY":"45"}, "episodes":[)" + kGoodRu +
         R"(,{"id":"e_nature","lang":"ru","locked":"1","stars":[0],"complete":[false]}] })",
     45, 2, "Частично; копия "},
    {"BetterDuplicateLater",
     R"({ "vars":{"ENERGY":"45"}, "episodes":[)" + kGoodRu + R"(,{"id":"e_nature","lang":"ru","stars":[3]}] })", 45, 3,
     "Частично; копия "},
    {"EnergyAsANumber", R"({ "vars":{"ENERGY":45}, "episodes":[)" + kGoodRu + "] }", 45, 2, "Частично; копия "},
    {"VarsNull", R"({ "vars":null, "episodes":[)" + kGoodRu + "] }", 50, 2, "Частично; копия "},
    // Past the range a count stops at its end; it once read as 0. The text is kept, so nothing is lost.
    {"EnergyPastTheRange", R"({ "vars":{"ENERGY":"99999999999999999999"}, "episodes":[)" + kGoodRu + "] }", 2147483647,
     2, nullptr},
    {"AsTheGameWritesIt", R"({ "vars":{"ENERGY":"45"}, "episodes":[)" + kGoodRu + "] }", 45, 2, nullptr},
};

class DamagedSaveTest : public SaveTest, public ::testing::WithParamInterface<DamagedSaveCase> {
protected:
    // The copies kept aside: name and text.
    std::map<std::string, std::string> keptAside() const {
        std::map<std::string, std::string> copies;
        for (const auto& entry : fs::directory_iterator(mData)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("user.json.broken-", 0) == 0) copies[name] = readWhole(entry.path());
        }
        return copies;
    }
};

TEST_P(DamagedSaveTest, TheFileAsItWasIsKeptAndThePlayerToldOnce) {
    const DamagedSaveCase& c = GetParam();
    fs::create_directories(mData);
    std::ofstream(savePath(), std::ios::binary) << c.text;
    start();
    mGame->setLang("ru");
    EXPECT_EQ(user()->getIntData(WSave::Energy), c.energy);
    EXPECT_EQ(user()->getEpisodeStars(mGame->getDataBase()->getEpisode(0), 0), c.stars);
    user()->setBoolData("SEEN", true);
    mDriver->step(2);
    ASSERT_TRUE(fs::exists(savePath()));
    EXPECT_NE(readWhole(savePath()).find("\"SEEN\":\"1\""), std::string::npos) << "play goes on being saved";
    const auto copies = keptAside();
    if (c.told == nullptr) {
        EXPECT_TRUE(copies.empty());
        EXPECT_TRUE(dialogs().empty());
        return;
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.begin()->second, c.text);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(caption(dialogs().front()), "Сохранение повреждено");
    EXPECT_EQ(textOf(dialogs().front(), "DESCRIPTION"), c.told + copies.begin()->first);
    dialogs().front()->dismiss();
    user()->setBoolData("SEEN", false);
    mDriver->step(2);
    EXPECT_TRUE(dialogs().empty()) << "once";
    EXPECT_EQ(keptAside(), copies);
}

INSTANTIATE_TEST_SUITE_P(Save, DamagedSaveTest, ::testing::ValuesIn(kDamagedSaves),
                         [](const ::testing::TestParamInfo<DamagedSaveCase>& param) { return param.param.name; });
