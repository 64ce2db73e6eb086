// Progress that cannot be saved: the last good file stays, the player hears of it once, in their language.
#include "GameFixture.h"

#include "core/WUtils.h"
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

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

namespace {

namespace fs = std::filesystem;

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files of this process cannot grow past a few bytes while it lives: every write of the save then fails
// half way, as on a full disk, and that works for root too.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &mBefore);
        mSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = mBefore;
        tiny.rlim_cur = 16;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, mSignal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit mBefore{};
    void (*mSignal)(int) = nullptr;
};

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
                                 {"LOC_SAVE_KEPT_DESC", "Не читается"}});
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
    start();
    user()->setEnergy(7);
    mDriver->step();
    const std::string good = readWhole(savePath());
    ASSERT_NE(good.find("\"ENERGY\":\"7\""), std::string::npos);
    ASSERT_TRUE(dialogs().empty());

    std::vector<std::string> lines;
    {
        FullDisk full;
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        user()->setEnergy(8);
        mDriver->step();
        user()->setEnergy(9);
        mDriver->step();
        setLogSink({});
    }
    EXPECT_EQ(readWhole(savePath()), good);
    for (const auto& entry : fs::directory_iterator(mData))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    std::vector<std::string> saves;
    for (const std::string& line : lines)
        if (line.find("user.json") != std::string::npos) saves.push_back(line);
    ASSERT_EQ(saves.size(), 2u) << "one line per failed save";
    EXPECT_NE(saves[0].find("progress not saved"), std::string::npos) << saves[0];
    EXPECT_NE(saves[0].find("File too large"), std::string::npos) << saves[0];
    ASSERT_EQ(dialogs().size(), 1u) << "told once, not at every failed save";
    EXPECT_EQ(caption(dialogs().front()), "Прогресс не сохранён");

    // Space again: the next change is saved, and nobody is told anything more.
    dialogs().front()->dismiss();
    user()->setEnergy(10);
    mDriver->step();
    EXPECT_NE(readWhole(savePath()).find("\"ENERGY\":\"10\""), std::string::npos);
    EXPECT_FALSE(user()->isSaveFailing());
    {
        FullDisk full;
        user()->setEnergy(11);
        mDriver->step(2);
    }
    EXPECT_TRUE(dialogs().empty()) << "once a run";
}

// What keeps the progress from being saved decides what the player is asked to do about it; whatever it
// is, nothing on disk changes.
struct SaveTroubleCase {
    const char* name;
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

class SaveTroubleTest : public SaveTest, public ::testing::WithParamInterface<SaveTroubleCase> {
protected:
    // Every path below the data folder with the contents of its files.
    std::map<std::string, std::string> dataOnDisk() const {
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
        std::optional<FullDisk> full;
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
    std::ofstream(savePath(), std::ios::binary) << "{\"vars\":" + std::string(200000, '[');
    start();
    EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
    int aside = 0;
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
    EXPECT_EQ(user()->getIntData(WSave::Energy), 50);
    EXPECT_EQ(mGame->getCurrentScene(), mScene);
}
