// The first level's guide and the win dialog's, played through taps.
#include "LevelFixture.h"

#include "core/WGame.h"
#include "core/WUtils.h"
#include "play/WLevelTutorials.h"
#include "play/WWordRound.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"
#include "screens/WTutorialManager.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/SoftwareRenderer.h"
#include "engine/View.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

class TutorialTest : public LevelFixture {
protected:
    WMainGameTutorial* levelTutorial() {
        for (WTutorial* t : mGame->getTutorialManager()->getTutorials())
            if (auto* main = dynamic_cast<WMainGameTutorial*>(t)) return main;
        return nullptr;
    }
    bool clockRuns() {
        const float before = mScene->getTime();
        mDriver->step(3);
        return mScene->getTime() < before;
    }
    // The stages whose cloud is in sight: only the one being shown.
    std::vector<int> cloudsInSight(WMainGameTutorial* tutorial) {
        std::vector<int> shown;
        for (int stage = 1; stage <= 3; ++stage) {
            Node* cloud = WUtils::getChildByNameRecursevly(
                WUtils::getChildByNameRecursevly(tutorial->getLayout(), "STAGE_" + std::to_string(stage)), "CLOUD");
            bool visible = cloud != nullptr;
            for (Node* n = cloud; n && n != tutorial->getLayout(); n = n->getParent())
                visible = visible && n->isVisible();
            if (visible) shown.push_back(stage);
        }
        return shown;
    }
    WGameLetter* freeTileOf(char16_t c) {
        WGamePlane* plane = mScene->getPlane();
        for (int i = 0; i < plane->letterCount(); ++i)
            if (!plane->getLetter(i)->isInWord() && plane->getLetter(i)->getLetter() == c) return plane->getLetter(i);
        return nullptr;
    }
};

TEST_F(TutorialTest, StagesHoldTheClockAndTakeTapsAfterTheirDelay) {
    openLevel(0, true);
    WMainGameTutorial* tutorial = levelTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(mGame->getUser()->getBoolData(WSave::TutorialComplete)) << "marked as seen when it starts";
    EXPECT_EQ(tutorial->getStage(), 1);
    EXPECT_EQ(cloudsInSight(tutorial), std::vector<int>{1});
    EXPECT_FALSE(clockRuns());

    // Too early: the tap reaches nothing.
    tapTile(freeTileOf(mScene->getWord()[0]));
    EXPECT_EQ(tutorial->getStage(), 1);
    EXPECT_EQ(mScene->getPlane()->getWord().find_first_not_of(u'_'), std::u16string::npos);

    mDriver->advance(0.8f);
    tapTile(freeTileOf(mScene->getWord()[0]));
    EXPECT_TRUE(tutorial->isWaitingForFirstWord());
    EXPECT_EQ(mScene->getPlane()->getWord()[0], mScene->getWord()[0]) << "the closing tap also played";
    EXPECT_TRUE(clockRuns());

    spell(WUtils::toU8String(mScene->getWord().substr(1)));
    settle();
    EXPECT_EQ(tutorial->getStage(), 2);
    EXPECT_EQ(cloudsInSight(tutorial), std::vector<int>{2});
    EXPECT_FALSE(clockRuns());
    mDriver->advance(0.8f);
    mDriver->tap({360, 640});
    EXPECT_EQ(tutorial->getStage(), 3);
    EXPECT_EQ(cloudsInSight(tutorial), std::vector<int>{3});
    EXPECT_FALSE(clockRuns());
    mDriver->tap({360, 640});
    EXPECT_EQ(tutorial->getStage(), 3) << "each stage waits its 0.7 s";
    mDriver->advance(0.8f);
    mDriver->tap({360, 640});
    EXPECT_EQ(tutorial->getStage(), -1);
    EXPECT_TRUE(clockRuns());
    EXPECT_EQ(tutorial->getLayout()->getParent(), nullptr);
}

// Each later stage's cloud leaves in sight what its text talks about: the clock (stage 2), the clock's stars
// and the word count (stage 3).
TEST_F(TutorialTest, LaterStagesLeaveWhatTheyTalkAboutInSight) {
    openLevel(0, true);
    WMainGameTutorial* tutorial = levelTutorial();
    ASSERT_NE(tutorial, nullptr);
    mDriver->advance(0.8f);
    spell(WUtils::toU8String(mScene->getWord()));
    settle();
    auto* count = WUtils::getChild<ui::Text>(mScene, "WORDS_COUNT", true);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "1/10") << "the paused level counts the word that brought the stage";
    auto box = [](Node* node) {
        const Size s = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0});
        const Vec2 b = node->convertToWorldSpace({s.width, s.height});
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    const struct {
        int stage;
        std::vector<const char*> inSight;
    } cases[] = {{2, {"TIMER_BAR"}}, {3, {"TIMER_BAR", "STAR3", "WORDS_PILL", "WORDS_COUNT"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        ASSERT_EQ(tutorial->getStage(), c.stage);
        mDriver->advance(0.8f);  // the cloud has popped in
        Node* stage = WUtils::getChildByNameRecursevly(tutorial->getLayout(), "STAGE_" + std::to_string(c.stage));
        ASSERT_NE(stage, nullptr);
        const Rect cloud = box(WUtils::getChildByNameRecursevly(stage, "CLOUD"));
        for (const char* name : c.inSight) {
            Node* node = WUtils::getChildByNameRecursevly(mScene, name);
            ASSERT_NE(node, nullptr) << name;
            // A star marker is a node around its button.
            if (auto* star = node->getChildByName("STAR")) node = star;
            EXPECT_FALSE(cloud.intersectsRect(box(node))) << "the cloud covers " << name;
        }
        mDriver->tap({360, 100});
    }
}

// A window made wider or taller after launch shows bars beside the screen: the guide's dim lies over them too.
TEST_F(TutorialTest, GuideDimReachesTheBarsOfAWindowReshapedAfterLaunch) {
    openLevel(0, true);
    ASSERT_NE(levelTutorial(), nullptr);
    mDriver->advance(1.0f);
    expectDimReachesBars(reshapes());
}

// The guide's first stage pauses the level before its first frame: the clock bar shows a full clock in
// its own teal all the same, not the bar picture's plain grey.
TEST_F(TutorialTest, ClockBarIsFullAndTealUnderTheFirstStage) {
    openLevel(0, true);
    ASSERT_NE(levelTutorial(), nullptr);
    auto* bar = dynamic_cast<ui::LoadingBar*>(WUtils::getChildByNameRecursevly(mScene, "TIMER_BAR"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(clockRuns());
    EXPECT_EQ(bar->getColor(), WWordRound::kClockPlenty);
    EXPECT_EQ(bar->getOpacity(), 255);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
}

// A dialog opened over a tutorial stage, or a tutorial ending under a dialog, does not let the clock run
// while the other still covers the game.
TEST_F(TutorialTest, DialogAndTutorialBothHoldTheClock) {
    openLevel(0, true);
    WMainGameTutorial* tutorial = levelTutorial();
    ASSERT_NE(tutorial, nullptr);
    WDialogManager* dialogs = mScene->getDialogManager();

    RefPtr<WOkDialog> first(WOkDialog::create());
    first->loadFromFile("interface/dialogs/msg_box_ok.csb");
    dialogs->showDialog(first.get());
    dialogs->dismissDialog(first.get());
    EXPECT_EQ(tutorial->getStage(), 1);
    EXPECT_FALSE(clockRuns()) << "the tutorial stage still holds the game";

    mDriver->advance(0.8f);
    RefPtr<WOkDialog> second(WOkDialog::create());
    second->loadFromFile("interface/dialogs/msg_box_ok.csb");
    dialogs->showDialog(second.get());
    tutorial->setStage(-1);
    EXPECT_FALSE(clockRuns()) << "the dialog still holds the game";
    dialogs->dismissDialog(second.get());
    EXPECT_TRUE(clockRuns());
}

TEST_F(TutorialTest, LevelTutorialComesOnce) {
    openLevel(0, true);
    mGame->getTutorialManager()->clearTutorials();
    mScene->getDialogManager()->dismissAll();
    mGame->openLevel("e_nature", 1);
    mDriver->advance(0.6f);
    EXPECT_EQ(levelTutorial(), nullptr);
}

TEST_F(TutorialTest, WinDialogGuideOnTheFirstWinOfTheSecondLevel) {
    openLevel(0);
    for (int level : {0, 2}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(mGame->openLevel("e_nature", level));
        mDriver->advance(0.6f);
        mScene->setTime(30);
        mScene->onWin();
        for (WTutorial* t : mGame->getTutorialManager()->getTutorials())
            EXPECT_EQ(dynamic_cast<WWinGameTutorial*>(t), nullptr) << "only the second level's first win";
        EXPECT_FALSE(mGame->getUser()->getBoolData(WSave::TutorialScoreComplete));
        mScene->getDialogManager()->dismissAll();
    }
    ASSERT_TRUE(mGame->openLevel("e_nature", 1));
    mDriver->advance(0.6f);
    mScene->setTime(30);
    mScene->onWin();
    ASSERT_EQ(mGame->getTutorialManager()->getTutorials().size(), 1u);
    auto* win = dynamic_cast<WWinGameTutorial*>(mGame->getTutorialManager()->getTutorials().front());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getLayout()->getParent(), topDialog());
    mDriver->tap({360, 640});
    EXPECT_NE(win->getLayout()->getParent(), nullptr) << "too early";
    mDriver->advance(0.8f);
    mDriver->tap({360, 640});
    EXPECT_EQ(win->getLayout()->getParent(), nullptr);
    EXPECT_NE(topDialog(), nullptr) << "the dialog stays";

    mScene->getDialogManager()->dismissAll();
    mGame->getTutorialManager()->clearTutorials();
    mScene->onWin();
    EXPECT_TRUE(mGame->getTutorialManager()->getTutorials().empty()) << "shown once per profile";
}
