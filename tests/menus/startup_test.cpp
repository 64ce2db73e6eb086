// The desktop start as it is shipped: the game booted through the desktop app with its own services, and the
// rewards that depend on how start-up wired them reached by taps.
#include "GameFixture.h"

#include "core/WApplication.h"
#include "core/WConsts.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "menus/WEpisodeSelection.h"
#include "platform/desktop/WDesktopApp.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"
#include "screens/WTransitionCrossFade.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/SoftwareRenderer.h"
#include "engine/View.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

using namespace engine;

// A returning player (past the first run and the first level, today's daily bonus taken) launches the
// desktop app: the splash is on.
class DesktopLaunchTest : public GameFixture {
protected:
    void SetUp() override {
        useBuiltAssets(true);
        std::filesystem::create_directories(mData);
        std::ofstream(mData / "user.json")
            << R"({"vars":{"FIRST_TIME_PLAY":"0","TUTORIAL_COMPLETE":"1","DAILY_BONUS_LAST_DATE":")"
            << std::time(nullptr) / 86400 << R"("},"episodes":[]})";
        ASSERT_TRUE(mDriver->launch(mApp));
        mGame = WGame::getGame();
        ASSERT_NE(mGame, nullptr);
    }

    WDesktopApp mApp;
};

// The splash carries its half of the change to the menu: it fades out over the length of the change, so
// the menu and its entrance show through it from the start and nothing of it is left at the end.
TEST_F(DesktopLaunchTest, SplashFadesAwayOverTheMenuComingIn) {
    Director* director = Director::getInstance();
    WTransitionCrossFade* change = nullptr;
    for (int frame = 0; frame < 200 && change == nullptr; ++frame) {
        mDriver->step();
        change = dynamic_cast<WTransitionCrossFade*>(director->getRunningScene());
    }
    ASSERT_NE(change, nullptr) << "the splash hands over with the cross change";
    Scene* splash = change->getOutScene();
    Scene* menu = change->getInScene();
    ASSERT_EQ(splash, mGame->getScene("SPLASH"));
    ASSERT_EQ(menu, mGame->getScene(WConsts::SPLAY));

    // How much of the splash a frame still shows: the largest difference, over a grid of pixels, between
    // the frame on the screen and the menu drawn alone as it stands.
    View& view = *director->getView();
    auto splashLeft = [&] {
        SoftwareRenderer shown(view), alone(view);
        director->render(shown);
        alone.beginFrame(Color4F::from(WConsts::backgroundColor));
        menu->visit(alone, AffineTransform::identity(), 255, Color3B::white());
        alone.endFrame();
        int most = 0;
        for (int y = 0; y < shown.getHeight(); y += 8) {
            for (int x = 0; x < shown.getWidth(); x += 8) {
                const Color4B a = shown.pixelAt(x, y), b = alone.pixelAt(x, y);
                most = std::max({most, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
        return most;
    };
    std::vector<int> left;
    while (director->getRunningScene() == change) {
        left.push_back(splashLeft());
        mDriver->step();
    }
    ASSERT_GE(left.size(), 6u) << "the change runs over several frames";
    EXPECT_GT(left.front(), 200) << "the change starts from the whole splash";
    for (std::size_t i = 1; i < left.size(); ++i) EXPECT_LE(left[i], left[i - 1]) << "frame " << i;
    EXPECT_LT(left[left.size() / 2], left.front() * 3 / 4) << "half-way the menu shows through";
    // A sixth of full contrast: less than the splash's white over the menu's background (51) if the white stayed.
    EXPECT_LE(left.back(), 42) << "the last frame of the change has all but lost the splash";

    EXPECT_EQ(director->getRunningScene(), menu);
    EXPECT_EQ(mGame->getCurrentScene(), menu);
    EXPECT_FALSE(splash->isRunning());
    EXPECT_TRUE(director->getScheduler()->isTargetPaused(splash)) << "the splash stops for good";
}

class DesktopStartTest : public DesktopLaunchTest {
protected:
    void SetUp() override {
        DesktopLaunchTest::SetUp();
        if (HasFatalFailure()) return;
        mDriver->advance(1.5f);  // the splash loads everything and hands over to the menu
        ASSERT_EQ(mGame->getCurrentScene(), mGame->getScene(WConsts::SPLAY));
    }
    WUser* user() { return mGame->getUser(); }
    int energy() { return user()->getIntData(WSave::Energy); }
    WScene* scene() { return mGame->getCurrentScene(); }
    WDialog* topDialog() {
        const auto& dialogs = scene()->getDialogManager()->getDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    // Taps the centre of the node called name below root, then lets the frames run.
    void tap(Node* root, const std::string& name, float wait = 0.5f) {
        Node* node = WUtils::getChildByNameRecursevly(root, name);
        ASSERT_NE(node, nullptr) << name;
        const Size s = node->getContentSize();
        mDriver->tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
        mDriver->advance(wait);
    }
    // Taps the "Get" button of a shop row.
    void tapRow(const std::string& row) { tap(WUtils::getChildByNameRecursevly(scene(), row), "BTN_GET"); }
    void closeMessage() {
        ASSERT_NE(topDialog(), nullptr) << "a reward message";
        tap(topDialog(), "BTN_OK");
        EXPECT_EQ(topDialog(), nullptr);
    }
};

TEST_F(DesktopStartTest, RewardsReachThePlayerThroughTheDesktopServices) {
    tap(scene(), "BTN_SHOP");
    ASSERT_EQ(scene(), mGame->getScene(WConsts::SSHOP));

    int before = energy();
    tapRow("INAPP_SHOW_ADS");
    EXPECT_EQ(energy(), before + 10) << "the desktop video finishes at once and the advertisement callback pays";
    closeMessage();

    // Facebook: the first tap logs in, the second asks for invitations; the network's reply names the friends.
    before = energy();
    tapRow("INAPP_FB_INVITE");
    tapRow("INAPP_FB_INVITE");
    IWSocialShare* fb = mGame->getSocialShare(WConsts::SS_FACEBOOK);
    ASSERT_NE(fb, nullptr);
    EXPECT_TRUE(fb->isLoggedIn());
    fb->onEvent(R"({"name":"invite","users":["f1","f2"]})");
    mDriver->advance(0.5f);
    EXPECT_EQ(user()->getStringData(WSave::FBInvatedUsers), "f1,f2");
    EXPECT_EQ(energy(), before + 2 * 2);
    scene()->getDialogManager()->dismissAll();

    // VK, for Russian players: log in, say yes to the group, and the desktop network answers the join.
    mGame->setLang("ru");
    mGame->changeScene(WConsts::SPLAY, "");
    mDriver->advance(0.5f);
    tap(scene(), "BTN_SHOP");
    before = energy();
    tapRow("INAPP_VK_JOIN");
    tapRow("INAPP_VK_JOIN");
    ASSERT_NE(topDialog(), nullptr) << "the join question";
    tap(topDialog(), "BTN_YES");
    EXPECT_TRUE(user()->getBoolData("VK_JOIN"));
    EXPECT_EQ(energy(), before + 10);
    closeMessage();

    WDailyQuestsManager* quests = mGame->getDailyQuestsManager();
    ASSERT_NE(quests, nullptr);
    EXPECT_FALSE(quests->isAvail()) << "the desktop has no quests of its own";
    before = energy();
    quests->onQuestCompleted(R"({"energy":3})");
    mDriver->advance(0.5f);
    EXPECT_EQ(energy(), before + 3);
    closeMessage();

    mGame->changeScene(WConsts::SPLAY, "");
    mDriver->advance(0.5f);
    tap(scene(), "BTN_PLAY");
    auto* list = dynamic_cast<WEpisodeSelection*>(scene());
    ASSERT_NE(list, nullptr);
    WEpisode* animals = mGame->getDataBase()->getEpisode(1);
    user()->setIntData(WSave::StarsCount, WUtils::toInt(animals->getInfo("price")) - 1);
    tap(list->getScrollView()->getChildren()[2], "EPISODE_PLAY");
    ASSERT_NE(dynamic_cast<WEpisodeMoreStarsDialog*>(topDialog()), nullptr) << "one star short";
    const int stars = user()->getIntData(WSave::StarsCount);
    before = energy();
    tap(topDialog(), "BTN_BUY", 1.5f);
    EXPECT_EQ(user()->getIntData(WSave::StarsCount), stars + 1) << "the video gives one star";
    EXPECT_EQ(energy(), before) << "and no energy";
}
