// The first level's guide and the win dialog's, played through taps.
#include "LevelFixture.h"

#include "board/WGameCell.h"
#include "board/WGameGrid.h"
#include "core/WApplication.h"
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
#include "engine/KeyCode.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SoftwareRenderer.h"
#include "engine/View.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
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
    // The clock has not run, so the bar's full and teal look cannot come from a running clock.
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

    // The RefPtr keeps the dialog alive through dismissing, for as long as the test uses it.
    RefPtr<WOkDialog> first(WOkDialog::create());
    first->loadFromFile("interface/dialogs/msg_box_ok.csb");
    dialogs->showDialog(first.get());
    // Opening and closing a dialog must give back only the dialog's own hold on the game, not the
    // one of the stage beneath.
    dialogs->dismissDialog(first.get());
    EXPECT_EQ(tutorial->getStage(), 1);
    EXPECT_FALSE(clockRuns()) << "the tutorial stage still holds the game";

    mDriver->advance(0.8f);
    RefPtr<WOkDialog> second(WOkDialog::create());
    second->loadFromFile("interface/dialogs/msg_box_ok.csb");
    dialogs->showDialog(second.get());
    // Now the other way round: the guide ends first, while the dialog is still open.
    tutorial->setStage(-1);
    EXPECT_FALSE(clockRuns()) << "the dialog still holds the game";
    dialogs->dismissDialog(second.get());
    // With both gone nothing holds the game any more.
    EXPECT_TRUE(clockRuns());
}

TEST_F(TutorialTest, LevelTutorialComesOnce) {
    openLevel(0, true);
    // The first guide is cleared away, so one found at the end could only be new.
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

namespace {

// A node's box in the world; a board piece's picture is centred on its origin, the rest start at theirs.
Rect worldBox(Node* node) {
    const Size s = node->getContentSize();
    const bool piece = dynamic_cast<WGameLetter*>(node) || dynamic_cast<WGameCell*>(node);
    const Rect local = piece ? Rect{-s.width / 2, -s.height / 2, s.width, s.height} : Rect{{0, 0}, s};
    return node->getNodeToWorldTransform().apply(local);
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

// A window of a shape: the shape it was launched at (which sets the design area) and, when reshaped, the
// shape it was dragged to afterwards (bars beside or above the design area).
struct Shape {
    const char* name;
    Size launch;
    Size reshaped;  // zero: as launched
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

const Shape kShapes[] = {
    {"540x960", {540, 960}, {}},
    {"launched_16x9", {1920, 1080}, {}},
    {"launched_21x9", {2520, 1080}, {}},
    {"launched_1x3", {360, 1080}, {}},
    {"reshaped_to_16x9", {540, 960}, {1920, 1080}},
    {"reshaped_to_21x9", {540, 960}, {2520, 1080}},
    {"reshaped_to_1x3", {540, 960}, {360, 1080}},
};

}  // namespace

// The guides at every shape of window: what they ask for or talk about stays bright or in sight, and their
// clouds stay inside the window.
class GuideShapeTest : public TutorialTest, public ::testing::WithParamInterface<Shape> {
protected:
    void launch() {
        View* view = Director::getInstance()->getView();
        view->setFrameSize(GetParam().launch);
        const Size design = designResolutionFor(GetParam().launch);
        view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    }
    void reshape() {
        if (GetParam().reshaped.width > 0) Director::getInstance()->getView()->setFrameSize(GetParam().reshaped);
    }
    Rect window() const { return Director::getInstance()->getView()->getFrameInDesign(); }
    Node* stagePart(int stage, const char* name) {
        Node* node = WUtils::getChildByNameRecursevly(levelTutorial()->getLayout(), "STAGE_" + std::to_string(stage));
        return node ? WUtils::getChildByNameRecursevly(node, name) : nullptr;
    }
    // The answer cells and the tiles dealt.
    std::vector<Node*> boardPieces() {
        std::vector<Node*> pieces;
        WGamePlane* plane = mScene->getPlane();
        for (int i = 0; i < plane->getWordGrid()->getCount(); ++i) pieces.push_back(plane->getWordGrid()->getCell(i));
        for (int i = 0; i < plane->letterCount(); ++i) {
            if (plane->getLetter(i)->isVisible()) pieces.push_back(plane->getLetter(i));
        }
        return pieces;
    }
    // Closes stage 1 with the first letter of the word and plays the rest of it: stage 2 comes up.
    void playFirstWord() {
        mDriver->advance(0.8f);
        spellAsked();
        settle();
    }
};

// Stage 1 asks the player to tap the tiles: they and the cells they go to are drawn as they are without the
// dim, which still darkens the rest of the window.
TEST_P(GuideShapeTest, StageOneLeavesTheTilesItAsksForBright) {
    launch();
    openLevel(1, true);  // two rows of tiles
    ASSERT_NE(levelTutorial(), nullptr);
    mDriver->advance(1.0f);  // faded and popped in
    reshape();
    View* view = Director::getInstance()->getView();
    SoftwareRenderer guided(*view);
    Director::getInstance()->render(guided);
    Node* dim = stagePart(1, "BKG");
    ASSERT_NE(dim, nullptr);
    dim->setVisible(false);
    SoftwareRenderer plain(*view);
    Director::getInstance()->render(plain);
    dim->setVisible(true);

    const auto pixel = [view](const SoftwareRenderer& frame, Vec2 design) {
        const Vec2 p = view->designToFrame(design);
        return frame.pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const std::vector<Node*> pieces = boardPieces();
    ASSERT_GE(pieces.size(), 12u);
    for (Node* piece : pieces) {
        const Rect box = worldBox(piece);
        int dimmed = 0;
        for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
                const Vec2 at{box.getMinX() + fx * box.size.width, box.getMinY() + fy * box.size.height};
                dimmed += !(pixel(guided, at) == pixel(plain, at));
            }
        }
        EXPECT_EQ(dimmed, 0) << "points of a tile or cell under the dim, at " << box.getMidX() << "," << box.getMidY();
    }
    const Rect shown = window();
    for (const Vec2 corner :
         {Vec2{shown.getMinX() + 2, shown.getMinY() + 2}, Vec2{shown.getMaxX() - 2, shown.getMaxY() - 2}})
        EXPECT_FALSE(pixel(guided, corner) == pixel(plain, corner)) << "the rest of the window is dimmed";
}

// Each stage's cloud sits above or below the board, never over the next word's tiles or its row, nor over what
// it talks about (stage 2 the clock, stage 3 its stars and the word count), and inside the window.
TEST_P(GuideShapeTest, CloudsStayClearOfTheBoardAndInsideTheWindow) {
    launch();
    openLevel(1, true);  // two rows of tiles under the row
    WMainGameTutorial* tutorial = levelTutorial();
    ASSERT_NE(tutorial, nullptr);
    reshape();
    const struct {
        int stage;
        std::vector<const char*> inSight;
    } cases[] = {{1, {}}, {2, {"TIMER_BAR"}}, {3, {"TIMER_BAR", "STAR3", "WORDS_PILL", "WORDS_COUNT"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        if (c.stage == 2) {
            playFirstWord();
            auto* count = WUtils::getChild<ui::Text>(mScene, "WORDS_COUNT", true);
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->getString(), "1/10") << "the paused level counts the word that brought the stage";
        }
        ASSERT_EQ(tutorial->getStage(), c.stage);
        mDriver->advance(0.8f);  // the cloud has popped in
        Node* cloudNode = stagePart(c.stage, "CLOUD");
        ASSERT_NE(cloudNode, nullptr);
        const Rect cloud = worldBox(cloudNode);
        EXPECT_TRUE(inside(cloud, window())) << "the cloud leaves the window";
        for (Node* piece : boardPieces())
            EXPECT_FALSE(cloud.intersectsRect(worldBox(piece))) << "the cloud covers a tile or a cell";
        for (const char* name : c.inSight) {
            Node* node = WUtils::getChildByNameRecursevly(mScene, name);
            ASSERT_NE(node, nullptr) << name;
            // A star marker is a node around its button.
            if (auto* star = node->getChildByName("STAR")) node = star;
            EXPECT_FALSE(cloud.intersectsRect(worldBox(node))) << "the cloud covers " << name;
        }
        if (c.stage > 1) mDriver->tap({360, 100});
    }
}

// The win dialog's guide leaves the dialog's title, stars and buttons in sight and stays inside the window.
TEST_P(GuideShapeTest, WinGuideLeavesTheDialogInSight) {
    launch();
    openLevel(1);
    reshape();
    mScene->setTime(30);
    mScene->onWin();
    mDriver->advance(1.5f);  // the dialog has come in
    ASSERT_EQ(mGame->getTutorialManager()->getTutorials().size(), 1u);
    auto* win = dynamic_cast<WWinGameTutorial*>(mGame->getTutorialManager()->getTutorials().front());
    ASSERT_NE(win, nullptr);
    Node* cloudNode = WUtils::getChildByNameRecursevly(win->getLayout(), "CLOUD");
    ASSERT_NE(cloudNode, nullptr);
    const Rect cloud = worldBox(cloudNode);
    EXPECT_TRUE(inside(cloud, window())) << "the cloud leaves the window";
    for (const char* name : {"LOC_WIN_TITLE", "STAR0", "STAR1", "STAR2", "BTN_CONTINUE", "BTN_RESET", "BTN_MENU"}) {
        Node* node = WUtils::getChildByNameRecursevly(topDialog(), name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_FALSE(cloud.intersectsRect(worldBox(node))) << "the cloud covers " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GuideShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

// Keys do what a tap does on a guide: a typed letter, Enter or Escape moves it on after the stage's delay; the
// letter that closes stage 1 is typed on the board, and Escape there pauses nothing.
TEST_F(TutorialTest, KeysMoveTheGuideOnAsTapsDo) {
    openLevel(0, true);
    WMainGameTutorial* tutorial = levelTutorial();
    ASSERT_NE(tutorial, nullptr);
    const std::string word = WUtils::toU8String(mScene->getWord());
    const std::string first(1, static_cast<char>(std::tolower(word[0])));
    mDriver->typeText(first);
    mDriver->step();
    EXPECT_EQ(tutorial->getStage(), 1) << "too early";
    EXPECT_EQ(mScene->getPlane()->getWord().find_first_not_of(u'_'), std::u16string::npos);

    mDriver->advance(0.8f);
    mDriver->typeText(first);
    mDriver->step();
    EXPECT_TRUE(tutorial->isWaitingForFirstWord()) << "the letter closes stage 1";
    EXPECT_EQ(mScene->getPlane()->getWord()[0], mScene->getWord()[0]) << "and is typed on the board";
    EXPECT_TRUE(clockRuns());

    mDriver->typeText(word.substr(1));
    settle();
    ASSERT_EQ(tutorial->getStage(), 2);
    mDriver->strokeKey(KeyCode::Enter);
    mDriver->step();
    EXPECT_EQ(tutorial->getStage(), 3) << "Enter";
    mDriver->strokeKey(KeyCode::Escape);
    mDriver->step();
    EXPECT_EQ(tutorial->getStage(), 3) << "each stage waits its 0.7 s";
    mDriver->advance(0.8f);
    mDriver->strokeKey(KeyCode::Escape);
    mDriver->step();
    EXPECT_EQ(tutorial->getStage(), -1) << "Escape";
    EXPECT_EQ(topDialog(), nullptr) << "the Escape that ends the guide does not pause the level";
    EXPECT_TRUE(clockRuns());
    EXPECT_EQ(mScene->getPlane()->getWord().find_first_not_of(u'_'), std::u16string::npos) << "the keys typed nothing";
}

// A letter typed while stage 2 shows is the next word's first: the guide gives way at once, even within its
// 0.7 s, and the letter lands on the board.
TEST_F(TutorialTest, TypingTheNextWordEndsTheGuideAndKeepsItsLetters) {
    openLevel(0, true);
    WMainGameTutorial* tutorial = levelTutorial();
    ASSERT_NE(tutorial, nullptr);
    const std::string word = WUtils::toU8String(mScene->getWord());
    mDriver->advance(0.8f);
    mDriver->typeText(word);
    settle();
    ASSERT_EQ(tutorial->getStage(), 2);
    const std::u16string next = mScene->getWord();
    std::string typed;
    for (char c : WUtils::toU8String(next).substr(0, 2)) typed += static_cast<char>(std::tolower(c));
    mDriver->typeText(typed);
    mDriver->step();
    EXPECT_EQ(tutorial->getStage(), -1);
    EXPECT_EQ(mScene->getPlane()->getWord().substr(0, 2), next.substr(0, 2)) << "no letter lost";
    EXPECT_TRUE(clockRuns());
}

TEST_F(TutorialTest, EscapeClosesStageOneAndTypesNothing) {
    openLevel(0, true);
    WMainGameTutorial* tutorial = levelTutorial();
    ASSERT_NE(tutorial, nullptr);
    mDriver->advance(0.8f);
    mDriver->strokeKey(KeyCode::Escape);
    mDriver->step();
    EXPECT_TRUE(tutorial->isWaitingForFirstWord());
    EXPECT_EQ(topDialog(), nullptr) << "no pause";
    EXPECT_EQ(mScene->getPlane()->getWord().find_first_not_of(u'_'), std::u16string::npos);
    EXPECT_TRUE(clockRuns());
}

// Enter and Escape move the win dialog's cloud on before the dialog hears them (Escape would leave for the
// episode list); once it is gone they are the dialog's again.
TEST_F(TutorialTest, WinGuideTakesEnterAndEscapeBeforeTheDialog) {
    openLevel(1);
    for (const KeyCode key : {KeyCode::Escape, KeyCode::Enter}) {
        SCOPED_TRACE(static_cast<int>(key));
        ASSERT_TRUE(mGame->openLevel("e_nature", 1));
        mDriver->advance(0.6f);
        mGame->getUser()->setBoolData(WSave::TutorialScoreComplete, false);
        mScene->setTime(30);
        mScene->onWin();
        ASSERT_EQ(mGame->getTutorialManager()->getTutorials().size(), 1u);
        auto* win = dynamic_cast<WWinGameTutorial*>(mGame->getTutorialManager()->getTutorials().front());
        ASSERT_NE(win, nullptr);
        WDialog* dialog = topDialog();
        mDriver->strokeKey(key);
        mDriver->step();
        EXPECT_NE(win->getLayout()->getParent(), nullptr) << "too early";
        EXPECT_EQ(topDialog(), dialog) << "the key taken before its time does not reach the dialog either";
        mDriver->advance(0.8f);
        mDriver->strokeKey(key);
        mDriver->step();
        EXPECT_EQ(win->getLayout()->getParent(), nullptr);
        EXPECT_EQ(topDialog(), dialog) << "the dialog stays";
        EXPECT_EQ(Director::getInstance()->getRunningScene(), mScene);
        mDriver->strokeKey(key);
        mDriver->advance(0.6f);
        EXPECT_NE(topDialog(), dialog) << "then the key is the dialog's: Menu, or Continue";
    }
}
