// The Android app started as on a phone (the native start-up hook, then launch) with the stand-ins of the
// app's Java part answering on their own threads: each native callback logs its line and what it reports
// reaches the game on the main thread.
#include "JavaVm.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "platform/android/AndroidApp.h"
#include "platform/android/WAndroidServices.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"
#include "services/WCallbacks.h"
#include "shop/WShop.h"

#include "engine/HeadlessDriver.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace fs = std::filesystem;

class AndroidGameTest : public ::testing::Test {
protected:
    AndroidGameTest() {
        javaEnv();
        mData = fs::temp_directory_path() / ("orvello-android-" + std::to_string(::getpid()));
        // A test process that died with this pid left its profile there: not this test's.
        std::error_code error;
        fs::remove_all(mData, error);
        engine::HeadlessDriver::Options options;
        options.assetRoot = ORVELLO_BUILT_ASSETS;
        options.writablePath = mData.string();
        mDriver = std::make_unique<engine::HeadlessDriver>(options);
    }

    ~AndroidGameTest() override {
        awaitJavaAnswers();
        WGame::setGame(nullptr);
        mDriver.reset();
        std::error_code error;
        fs::remove_all(mData, error);
    }

    // The engine's activity calls the start-up hook, then the engine launches the app; the splash screen
    // loads everything and gives way to the play menu.
    void launch() {
        orvello_android_app_init();
        mApp = dynamic_cast<AndroidApp*>(engine::Application::getInstance());
        ASSERT_NE(mApp, nullptr);
        ASSERT_TRUE(mDriver->launch(*mApp));
        mDriver->advance(1.5f);
        mGame = WGame::getGame();
        ASSERT_NE(mGame->getCurrentScene(), nullptr);
        ASSERT_EQ(mGame->getCurrentScene()->getName(), WConsts::SPLAY);
        mLaunchCalls = takeJavaCalls();
    }

    int energy() const { return mGame->getUser()->getIntData(WSave::Energy); }

    // Waits for the Java threads' callbacks and checks that they queued their work instead of doing it.
    void awaitCallbacksStillQueued(int energyBefore) {
        awaitJavaAnswers();
        EXPECT_EQ(energy(), energyBefore) << "nothing is granted on a Java thread";
    }

    fs::path mData;
    std::unique_ptr<engine::HeadlessDriver> mDriver;
    AndroidApp* mApp = nullptr;
    WGame* mGame = nullptr;
    std::string mLaunchCalls;
};

TEST_F(AndroidGameTest, StartUpAttachesTheAndroidServicesAndLogsBothLines) {
    struct Line {
        std::string text;
        bool gameSet;
        std::string scene;
    };
    std::vector<Line> lines;
    engine::setLogSink([&](const std::string& text) {
        WGame* game = WGame::getGame();
        lines.push_back(
            {text, game != nullptr, game && game->getCurrentScene() ? game->getCurrentScene()->getName() : ""});
    });
    WGame::setGame(nullptr);
    orvello_android_app_init();
    auto* app = dynamic_cast<AndroidApp*>(engine::Application::getInstance());
    ASSERT_NE(app, nullptr) << "the start-up hook makes the Android app";
    orvello_android_app_init();
    EXPECT_EQ(engine::Application::getInstance(), app) << "one app for the process";
    ASSERT_TRUE(mDriver->launch(*app));
    engine::setLogSink({});

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "D/main: INIT GAME IN ANDROID1");
    EXPECT_FALSE(lines[0].gameSet) << "logged before the game object is made";
    EXPECT_EQ(lines[1].text, "D/main: INIT GAME IN ANDROID5");
    EXPECT_EQ(lines[1].scene, "SPLASH") << "logged once the splash screen runs";

    WGame* game = WGame::getGame();
    EXPECT_NE(dynamic_cast<WGoogleSocialService*>(game->getSocialService()), nullptr);
    EXPECT_NE(dynamic_cast<WGoogleAdsManager*>(game->getAdsManager()), nullptr);
    EXPECT_NE(dynamic_cast<WGoogleStatisticManager*>(game->getStatisticManager()), nullptr);
    EXPECT_NE(dynamic_cast<WFacebookSocialShare*>(game->getSocialShare("FB")), nullptr);
    EXPECT_NE(dynamic_cast<WVKSocialShare*>(game->getSocialShare("VK")), nullptr);
    EXPECT_EQ(game->getSocialShare("FB")->getId(), "FB");
    EXPECT_EQ(game->getSocialShare("VK")->getId(), "VK");
    EXPECT_NE(dynamic_cast<WGoogleDailyQuestsManager*>(game->getDailyQuestsManager()), nullptr);
    // The game's init cleared old reminders through the Java part; nothing else is asked before loading.
    EXPECT_EQ(takeJavaCalls(), "AppActivity.clearAllNotifications()");
}

TEST_F(AndroidGameTest, AWatchedVideoFromTheShopGrantsItsEnergyOnTheNextFrame) {
    launch();
    LogCapture log;
    const int before = energy();
    WShop::clickInapp(WConsts::inappShowAds);
    awaitCallbacksStillQueued(before);
    EXPECT_NE(takeJavaCalls().find("AdsManager.showAds(128)"), std::string::npos);
    EXPECT_TRUE(log.contains("D/ADS: adsCallback(type:128 done:1)"));
    mDriver->step();

    const int rewarded = before + WConsts::inappsMap.at(WConsts::inappShowAds).amount;
    EXPECT_EQ(energy(), rewarded);

    // A banner has no result: a report of one closing, while the video's placement is still the last one,
    // is logged and earns nothing.
    callJava("org/orvello/app/AdsManager", "reportClosed", "8");
    awaitJavaAnswers();
    EXPECT_TRUE(log.contains("D/ADS: adsCallback(type:8 done:1)"));
    mDriver->step(2);
    EXPECT_EQ(energy(), rewarded);
}

TEST_F(AndroidGameTest, AnOfferWallCreditGrantsTheCredits) {
    launch();
    LogCapture log;
    const int before = energy();
    mGame->getAdsManager()->showOffer(WAds::OfferWall);
    awaitCallbacksStillQueued(before);
    EXPECT_TRUE(log.contains("D/ADS: offerCallback(credits:30)"));
    mDriver->step();
    EXPECT_EQ(energy(), before + 30);
}

TEST_F(AndroidGameTest, ACompletedQuestGrantsItsRewardAndIsRecorded) {
    launch();
    LogCapture log;
    const int before = energy();
    const int crowns = mGame->getUser()->getIntData(WSave::CrownScore);
    const std::string quest = R"({"energy":3,"crown":5,"id":"q-🦔"})";
    callJava("org/orvello/app/DailyQuestsManager", "completeQuest", quest);
    awaitCallbacksStillQueued(before);
    EXPECT_TRUE(log.contains("D/Quests: onCompleted(" + quest + ")"));
    mDriver->step();
    EXPECT_EQ(energy(), before + 3);
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::CrownScore), crowns + 5);
    EXPECT_NE(takeJavaCalls().find(R"(StatisticManager.sendEvent("daily_quest_complete", )"), std::string::npos);
}

TEST_F(AndroidGameTest, ShareResultsAndSocialEventsReachTheirNetwork) {
    launch();
    LogCapture log;
    IWSocialShare* facebook = mGame->getSocialShare("FB");
    facebook->login();
    const int before = energy();
    WShop::clickInapp(WConsts::inappFBInvite);  // logged in: asks the network to invite friends
    awaitCallbacksStillQueued(before);
    EXPECT_TRUE(log.contains(R"(D/SocialShare: onEventCallback({"name":"invite","users":["fb-1","fb-2"]}))"));
    mDriver->step();
    EXPECT_EQ(energy(), before + 2 * WConsts::inappsMap.at(WConsts::inappFBInvite).amount);
    EXPECT_EQ(mGame->getUser()->getStringData(WSave::FBInvatedUsers), "fb-1,fb-2");

    // VK's friend list, with a Cyrillic name, lands where the invite dialog reads it.
    mGame->getSocialShare("VK")->sendEvent(R"({"name":"get_friends"})");
    awaitJavaAnswers();
    mDriver->step();
    EXPECT_EQ(WVKCallback::mFriends, R"({"name":"get_friends","users":[{"id":"7","name":"Аня","avatar":""}]})");

    struct Shares : IWSocialShareCallback {
        std::vector<bool> results;
        void onShare(bool ok) override { results.push_back(ok); }
        void onEvent(const std::string&) override {}
    };
    auto owned = std::make_unique<Shares>();
    Shares* shares = owned.get();
    facebook->setCallback(std::move(owned));
    facebook->share("Ten words!");
    awaitJavaAnswers();
    EXPECT_TRUE(log.contains("D/SocialShare: onShareCallback(1)"));
    EXPECT_EQ(shares->results, std::vector<bool>{true});
}

TEST_F(AndroidGameTest, AnEventForANetworkNotRegisteredIsLoggedAndDropped) {
    launch();
    LogCapture log;
    mGame->setSocialShare("VK", nullptr);
    const int before = energy();
    WVKSocialShare stray;  // a VK share the game does not know
    stray.sendEvent(R"({"name":"join", "id":"1"})");
    awaitCallbacksStillQueued(before);
    EXPECT_TRUE(log.contains(R"(D/SocialShare: onEventCallback({"name":"join","id":"1"}))"));
    mDriver->step(2);
    EXPECT_EQ(energy(), before);
    EXPECT_FALSE(mGame->getUser()->getBoolData("VK_JOIN"));
}
