// The shop's reward rows on the real screens, by taps: translated texts, the cooldown row, the invite list.
#include "GameFixture.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WUtils.h"
#include "menus/WEpisodeSelection.h"
#include "platform/desktop/WDesktopServices.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"
#include "services/WCallbacks.h"
#include "shop/WShop.h"
#include "shop/WShopDialog.h"

#include "engine/Director.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace engine;

// Runs a started game with an extra empty screen, and opens the reward rows in either of their two
// places so that one test body can check both.
class ShopTest : public GameFixture {
protected:
    enum class Place { Scene, Dialog };

    // The texts are written before load() and the profile flag is set before runGame(), so the
    // start sees them.
    void SetUp() override {
        useBuiltAssets();
        // Texts unlike the layouts' own, so a text left untranslated shows.
        writeLocalization("en", {{"ALPHABET", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                                 {"LOC_INAPP_SHOW_ADS", "Watch it"},
                                 {"LOC_INAPP_FB_INVITE", "Bring friends"},
                                 {"LOC_SHOP_GET", "Take"},
                                 {"LOC_BTN_INVITE", "Ask along"},
                                 {"LOC_FRIENDS_NONE", "Nobody to ask"}});
        load();
        mGame->setLang("en");
        mGame->getUser()->setBoolData(WSave::FirstTimePlay, false);
        Director::getInstance()->runWithScene(mGame->runGame());
        mDriver->advance(1.0f);
        mScreen = WScene::createScene<WScene>();
        mGame->registerScene("screen", mScreen);
    }
    // The rows where the player meets them: the shop screen, or the shop dialog over another screen.
    Node* open(Place place) {
        if (place == Place::Scene) {
            mGame->changeScene(WConsts::SSHOP, "");
            mDriver->advance(0.5f);
            return mGame->getCurrentScene();
        }
        mGame->changeScene("screen", "");
        mDriver->advance(0.5f);
        WShopDialog::show();
        mDriver->advance(0.5f);
        return mScreen->getDialogManager()->getDialogs().back();
    }
    static const char* name(Place place) { return place == Place::Scene ? "scene" : "dialog"; }
    Node* find(Node* root, const std::string& name) { return WUtils::getChildByNameRecursevly(root, name); }
    std::string text(Node* root, const std::string& name) {
        auto* t = WUtils::getChild<ui::Text>(root, name, true);
        return t ? t->getString() : "<none>";
    }
    // Climbs to the root, since a hidden ancestor hides the node too. For a null node the loop
    // does not run and the last line gives false, so the result of find() can be passed straight
    // in.
    static bool shown(Node* node) {
        for (Node* n = node; n; n = n->getParent()) {
            if (!n->isVisible()) return false;
        }
        return node != nullptr;
    }
    // Taps the node's centre through the driver. A null node fails the test here, but the caller
    // carries on after the call.
    void tapNode(Node* node) {
        ASSERT_NE(node, nullptr);
        const Size s = node->getContentSize();
        mDriver->tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // The node's own rectangle in world coordinates.
    static Rect worldBox(Node* node) {
        const Size s = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0});
        const Vec2 b = node->convertToWorldSpace({s.width, s.height});
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    static bool within(const Rect& inner, const Rect& outer) {
        // Half a unit of slack for rounding: against a left edge at 10, an inner edge at 9.6
        // passes and one at 9.4 fails.
        const float e = 0.5f;
        return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
               inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
    }
    // Counts the rewarded videos asked for by the shop's row; the comparison adds 0 or 1 per
    // entry. Other placements, such as star_ads, are left out.
    int videosAsked() {
        int n = 0;
        for (const auto& [type, placement] : mAds->shown) n += type == WAds::RewardedVideo && placement == "show_ads";
        return n;
    }

    WScene* mScreen = nullptr;
};

TEST_F(ShopTest, RowsStayTranslatedAfterAGrant) {
    for (Place place : {Place::Scene, Place::Dialog}) {
        SCOPED_TRACE(name(place));
        Node* root = open(place);
        ASSERT_EQ(text(root, "LOC_INAPP_SHOW_ADS"), "Watch it");
        // The reward is granted while the rows are on screen, so whatever the shop refreshes must
        // come out translated again.
        WShop::applyInapp(WConsts::inappFBInvite, -1);
        mDriver->advance(0.5f);
        EXPECT_EQ(text(root, "LOC_INAPP_SHOW_ADS"), "Watch it");
        EXPECT_EQ(text(root, "LOC_INAPP_FB_INVITE"), "Bring friends");
        // Searched for inside one row, because the get label's name occurs in more than one.
        EXPECT_EQ(text(find(root, "INAPP_FB_INVITE"), "LOC_SHOP_GET"), "Take");
        // The second pass must not find dialogs left over from the first.
        mGame->getCurrentScene()->getDialogManager()->dismissAll();
    }
}

TEST_F(ShopTest, CoolingVideoShowsItsTimeInsteadOfGetAndAnswersATap) {
    for (Place place : {Place::Scene, Place::Dialog}) {
        SCOPED_TRACE(name(place));
        WUser* user = mGame->getUser();
        // The stamp says the video was used 60 s ago. Of the 900 s cooldown 840 are left, which
        // reads 14:00.
        user->setIntData("INAPPTIME_show_ads", WUtils::getTime() - 60);
        Node* row = find(open(place), "INAPP_SHOW_ADS");
        ASSERT_NE(row, nullptr);
        mDriver->step();
        Node* time = find(row, "TIME");
        EXPECT_TRUE(shown(time));
        EXPECT_FALSE(shown(find(row, "LOC_SHOP_GET"))) << "the time takes the place of the label";
        const std::string left = text(row, "TIME");
        // The real clock runs here and may pass into the next second before the text is read,
        // hence 13:59; the colon may also be a space.
        EXPECT_TRUE(left == "14:00" || left == "14 00" || left == "13:59" || left == "13 59") << left;

        Node* wait = find(row, "WAIT");
        EXPECT_TRUE(shown(wait)) << "the button looks spent";
        // Remembered in world coordinates, so a move of a parent would show as well.
        const Vec2 waitAt = wait->convertToWorldSpace({0, 0});

        const int energy = user->getIntData(WSave::Energy);
        // Taken before the tap, to prove that the countdown's animation brings the label back to
        // its place.
        const Vec2 at = time->getPosition();
        tapNode(find(row, "BTN_GET"));
        EXPECT_EQ(videosAsked(), 0) << "no video while it cools down";
        EXPECT_GT(time->getNumberOfRunningActions(), 0u) << "but the countdown answers the tap";
        // Long enough to be inside the animation, where a spent look moving along with the label
        // would be caught.
        mDriver->advance(0.1f);
        EXPECT_EQ(wait->convertToWorldSpace({0, 0}), waitAt) << "and the spent look stays over the button";
        mDriver->advance(0.5f);
        EXPECT_EQ(time->getPosition(), at) << "and ends where it began";
        EXPECT_EQ(user->getIntData(WSave::Energy), energy);

        // Exactly 900 s ago, the first second at which nothing is left of the cooldown.
        user->setIntData("INAPPTIME_show_ads", WUtils::getTime() - 900);
        mDriver->advance(1.1f);  // the countdown looks again as the clock's next second begins
        EXPECT_FALSE(shown(time));
        EXPECT_FALSE(shown(wait));
        EXPECT_TRUE(shown(find(row, "LOC_SHOP_GET")));
        tapNode(find(row, "BTN_GET"));
        EXPECT_EQ(videosAsked(), 1) << "a cooled-down row plays its video";
        // The list of shown ads is shared by both passes, so it is emptied for videosAsked() to
        // start from 0 again.
        mAds->shown.clear();
        mGame->getCurrentScene()->getDialogManager()->dismissAll();
    }
}

TEST_F(ShopTest, MoreStarsVideoAnswersATapWhileCooling) {
    mGame->changeScene("screen", "");
    mDriver->advance(0.5f);
    // This video has its own stamp, apart from the shop row's show_ads.
    mGame->getUser()->setIntData("INAPPTIME_star_ads", WUtils::getTime() - 60);
    // The dialog is made by hand, without an episode, so the test needs no episode screen.
    WEpisodeMoreStarsDialog* dialog = WEpisodeMoreStarsDialog::create();
    dialog->loadFromFile("interface/episode_selection/msg_box_more_stars.csb");
    dialog->initWithEpisode(nullptr);
    mScreen->showDialog(dialog);
    mDriver->advance(0.5f);
    Node* time = find(dialog, "TIME");
    ASSERT_TRUE(shown(time));
    EXPECT_TRUE(shown(find(dialog, "WAIT"))) << "the video button looks spent";
    tapNode(find(dialog, "BTN_BUY"));
    // The empty check comes first because back() on an empty list is undefined.
    EXPECT_TRUE(mAds->shown.empty() || mAds->shown.back().second != "star_ads") << "no video while it cools down";
    EXPECT_GT(time->getNumberOfRunningActions(), 0u) << "but the countdown answers the tap";
}

// The dialog's list is clipped to its scroll view: with every row a language offers (the offer wall too),
// each row must lie whole inside the view, and the view must keep clear of the subtitle and the button.
TEST_F(ShopTest, DialogShowsEveryRowWholeClearOfItsTexts) {
    // Two days, 172800 s, are well past the one-day wait, so the offer wall takes its place in the
    // list.
    mGame->getUser()->setIntData(WSave::FirstSessionTime, WUtils::getTime() - 2 * 86400);
    // The invite and join rows show only with their network.
    mGame->setSocialShare(WConsts::SS_VK, std::make_unique<WWinSocialShare>());
    mGame->setSocialShare(WConsts::SS_FACEBOOK, std::make_unique<WWinSocialShare>());
    std::size_t most = 0;
    // The language decides which network's rows are offered, so the number of rows, and with it
    // the layout, can differ from one to the next.
    for (const std::string& lang : WConsts::availableLangs) {
        SCOPED_TRACE(lang);
        mGame->setLang(lang);
        Node* dialog = open(Place::Dialog);
        auto* scroll = WUtils::getChild<ui::ScrollView>(dialog, "SCROLL", true);
        ASSERT_NE(scroll, nullptr);
        const Rect view = worldBox(scroll);
        std::size_t rows = 0;
        for (Node* row : scroll->getInnerContainer()->getChildren()) {
            // Rows not offered remain in the container as hidden children, and their position does
            // not matter.
            if (!row->isVisible()) continue;
            ++rows;
            EXPECT_TRUE(within(worldBox(row), view)) << row->getName() << " is cut by the list's edge";
        }
        most = std::max(most, rows);
        EXPECT_FALSE(view.intersectsRect(worldBox(find(dialog, "LOC_SHOP_DESC")))) << "the list runs into the subtitle";
        const Rect close = worldBox(find(dialog, "BTN_CLOSE"));
        EXPECT_FALSE(view.intersectsRect(close)) << "the list runs into the close button";
        EXPECT_TRUE(within(close, worldBox(find(dialog, "CARD"))));
        // Closed before the language changes, so the next pass measures a newly opened dialog.
        mGame->getCurrentScene()->getDialogManager()->dismissAll();
    }
    // Without this the loop would pass even if no row were shown at all.
    EXPECT_GE(most, 3u) << "some language fills a second line of rows";
}

// The offer wall is offered from a day after the first start on; the group join, once rewarded, is gone
// from both shops at once and for good.
TEST_F(ShopTest, OfferWallWaitsADayAndTheRewardedJoinRowIsGone) {
    // A fixed time keeps the one-second edge below exact, however long the screens take to open.
    // As a constant it needs no capture in the lambda.
    constexpr std::time_t now = 1'800'000'000;
    WClock::set([] { return now; });
    mGame->setSocialShare(WConsts::SS_VK, std::make_unique<WWinSocialShare>());
    mGame->setSocialShare(WConsts::SS_FACEBOOK, std::make_unique<WWinSocialShare>());
    mGame->setLang("ru");  // the join row's network
    WUser* user = mGame->getUser();
    // Leaves the shop screen as well, so that the next open() enters it anew; for the dialog,
    // dismissing it is enough.
    const auto close = [this](Place place) {
        mGame->getCurrentScene()->getDialogManager()->dismissAll();
        if (place == Place::Scene) mGame->changeScene("screen", "");
        mDriver->advance(0.5f);
    };
    // The edge lies between 86399 s, one second short of a day, and 86400 s, which already counts
    // as a full day.
    const struct {
        int sinceFirstStart;
        bool offered;
    } walls[] = {{0, false}, {86399, false}, {86400, true}, {3 * 86400, true}};
    for (Place place : {Place::Scene, Place::Dialog}) {
        SCOPED_TRACE(name(place));
        for (const auto& c : walls) {
            user->setIntData(WSave::FirstSessionTime, WUtils::getTime() - c.sinceFirstStart);
            EXPECT_EQ(shown(find(open(place), "INAPP_SUPERSONIC")), c.offered) << c.sinceFirstStart << " s";
            close(place);
        }

        // The pass before has earned the join reward and left this flag set, so it is cleared for
        // the row to be offered again.
        user->setBoolData("INAPP_vk_join", false);
        Node* root = open(place);
        ASSERT_TRUE(shown(find(root, "INAPP_VK_JOIN")));
        // The shop stays open during the grant, and the row is looked up afresh under the same
        // root two frames later.
        WShop::applyInapp(WConsts::inappVkJoin, -1);
        mDriver->step(2);
        EXPECT_FALSE(shown(find(root, "INAPP_VK_JOIN"))) << "gone as the reward arrives";
        close(place);
        // Opened once more, the shop must leave the row out because of the saved reward, not
        // because of what the open one did.
        EXPECT_FALSE(shown(find(open(place), "INAPP_VK_JOIN"))) << "and stays gone";
        close(place);
    }
    WClock::set({});
}

// A cooling row's countdown moves on as each second of the clock begins, though nothing else on the screen
// asks for frames: its own timer brings the frame, and the loop may sleep until then.
TEST_F(ShopTest, CountdownMovesOnWithTheClockAlone) {
    // Starts at the current time but then stands still until the test adds a second, so frames and
    // clock can be moved apart.
    std::time_t now = WClock::now();
    WClock::set([&now] { return now; });
    // Sets the clock back on the way out, also when an ASSERT ends the test early. Declared after
    // now, it is destroyed before it, so the clock does not keep a reference to a dead variable.
    struct Restore {
        ~Restore() { WClock::set({}); }
    } restore;
    for (Place place : {Place::Scene, Place::Dialog}) {
        SCOPED_TRACE(name(place));
        mGame->getUser()->setIntData("INAPPTIME_show_ads", WUtils::getTime() - 60);
        Node* row = find(open(place), "INAPP_SHOW_ADS");
        ASSERT_NE(row, nullptr);
        // More than a second of frames passes while the clock stands, and the text must still show
        // 840 s: it follows the clock, not the frames.
        mDriver->advance(1.1f);
        EXPECT_EQ(text(row, "TIME"), WUtils::timeToString(840));
        // A value of 0 would mean work is due at once, so the loop could not sleep between
        // seconds.
        EXPECT_GT(Director::getInstance()->getTimeToNextWork(), 0) << "nothing asks for every frame";
        for (int second = 1; second <= 3; ++second) {
            ++now;
            // A little over one second, enough for the row's timer to come round once and read the
            // new time: 839, then 838, then 837 s.
            mDriver->advance(1.05f);
            EXPECT_EQ(text(row, "TIME"), WUtils::timeToString(840 - second));
        }
        // The stamp is now 60 + 3 + 900 = 963 s old, past the 900 s cooldown.
        now += 900;
        mDriver->advance(1.05f);
        EXPECT_FALSE(shown(find(row, "TIME"))) << "the cooldown is over";
        // Infinity means that no timer is pending, so the row must have dropped its own when the
        // cooldown ended.
        EXPECT_EQ(Director::getInstance()->getTimeToNextWork(), std::numeric_limits<double>::infinity())
            << "no countdown left to wake for";
        mGame->getCurrentScene()->getDialogManager()->dismissAll();
    }
}

// cooldownLeft() is given the time as an argument, so this test needs neither a screen nor a
// replaced clock.
TEST_F(ShopTest, CooldownCountsWholeSeconds) {
    const int now = 300'000'000;  // about where the game clock stands these years
    const struct {
        const char* item;
        // Seconds from now to the stamp, negative for the past. For the two video items the time
        // left is 900 plus this value, but not below 0: -899 leaves 1, -901 leaves 0 and 10 leaves
        // 910.
        int stampFromNow;
        int left;
    } cases[] = {
        {"show_ads", 0, 900},  {"show_ads", -60, 840}, {"show_ads", -899, 1},
        {"show_ads", -900, 0}, {"show_ads", -901, 0},  {"show_ads", 10, 910},  // a clock set back waits the longer
        {"star_ads", -899, 1}, {"fb_invite", 0, 0},                            // only cooldown items wait
    };
    for (const auto& c : cases) {
        // The profile key is the prefix followed by the item's name, the same form the screen
        // tests write in full.
        mGame->getUser()->setIntData(std::string("INAPPTIME_") + c.item, now + c.stampFromNow);
        EXPECT_EQ(WShop::cooldownLeft(c.item, now), c.left) << c.item << " stamped at " << c.stampFromNow;
    }
}

TEST_F(ShopTest, InviteListIsTranslatedAndStartsAtTheTop) {
    mGame->changeScene("screen", "");
    mDriver->advance(0.5f);
    WInviteDialog::show();
    // Stands in for the network's answer, placed after the dialog is open; the dialog picks it up
    // in a later frame.
    WVKCallback::mFriends =
        R"({"name":"get_friends","users":[{"id":"1","name":"Ann","avatar":""},{"id":"2","name":"Bo","avatar":""}]})";
    mDriver->advance(0.5f);
    WDialog* dialog = mScreen->getDialogManager()->getDialogs().back();
    auto* scroll = WUtils::getChild<ui::ScrollView>(dialog, "SCROLL", true);
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->getInnerContainer()->getChildren().size(), 2u);
    Node* first = scroll->getInnerContainer()->getChildren().front();
    EXPECT_EQ(text(first, "NAME"), "Ann");
    EXPECT_EQ(text(first, "LOC_BTN_INVITE"), "Ask along");
    // The y axis points up, so a local y equal to the height is the top edge, of the row here and
    // of the view below.
    const float rowTop = first->convertToWorldSpace({0, first->getContentSize().height}).y;
    const float viewTop = scroll->convertToWorldSpace({0, scroll->getContentSize().height}).y;
    EXPECT_NEAR(rowTop, viewTop, 0.5f) << "a short list starts at the top";
    // The answer is static and would otherwise greet the next invite dialog that opens.
    WVKCallback::mFriends.clear();
}

// The invite list shows a wait line until the network answers, then the friends, or a line saying there are
// none to invite.
TEST_F(ShopTest, InviteListSaysWhileItWaitsAndWhenNobodyCame) {
    // An empty list and an answer without a users field must end alike: no rows, and the line
    // saying so.
    const struct {
        const char* answer;
        std::size_t rows;
    } cases[] = {
        {R"({"name":"get_friends","users":[{"id":"1","name":"Ann","avatar":""}]})", 1},
        {R"({"name":"get_friends","users":[]})", 0},
        {R"({"name":"get_friends"})", 0},
    };
    mGame->changeScene("screen", "");
    mDriver->advance(0.5f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        WInviteDialog::show();
        // Half a second passes with no answer, so the wait line must hold for more than the first
        // frame.
        mDriver->advance(0.5f);
        WDialog* dialog = mScreen->getDialogManager()->getDialogs().back();
        EXPECT_TRUE(shown(find(dialog, "LOC_FRIENDS_WAIT")));
        EXPECT_FALSE(shown(find(dialog, "LOC_FRIENDS_NONE")));
        WVKCallback::mFriends = c.answer;
        // One frame is enough for the dialog to take the answer and swap the wait line for its
        // result.
        mDriver->step();
        auto* scroll = WUtils::getChild<ui::ScrollView>(dialog, "SCROLL", true);
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->getInnerContainer()->getChildren().size(), c.rows);
        EXPECT_FALSE(shown(find(dialog, "LOC_FRIENDS_WAIT")));
        EXPECT_EQ(shown(find(dialog, "LOC_FRIENDS_NONE")), c.rows == 0);
        mScreen->getDialogManager()->dismissAll();
        // Cleared before the next dialog opens, which would otherwise find this answer and skip
        // its waiting.
        WVKCallback::mFriends.clear();
    }
}

// The first tap on a social row while logged out logs in and, once the network says it is in, goes on with
// the row's offer: on the desktop stand-ins at once, which answer as networks where the player has no
// friends; a log-in that takes its time is waited for.
TEST_F(ShopTest, SocialRowsGoOnWithTheirOfferAfterTheLogInTheirTapStarted) {
    // A network whose log-in does nothing by itself; the test decides when it is done by setting
    // the flag.
    struct SlowNetwork : WWinSocialShare {
        bool done = false;
        void login() override {}
        bool isLoggedIn() override { return done; }
    };
    const struct {
        const char* lang;
        const char* row;
        const char* leadsTo;
    } cases[] = {
        {"ru", "INAPP_VK_INVITE", "the invite list, saying nobody is there"},
        {"ru", "INAPP_VK_JOIN", "the join question"},
        {"en", "INAPP_FB_INVITE", "a message saying nobody is there"},
    };
    // Fresh desktop networks, logged out, with the game's callbacks.
    const auto loggedOut = [this](std::unique_ptr<IWSocialShare> vk = std::make_unique<WWinSocialShare>()) {
        vk->setCallback(std::make_unique<WVKCallback>());
        mGame->setSocialShare(WConsts::SS_VK, std::move(vk));
        auto fb = std::make_unique<WWinSocialShare>();
        fb->setCallback(std::make_unique<WFBCallback>());
        mGame->setSocialShare(WConsts::SS_FACEBOOK, std::move(fb));
    };
    // Tells by the dialog's type and texts whether the row's own offer came up. The casts give
    // null for another type, so a wrong dialog is a plain false, and the texts are read after the
    // type has matched.
    const auto answered = [this](WDialog* top, const std::string& row) {
        if (row == "INAPP_VK_INVITE")
            return dynamic_cast<WInviteDialog*>(top) != nullptr && shown(find(top, "LOC_FRIENDS_NONE")) &&
                   !shown(find(top, "LOC_FRIENDS_WAIT"));
        if (row == "INAPP_VK_JOIN") return dynamic_cast<WYesNoDialog*>(top) != nullptr;
        return dynamic_cast<WOkDialog*>(top) != nullptr && text(top, "DESCRIPTION") == "Nobody to ask";
    };
    for (const auto& c : cases) {
        for (Place place : {Place::Scene, Place::Dialog}) {
            SCOPED_TRACE(std::string(c.row) + " in the " + name(place) + ": " + c.leadsTo);
            // Also chooses the active network, VK for Russian and Facebook for English, which has
            // to match the row being tapped.
            mGame->setLang(c.lang);
            loggedOut();
            Node* root = open(place);
            tapNode(find(find(root, c.row), "BTN_GET"));
            // The log-in and the offer that follows it must both be through within these two
            // frames.
            mDriver->step(2);
            ASSERT_TRUE(mGame->getActiveSocialShare()->isLoggedIn());
            const auto& dialogs = mGame->getCurrentScene()->getDialogManager()->getDialogs();
            // The shop dialog itself is already in the list when the rows are shown in it, so one
            // entry proves nothing there; on the shop screen the first entry is the offer.
            ASSERT_GT(dialogs.size(), place == Place::Dialog ? 1u : 0u);
            EXPECT_TRUE(answered(dialogs.back(), c.row));
            mGame->getCurrentScene()->getDialogManager()->dismissAll();
        }
    }

    // A log-in that ends later (a phone's SDK) is waited for while the shop is open.
    mGame->setLang("ru");
    auto owned = std::make_unique<SlowNetwork>();
    // Kept to finish the log-in later, as the game owns the network once it is handed over.
    SlowNetwork* slow = owned.get();
    loggedOut(std::move(owned));
    Node* shop = open(Place::Scene);
    tapNode(find(find(shop, "INAPP_VK_JOIN"), "BTN_GET"));
    // The tap has asked for a log-in that is still pending, so a second later no question may have
    // come up.
    mDriver->advance(1.0f);
    EXPECT_TRUE(mGame->getCurrentScene()->getDialogManager()->getDialogs().empty());
    // No callback is called here: the open shop has to ask the network itself and go on in the
    // next frame.
    slow->done = true;
    mDriver->step();
    // Fatal on purpose, since the next line takes the last element of the list.
    ASSERT_FALSE(mGame->getCurrentScene()->getDialogManager()->getDialogs().empty());
    EXPECT_NE(dynamic_cast<WYesNoDialog*>(mGame->getCurrentScene()->getDialogManager()->getDialogs().back()), nullptr);
}
