// A running level's steady frames, in which only the clock runs, and the still screens' frames allocate
// nothing on the heap. Counted on the game's thread by this program's replacement operator new, so other
// threads and the test runner do not count; an allocation count, not a time, so it is the same in every build.
#include "LevelFixture.h"

#include "CountingAllocator.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "menus/WEpisodeSelection.h"
#include "menus/WOptionsDialog.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialogManager.h"
#include "shop/WShopDialog.h"

#include "engine/ActionManager.h"
#include "engine/Director.h"

#include <filesystem>
#include <fstream>

namespace {

struct SteadyCase {
    const char* name;
    bool guide;  // the first level's guide runs beside the level
    int words;   // words played before the steady stretch
};

void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.name; }

WDialog* topDialogOf(WScene* scene) {
    const auto& dialogs = scene->getDialogManager()->getDialogs();
    return dialogs.empty() ? nullptr : dialogs.back();
}

// The fixture opens the level from the play menu of a fresh profile, so the menu's first-run hand still runs
// under the level, as after a start straight into one, unless the guide has taken its place.
const SteadyCase kCases[] = {
    {"JustOpened", false, 0},
    {"AfterWords", false, 2},
    {"WithTheGuide", true, 0},
};

}  // namespace

class SteadyFrameTest : public LevelFixture, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyFrameTest, AllocatesNothing) {
    const SteadyCase& c = GetParam();
    openLevel(0, c.guide);
    for (int i = 0; i < c.words; ++i) {
        spellAsked();
        settle();
    }
    mDriver->advance(1.0f);  // what a first frame builds once is built by now
    const long before = counting::allocationsOnThisThread();
    mDriver->advance(2.0f);
    EXPECT_EQ(counting::allocationsOnThisThread() - before, 0) << "heap allocations in two seconds of frames";
    EXPECT_EQ(mScene->getCompleteWords(), c.words);  // still the level, no dialog or win in the way
}

INSTANTIATE_TEST_SUITE_P(RunningLevel, SteadyFrameTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SteadyCase>& p) { return std::string(p.param.name); });

// A word found, from its first tap until the next word is dealt, once its tiles and their moves are made
// (the same word asked again): the taps and tile moves, the sign, the sound, the counters, the save and
// the deal allocate no more than 20 times between them. A new word may still make a tile for a letter the
// board has not had; the bench counts words of the real levels.
TEST_F(LevelFixture, AWordAllocatesLittle) {
    openLevel(2);
    for (int i = 0; i < 2; ++i) {
        spellAsked();
        settle();
    }
    const long before = counting::allocationsOnThisThread();
    for (int i = 0; i < 3; ++i) {
        spellAsked();
        settle();
    }
    const long perWord = (counting::allocationsOnThisThread() - before) / 3;
    ASSERT_EQ(mScene->getCompleteWords(), 5);
    EXPECT_LE(perWord, 20) << "heap allocations per word";
}

// The still screens, as a player leaves them open with a cooling row counting down where they have one:
// once shown, their frames allocate nothing, and nothing on them asks for the next frame, so the window's
// loop sleeps until the countdown's next second. The clock stands still, so no countdown moves on here.
class StillScreenTest : public LevelFixture {
protected:
    void SetUp() override {
        const std::time_t now = WClock::now();
        WClock::set([now] { return now; });
    }
    void TearDown() override { WClock::set({}); }

    // The play menu of a profile past its first run and the level's guide, with both cooldown rows cooling,
    // and the day's bonus over it unless it was taken.
    void toMenu(bool bonusTaken = false) {
        const std::string cooling = std::to_string(WUtils::getTime() - 60);
        writeAsset("data/episodes/e_animals/info.txt", R"({"price":"99"})");
        std::filesystem::create_directories(mData);
        std::ofstream(mData / "user.json") << R"({"vars":{"FIRST_TIME_PLAY":"0","TUTORIAL_COMPLETE":"1",)"
                                           << R"("INAPPTIME_show_ads":")" << cooling << R"(",)"
                                           << (bonusTaken ? R"("DAILY_BONUS_LAST_DATE":"999999",)" : "")
                                           << R"("INAPPTIME_star_ads":")" << cooling << R"("}})";
        load();
        mGame->setLang("en");
        engine::Director::getInstance()->runWithScene(mGame->runGame());
        mDriver->advance(1.5f);
    }
    void expectStill() {
        mDriver->advance(2.0f);  // entrances played, what a first frame or second builds once built
        const long before = counting::allocationsOnThisThread();
        mDriver->advance(3.0f);
        EXPECT_EQ(counting::allocationsOnThisThread() - before, 0) << "heap allocations in three seconds of frames";
        EXPECT_GT(engine::Director::getInstance()->getTimeToNextWork(), 0) << "something asks for every frame";
    }
};

// The play menu's owl rocks for ever, slowly enough to be drawn at the ambient rate: nothing else runs on
// the still menu, so the loop steps it only then. A tile's move in a level is drawn at every frame.
TEST_F(StillScreenTest, PlayMenuRocksAtTheAmbientRate) {
    toMenu(true);
    mDriver->advance(2.0f);  // the entrance played
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getActionManager()->runningActions(), engine::ActionManager::Running::OnlyAmbient);
    EXPECT_NEAR(director->getTimeToNextWork(), engine::Director::AmbientInterval, 1e-6);
}

TEST_F(LevelFixture, ATileMoveIsNotAmbient) {
    openLevel(0);
    mDriver->advance(2.0f);
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    ASSERT_NE(actions->runningActions(), engine::ActionManager::Running::Some) << "the level stands still";
    tapTile(mScene->getPlane()->getLetter(0));
    mDriver->step();
    EXPECT_EQ(actions->runningActions(), engine::ActionManager::Running::Some) << "the tile moves";
}

TEST_F(StillScreenTest, Shop) {
    toMenu();
    mGame->changeScene(WConsts::SSHOP, "");
    expectStill();
    EXPECT_TRUE(WUtils::getChildByNameRecursevly(mGame->getCurrentScene(), "TIME")->isVisible()) << "a row cools";
}

TEST_F(StillScreenTest, ShopDialogOverALevel) {
    toMenu();
    ASSERT_TRUE(mGame->openLevel("e_nature", 0));
    mDriver->advance(1.0f);
    WShopDialog::show();
    expectStill();
    ASSERT_NE(topDialogOf(mGame->getCurrentScene()), nullptr);
}

TEST_F(StillScreenTest, EpisodeListWithTheMoreStarsDialog) {
    toMenu();
    auto* list = dynamic_cast<WEpisodeSelection*>(mGame->changeScene(WConsts::SEPISODES, ""));
    ASSERT_NE(list, nullptr);
    expectStill();  // the list itself, before its dialog holds it
    // A tap on the second episode, locked at a price beyond the balance, opens the dialog as in the game,
    // its video button's pulse included, which stands still while the video cools.
    list->onPlayClick(nullptr, mGame->getDataBase()->getEpisode(1));
    auto* dialog = dynamic_cast<WEpisodeMoreStarsDialog*>(topDialogOf(list));
    ASSERT_NE(dialog, nullptr);
    expectStill();
    EXPECT_TRUE(WUtils::getChildByNameRecursevly(dialog, "TIME")->isVisible()) << "its row cools";
}

TEST_F(StillScreenTest, OptionsOverThePlayMenu) {
    toMenu();
    mGame->getCurrentScene()->showDialog(WOptionsDialog::create());
    expectStill();
    ASSERT_NE(topDialogOf(mGame->getCurrentScene()), nullptr);
}

TEST_F(StillScreenTest, PausedLevel) {
    toMenu();
    ASSERT_TRUE(mGame->openLevel("e_nature", 0));
    mDriver->advance(1.0f);
    mGame->getCurrentScene()->doBack();
    expectStill();
    ASSERT_NE(topDialogOf(mGame->getCurrentScene()), nullptr);
}
