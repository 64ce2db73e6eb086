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

#include <sys/resource.h>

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
                                 {"LOC_SAVE_FAILED_DESC", "Освободите место"}});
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
    std::string caption(WDialog* dialog) {
        auto* text = WUtils::getChild<ui::Text>(dialog, "CAPTION", true);
        return text != nullptr ? text->getString() : std::string();
    }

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

TEST_F(SaveTest, SaveThatCannotBeReadIsNeverReplacedAndThePlayerIsTold) {
    fs::create_directories(savePath() / "inside");
    start();
    user()->setEnergy(7);
    mDriver->step(2);
    EXPECT_TRUE(fs::is_directory(savePath() / "inside"));
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(caption(dialogs().front()), "Прогресс не сохранён");
}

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
