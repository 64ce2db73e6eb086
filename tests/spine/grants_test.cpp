// Reward grants: by item kind, through the platform callbacks, always on the main thread.
#include "GameFixture.h"

#include "core/WConsts.h"
#include "core/WUtils.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"
#include "services/WCallbacks.h"
#include "shop/WInappDialog.h"
#include "shop/WShop.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

#include <thread>

using namespace engine;

// The tests hand rewards to the shop directly or through a service callback object, then read what
// changed: the user's saved counters, the open dialogs, the recorded analytics and the number of
// "inapp_applied" events. A grant is not there when the call returns, so the driver has to advance
// a frame or two before a test looks. The fixture puts a live scene on screen first, because
// dialogs are counted through that scene's manager. Energy is compared with a value read just
// beforehand, so the starting amount does not matter.
class GrantTest : public GameFixture {
protected:
    void SetUp() override {
        useBuiltAssets();
        load();
        mScene = WScene::createScene<WScene>();
        mGame->registerScene("screen", mScene);
        mGame->changeScene("screen", "");
        mDriver->advance(0.3f);
        Director::getInstance()->getEventDispatcher()->addCustomEventListener("inapp_applied",
                                                                              [this](EventCustom*) { ++mApplied; });
    }
    int energy() { return mGame->getUser()->getIntData(WSave::Energy); }
    int stars() { return mGame->getUser()->getIntData(WSave::StarsCount); }
    std::size_t dialogs() { return mScene->getDialogManager()->getDialogs().size(); }

    WScene* mScene = nullptr;
    int mApplied = 0;
};

TEST_F(GrantTest, GrantsArriveOnTheNextFrameByKind) {
    const struct {
        const char* item;
        // Handed to applyInapp as it is. With -1 or 0 the expected gain is the item's table
        // amount, while 25 is granted as 25.
        int amount;
        // Expected gains, not totals.
        int energy, stars;
        const char* savedKey;  // the profile key the grant stamps, if any
        bool message;
    } cases[] = {
        {"show_ads", -1, 10, 0, "INAPPTIME_show_ads", true},  // kind 3: the table amount and the cooldown stamp
        {"supersonic", 25, 25, 0, nullptr, true},             // the offer wall's own credit
        {"supersonic", 0, 10, 0, nullptr, true},              // a credit below 1 means the table amount
        {"vk_join", -1, 10, 0, "INAPP_vk_join", true},        // kind 1: remembered for good
        {"fb_invite", -1, 2, 0, nullptr, true},
        {"star_ads", -1, 0, 1, "INAPPTIME_star_ads", false},  // stars: no message, the star animation
        {"no_such_item", 5, 0, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        // The rows share one user and nothing resets it, so each row measures from its own start.
        // After the first row energy is already 10 higher, and the second still expects a gain of
        // 25.
        const int e = energy(), s = stars(), applied = mApplied;
        const std::size_t sent = mStats->sent.size();
        WShop::applyInapp(c.item, c.amount);
        EXPECT_EQ(energy(), e) << c.item << ": nothing before the main-thread tasks run";
        mDriver->step();
        EXPECT_EQ(energy() - e, c.energy) << c.item;
        EXPECT_EQ(stars() - s, c.stars) << c.item;
        if (c.savedKey) {
            EXPECT_NE(mGame->getUser()->getStringData(c.savedKey), "") << c.item;
        }
        // "no_such_item" gains 0 + 0, so no event and no analytics record may appear for it,
        // although the call asked for 5.
        const bool granted = c.energy + c.stars > 0;
        EXPECT_EQ(mApplied - applied, granted ? 1 : 0) << c.item;
        EXPECT_EQ(mStats->sent.size() - sent, granted ? 1u : 0u) << c.item;
        if (granted) {
            EXPECT_EQ(mStats->sent.back().first, "inapp_applied");
        }
        EXPECT_EQ(dialogs(), c.message ? 1u : 0u) << c.item;
        // The dialog check above expects an exact count, so a message left open would be counted
        // again in the next row.
        mScene->getDialogManager()->dismissAll();
    }
    EXPECT_TRUE(mGame->getUser()->getBoolData("INAPP_vk_join"));
    EXPECT_TRUE(WShop::isInappTimed("show_ads")) << "within its 900 s";
    // Moves the stamp back instead of waiting: 901 seconds ago is one past the 900 second
    // cooldown.
    mGame->getUser()->setIntData("INAPPTIME_show_ads", WUtils::getTime() - 901);
    EXPECT_FALSE(WShop::isInappTimed("show_ads"));
    EXPECT_FALSE(WShop::isInappTimed("fb_invite")) << "only cooldown items are timed";
}

TEST_F(GrantTest, AdvertisementCallbackGrantsOnlyFinishedRewardedVideos) {
    WAdsCallback ads;
    const int e = energy();
    // Two calls that must earn nothing: a video that was not finished, and a finished showing with
    // no placement to name a reward.
    ads.onAdsShown(false, "show_ads");
    ads.onAdsShown(true, "");  // an interstitial
    mDriver->step();
    EXPECT_EQ(energy(), e);
    std::thread other([&] { ads.onAdsShown(true, "show_ads"); });
    // Joining before the step makes sure the call from the other thread has ended, so this one
    // frame is enough to see its grant.
    other.join();
    mDriver->step();
    EXPECT_EQ(energy(), e + 10);
    // The offer wall brings its own amount, so 7 is added to the earlier 10, which makes 17.
    ads.onOfferCompleted(WAds::OfferWall, 7);
    mDriver->step();
    EXPECT_EQ(energy(), e + 17);
}

TEST_F(GrantTest, FacebookInvitesRewardEachNewFriendOnce) {
    WFBCallback fb;
    // Rewarded friends are kept as one comma-separated string, and new ids are appended to it.
    mGame->getUser()->setStringData(WSave::FBInvatedUsers, "a1");
    const int e = energy();
    // The number 7 is not a text id, so it is neither paid for nor added to the saved list.
    fb.onEvent(R"({"name":"invite","users":["a1","b2","b2","c3",7]})");
    mDriver->step(2);
    EXPECT_EQ(energy(), e + 2 * 2) << "b2 and c3; a1 was rewarded before, b2 twice counts once";
    EXPECT_EQ(mGame->getUser()->getStringData(WSave::FBInvatedUsers), "a1,b2,c3");
    fb.onEvent(R"({"name":"share"})");
    fb.onEvent("not json");
    // Another event name, text that is not JSON and "users" given as text instead of a list all
    // leave the total at 4 above the start.
    fb.onEvent(R"({"name":"invite","users":"b2"})");
    mDriver->step(2);
    EXPECT_EQ(energy(), e + 4);
}

TEST_F(GrantTest, VkJoinPaysOnceAndFriendListsAreKept) {
    WVKCallback vk;
    const int e = energy();
    vk.onEvent(R"({"name":"join", "id":"123"})");
    mDriver->step(2);
    vk.onEvent(R"({"name":"join", "id":"123"})");
    mDriver->step(2);
    EXPECT_EQ(energy(), e + 10) << "the second join earns nothing";
    vk.onEvent(R"({"name":"invite", "id":"5"})");
    mDriver->step(2);
    // The invite pays 2 on top of the 10 from the single paid join.
    EXPECT_EQ(energy(), e + 12);
    const std::string friends = R"({"name":"get_friends","users":[{"id":"1","name":"Ann","avatar":""}]})";
    vk.onEvent(friends);
    mDriver->step();
    // The answer is kept as the raw JSON text, character for character. The field is static, so it
    // does not belong to this callback object.
    EXPECT_EQ(WVKCallback::mFriends, friends);
}

TEST_F(GrantTest, DailyQuestRewardsWithAndWithoutCrowns) {
    WDailyQuestsCallback quests;
    const int e = energy();
    quests.onQuestCompleted(R"({"energy":6,"id":"q1"})");
    mDriver->step();
    EXPECT_EQ(energy(), e + 6);
    // This has to stop the test on failure, because the next check takes the last dialog and an
    // empty list has none.
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_NE(WUtils::getChildByNameRecursevly(mScene->getDialogManager()->getDialogs().back(), "LOC_REWARD_TITLE"),
              nullptr)
        << "the plain reward message";
    EXPECT_EQ(mStats->sent.back().first, "daily_quest_complete");
    EXPECT_NE(mStats->sent.back().second.find(R"("id":"q1")"), std::string::npos);
    mScene->getDialogManager()->dismissAll();

    quests.onQuestCompleted(R"({"energy":3,"crown":4})");
    mDriver->step();
    // An absolute value works here because the profile starts without crowns and the first quest
    // carried none.
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::CrownScore), 4);
    ASSERT_EQ(dialogs(), 1u);
    EXPECT_NE(WUtils::getChildByNameRecursevly(mScene->getDialogManager()->getDialogs().back(), "AMOUNT_CROWN"),
              nullptr)
        << "the daily reward message";
    mScene->getDialogManager()->dismissAll();

    const int before = energy();
    // With a negative amount added as it stands, energy would drop by 40.
    quests.onQuestCompleted(R"({"energy":-40})");
    mDriver->step();
    EXPECT_EQ(energy(), before) << "a reward never takes energy";
    mScene->getDialogManager()->dismissAll();

    // Unreadable quests grant, show and send nothing; a quest without a whole "energy" is one of them.
    for (const char* json :
         {"{broken", R"({"crown":4,"id":"q2"})", R"({"energy":"5"})", R"({"energy":2.5,"crown":1})"}) {
        // Taken anew for each text. The second text has a valid crown count, yet without "energy"
        // the whole quest is dropped and the crowns with it.
        const std::size_t sent = mStats->sent.size();
        const int had = energy(), crowns = mGame->getUser()->getIntData(WSave::CrownScore);
        quests.onQuestCompleted(json);
        mDriver->step();
        EXPECT_EQ(dialogs(), 0u) << json;
        EXPECT_EQ(energy(), had) << json;
        EXPECT_EQ(mGame->getUser()->getIntData(WSave::CrownScore), crowns) << json;
        EXPECT_EQ(mStats->sent.size(), sent) << json;
        mScene->getDialogManager()->dismissAll();
    }
}
