// The time attack played through taps: its clock, the one extra-time offer, the record and the hint lock.
#include "GameFixture.h"

#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "core/WConsts.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "play/WTimeAttack.h"
#include "play/WTimeAttackDialogs.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialogManager.h"
#include "shop/WShopDialog.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Stands in for the social service and keeps the calls in the order they came. Scores are kept
// without their board id, shown boards by id. The tests compare the whole vectors, so a call too
// many fails them just as a missing one does.
struct LeaderboardService : RecordingSocialService {
    std::vector<int> scores;
    std::vector<std::string> shown;
    void setLeaderboardScore(const std::string&, int score) override { scores.push_back(score); }
    void showLeaderboard(const std::string& id) override { shown.push_back(id); }
};

}  // namespace

class TimeAttackTest : public GameFixture {
protected:
    // Assets and strings are written before the game is made, and the service is set before the
    // scenes load. The two words are anagrams, so the same three tiles can spell either. The
    // closing assertion is fatal, so with no time attack scene the test bodies do not run.
    void SetUp() override {
        useBuiltAssets();
        writeAsset("data/episodes/time_attack/data.txt", "$en\r\nACT\r\n@@\r\n");
        writeAsset("data/episodes/e_nature/data.txt", "$en\r\nCAT\r\n@@\r\n");
        writeLocalization("en",
                          {{"ALPHABET", "EEAAIIOOTTNNSSRRLLDCUMPHGBFYWKV"}, {"LOC_RESET_TIME_ATTACK", "More time?"}});
        makeGame();
        auto leaderboard = std::make_unique<LeaderboardService>();
        // The plain pointer is taken before ownership moves to the game, and may be used only as
        // long as the game keeps this service.
        mLeaderboard = leaderboard.get();
        mGame->setSocialService(std::move(leaderboard));
        mGame->loadAllScenes();
        mGame->setLang("en");
        mGame->getUser()->setBoolData(WSave::FirstTimePlay, false);
        Director::getInstance()->runWithScene(mGame->runGame());
        mDriver->advance(1.0f);
        mGame->changeScene(WConsts::STIME_ATTACK, "");
        mDriver->advance(0.4f);
        mScene = dynamic_cast<WTimeAttack*>(mGame->getCurrentScene());
        ASSERT_NE(mScene, nullptr);
    }
    // The game clock runs during this wait too, so a caller comparing times must allow for about
    // 0.9 s.
    void spell(const std::u16string& word) {
        spellOn(mScene->getPlane(), word);
        mDriver->advance(0.9f);  // judged, the found word's moment, the next deal
    }
    WDialog* topDialog() {
        const auto& d = mScene->getDialogManager()->getDialogs();
        return d.empty() ? nullptr : d.back();
    }
    // Waits half a second before looking for the button, which also passes on the game clock
    // unless a dialog holds it. The tap lands on the middle of the button: half its content size,
    // turned from its own space into the world's. A missing button ends only this helper, and the
    // test goes on after it.
    void tapButton(Node* root, const char* name) {
        mDriver->advance(0.5f);
        Node* b = WUtils::getChildByNameRecursevly(root, name);
        ASSERT_NE(b, nullptr) << name;
        const Size s = b->getContentSize();
        mDriver->tap(b->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // Leaves 0.05 s on the clock and runs 0.2 s of frames, so time runs out without playing
    // through the 30 s.
    void runOut() {
        mScene->mTime = 0.05f;
        mDriver->advance(0.2f);
    }

    WTimeAttack* mScene = nullptr;
    LeaderboardService* mLeaderboard = nullptr;
};

TEST_F(TimeAttackTest, ClockStartsFullAndRightWordsTopItUp) {
    EXPECT_NEAR(mScene->mTime, 30.0f, 0.5f);
    mScene->mTime = 28.5f;
    spell(u"CAT");  // an anagram from the dictionary counts
    EXPECT_EQ(mScene->mScore, 1);
    EXPECT_LE(mScene->mTime, 30.0f) << "capped at 30";
    // The clock goes on running for the rest of the wait in spell(), so it is a little below the
    // cap by now.
    EXPECT_GT(mScene->mTime, 29.0f);
    auto* added = WUtils::getChild<ui::Text>(mScene, "TIME_ADDED", true);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isVisible());
    EXPECT_EQ(added->getString(), "+1 s") << "what the seconds shown went up by, 29 to 30";
    // Far enough from the cap for the whole gain to show: +4 here, where from 28.5 the cap left
    // room for only +1.
    mScene->mTime = 20.5f;
    spell(u"ACT");
    EXPECT_EQ(added->getString(), "+4 s");
    mDriver->advance(1);
    EXPECT_FALSE(added->isVisible()) << "it fades away";
    const float before = mScene->mTime;
    spell(u"TCA");
    EXPECT_EQ(mScene->mScore, 2);
    EXPECT_EQ(WStatistic::wrongWords, 1);
    // 0.9 s is the wait in spell(), and the tolerance leaves room for the taps. A further penalty
    // of a second would fail here.
    EXPECT_NEAR(mScene->mTime, before - 0.9f, 0.2f) << "a wrong answer costs only the time it took";
}

TEST_F(TimeAttackTest, OneOfferOfExtraTimeThenTheGameEnds) {
    spell(u"ACT");
    mGame->getUser()->setIntData(WSave::Energy, 25);  // exactly the price (24 opens the shop, below)
    runOut();
    auto* offer = dynamic_cast<WTimeAttackResetTimeDialog*>(topDialog());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(WUtils::getChild<ui::Text>(offer, "ENERGY_COUNT", true)->getString(), "25");
    // Compared exactly afterwards: a clock that is held is not touched, so even one frame's step
    // would show.
    const float held = mScene->mTime;
    mDriver->advance(1);
    EXPECT_EQ(mScene->mTime, held) << "the clock stands still under the offer";
    tapButton(offer, "BTN_CONTINUE");
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::Energy), 0);
    EXPECT_NEAR(mScene->mTime, 30.0f, 0.1f) << "refilled, not extended";
    EXPECT_EQ(topDialog(), nullptr);
    spell(u"ACT");
    runOut();
    auto* result = dynamic_cast<WTimeAttackDialog*>(topDialog());
    ASSERT_NE(result, nullptr) << "the second time-out ends the game without an offer";
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::TimeAttackScore), 2);
    // One word before the offer and one after it make 2. A single entry shows that the first
    // time-out, which ended in the offer, sent no score.
    EXPECT_EQ(mLeaderboard->scores, std::vector<int>{2});
}

TEST_F(TimeAttackTest, RefusingOrLackingEnergy) {
    mGame->getUser()->setIntData(WSave::Energy, 24);
    runOut();
    WDialog* offer = topDialog();
    tapButton(offer, "BTN_CONTINUE");
    EXPECT_NE(dynamic_cast<WShopDialog*>(topDialog()), nullptr) << "the shop opens over the offer";
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::Energy), 24);
    mScene->getDialogManager()->dismissDialog(topDialog());
    EXPECT_EQ(topDialog(), offer) << "the offer stays";
    tapButton(offer, "BTN_NO");
    mDriver->step(2);
    EXPECT_NE(dynamic_cast<WTimeAttackDialog*>(topDialog()), nullptr) << "a refusal ends the game on the next frame";
}

// Calls the end of the game directly with a set score and record. A tie is no new record: 12
// against 12 shows NO_RECORD, 13 shows NEW_RECORD. The record is saved by the time the result is
// up, so a comparison made after saving would see 13 against 13 and miss it.
TEST_F(TimeAttackTest, ResultComparesWithTheRecordBeforeTheGame) {
    const struct {
        int record, words;
        bool beaten;
    } cases[] = {{12, 12, false}, {12, 13, true}, {12, 5, false}, {0, 0, false}};  // a lower score keeps the record
    for (const auto& c : cases) {
        mGame->getUser()->setIntData(WSave::TimeAttackScore, c.record);
        mScene->mScore = c.words;
        mScene->onLose();
        WDialog* result = topDialog();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(WUtils::getChildByNameRecursevly(result, "NEW_RECORD")->isVisible(), c.beaten);
        EXPECT_EQ(WUtils::getChildByNameRecursevly(result, "NO_RECORD")->isVisible(), !c.beaten);
        EXPECT_EQ(mGame->getUser()->getIntData(WSave::TimeAttackScore), std::max(c.record, c.words));
        // Clears the result, so that the next case starts with no dialog open.
        mScene->getDialogManager()->dismissAll();
    }
}

TEST_F(TimeAttackTest, HintLocksForFiveSeconds) {
    mGame->getUser()->setIntData(WSave::Energy, 20);
    tapButton(mScene, "HINT_LETTER");
    // The hint fills the first cell of the asked word, ACT, and takes 5 of the 20 energy.
    EXPECT_EQ(mScene->getPlane()->getWord()[0], u'A');
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::Energy), 15);
    auto* button = WUtils::getChild<ui::Button>(mScene, "HINT_LETTER", true);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->getChildByName("DISABLE")->isVisible());
    // The two waits close in on the end of the lock: still locked 4.5 s after the tap, free again
    // by 5.1 s.
    mDriver->advance(4.5f);
    EXPECT_FALSE(button->isEnabled());
    mDriver->advance(0.6f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->getChildByName("ENABLE")->isVisible());
}

TEST_F(TimeAttackTest, HintIsIgnoredWhileAWrongRowIsJudged) {
    mGame->getUser()->setIntData(WSave::Energy, 20);
    spellOn(mScene->getPlane(), u"TAC");
    Node* hint = WUtils::getChildByNameRecursevly(mScene, "HINT_LETTER");
    const Size s = hint->getContentSize();
    // Tapped by hand because tapButton() first waits 0.5 s, by which time the judging would be
    // over.
    mDriver->tap(hint->convertToWorldSpace({s.width / 2, s.height / 2}));  // within the 0.1 s of judging
    mDriver->advance(0.4f);
    // The wrong row has been cleared and no hinted letter was put in it.
    EXPECT_EQ(mScene->getPlane()->getWord(), u"___");
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::Energy), 20);
}

TEST_F(TimeAttackTest, PauseContinueResumesTheGame) {
    spell(u"ACT");
    mDriver->strokeKey(KeyCode::Escape);
    WDialog* pause = topDialog();
    // The pause and the result are the same dialog class, so this cast alone does not tell them
    // apart.
    ASSERT_NE(dynamic_cast<WTimeAttackDialog*>(pause), nullptr);
    tapButton(pause, "BTN_LEADER");
    EXPECT_EQ(mLeaderboard->shown, std::vector<std::string>{"timeattack"}) << "the pause offers the leaderboard";
    EXPECT_EQ(topDialog(), pause) << "and stays open";
    tapButton(pause, "BTN_CONTINUE");
    EXPECT_EQ(topDialog(), nullptr);
    mDriver->advance(0.8f);
    EXPECT_EQ(mScene->mScore, 1) << "the game goes on where it stopped";

    mDriver->strokeKey(KeyCode::Escape);
    ASSERT_NE(topDialog(), nullptr);
    mDriver->strokeKey(KeyCode::Escape);
    EXPECT_EQ(topDialog(), nullptr) << "the key that paused resumes";
}

// The result names only nodes it has (its own animation script), and its Menu opens the episode list at
// the top, where the time attack is, however far the list was scrolled before.
TEST_F(TimeAttackTest, ResultLogsNoMissingNodeAndItsMenuOpensTheListAtTheTop) {
    auto* list = mGame->changeScene(WConsts::SEPISODES, "");
    mDriver->advance(0.5f);
    auto* scroll = dynamic_cast<ui::ScrollView*>(WUtils::getChildByNameRecursevly(list, "SCROLL"));
    ASSERT_NE(scroll, nullptr);
    // Makes the content three times the height of the view, so there is something to scroll
    // however few episodes the list holds.
    scroll->setInnerContainerSize({scroll->getContentSize().width, scroll->getContentSize().height * 3});
    scroll->jumpToBottom();
    // Without a real offset here, the final check for 0 would pass without proving anything.
    ASSERT_GT(scroll->getScrollOffset(), 0);
    mGame->changeScene(WConsts::STIME_ATTACK, "");
    mDriver->advance(0.5f);
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it must be taken off before the test
    // returns. Keep assertions that return early out of the stretch up to the reset.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    // With the offer marked as already made, the first time-out goes straight to the result.
    mScene->mResetOffered = true;
    runOut();
    mDriver->advance(1.5f);
    setLogSink({});
    WDialog* result = topDialog();
    ASSERT_NE(dynamic_cast<WTimeAttackDialog*>(result), nullptr);
    for (const std::string& line : lines) EXPECT_EQ(line.find("has no node"), std::string::npos) << line;
    tapButton(result, "BTN_MENU");
    mDriver->advance(0.5f);
    // The same list object comes back, so the scroll pointer taken earlier still belongs to the
    // scene on show.
    EXPECT_EQ(mGame->getCurrentScene(), list);
    EXPECT_EQ(scroll->getScrollOffset(), 0);
}
