// The desktop's stand-in services and the screen texts and counters.
#include "GameFixture.h"

#include "LayoutXml.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "platform/desktop/WDesktopServices.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutFile.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace engine;

// These tests run the desktop services for analytics, sharing and ads against real files and small
// recording callbacks, and then check how a screen fills its texts. The services answer inside the
// call, so their tests read the result straight away without stepping the driver. The analytics
// tests put their own content or file types at the path the service reports, then send events and
// look at what is on disk. The last test builds a layout from XML and follows its texts through a
// language switch and a change of currency.
class ServicesTest : public GameFixture {};

TEST_F(ServicesTest, StatsFileGainsOneRecordPerEvent) {
    load();
    WWinStatisticManage stats;
    EXPECT_FALSE(std::filesystem::exists(stats.path())) << "no file before the first event";
    stats.send("shop_open", R"({"source":"game"})");
    stats.send("daily_click", R"({"day":1})");
    // Each record is two line breaks, the event name, one line break and the JSON, so even the
    // first record starts with empty lines.
    EXPECT_EQ(FileUtils::instance().getStringFromFile(stats.path()),
              "\n\nshop_open\n{\"source\":\"game\"}\n\ndaily_click\n{\"day\":1}");
    EXPECT_EQ(stats.path(), FileUtils::instance().getWritablePath() + "stats.txt");
}

TEST_F(ServicesTest, StatsFileIsRotatedAtItsLimitKeepingOneOldFile) {
    load();
    WWinStatisticManage stats;
    // Leaves exactly 20 bytes free below the limit.
    const std::string full(WWinStatisticManage::kMaxFileSize - 20, 'o');
    std::ofstream(stats.path(), std::ios::binary) << full;
    stats.send("a", "{}");  // 6 bytes: still fits
    EXPECT_EQ(std::filesystem::file_size(stats.path()), full.size() + 6);
    EXPECT_FALSE(std::filesystem::exists(stats.path() + ".1"));
    // This record takes 17 bytes: 2 line breaks, 5 for the name, 1 line break and 9 of JSON. Only
    // 14 are left after the first one, so the full file moves to ".1" and the record starts a new
    // file.
    stats.send("event", R"({"day":1})");
    EXPECT_EQ(FileUtils::instance().getStringFromFile(stats.path()), "\n\nevent\n{\"day\":1}");
    EXPECT_EQ(FileUtils::instance().getStringFromFile(stats.path() + ".1"), full + "\n\na\n{}");

    // The next rotation replaces the old file; there are never more than two.
    std::ofstream(stats.path(), std::ios::binary) << full;
    // The file was refilled from outside, and this 48 byte record must still cause a rotation. The
    // service therefore cannot rely on a count of its own writes, which would stand at only 17
    // bytes.
    stats.send("event", std::string(40, 'x'));
    EXPECT_EQ(FileUtils::instance().getStringFromFile(stats.path() + ".1"), full);
    EXPECT_FALSE(std::filesystem::exists(stats.path() + ".2"));
}

TEST_F(ServicesTest, StatsFileThatIsNoRegularFileIsLeftAloneWithOneLogLine) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        // Opened for appending the blocking way, a FIFO held the first record, and the game, for ever.
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"a directory", [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); }},
        {"a link to a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
    load();
    ::alarm(60);  // a blocked open fails here rather than at the test runner's time limit
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, since the log line is given once per run of failures and
        // that state must not carry over.
        WWinStatisticManage stats;
        c.make(stats.path());
        // symlink_status does not follow links, so for the third case this is the type of the link
        // itself and not of the device behind it.
        const auto type = std::filesystem::symlink_status(stats.path()).type();
        std::vector<std::string> lines;
        // The sink holds a reference to the local vector, so it is taken away again before the
        // vector goes out of scope.
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        stats.send("shop_open", R"({"source":"game"})");
        stats.send("daily_click", R"({"day":1})");
        setLogSink({});
        ASSERT_EQ(lines.size(), 1u) << "one line, not one per record";
        EXPECT_NE(lines[0].find("stats.txt: analytics records not kept"), std::string::npos) << lines[0];
        EXPECT_EQ(std::filesystem::symlink_status(stats.path()).type(), type);
        // Something that is not a regular file must not be rotated out of the way either.
        EXPECT_FALSE(std::filesystem::exists(stats.path() + ".1"));
        // The directory case has a folder inside, which needs the recursive removal. For a link
        // only the link is removed, not its target.
        std::filesystem::remove_all(stats.path());

        // A file in its place again: records are kept, and that is said once too.
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        // Sent through the same object that failed before, so it has to notice by itself that the
        // path is usable again.
        stats.send("a", "{}");
        setLogSink({});
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[1].find("kept again"), std::string::npos) << lines[1];
        // Only the new record is in the file. The two sent while the path was blocked are dropped,
        // not held back for later.
        EXPECT_EQ(FileUtils::instance().getStringFromFile(stats.path()), "\n\na\n{}");
        std::filesystem::remove_all(stats.path());
    }
    ::alarm(0);
}

TEST_F(ServicesTest, DesktopSharesLogInAndAnswerAsNetworksWithoutFriends) {
    struct Recorder : IWSocialShareCallback {
        std::vector<std::string> events;
        void onShare(bool) override {}
        void onEvent(const std::string& json) override { events.push_back(json); }
    };
    WWinSocialShare share;
    share.setId("VK");
    auto owned = std::make_unique<Recorder>();
    // The share takes ownership of the recorder, so this plain pointer is kept for reading and is
    // valid only while the share holds it.
    Recorder* recorder = owned.get();
    share.setCallback(std::move(owned));
    share.init();
    EXPECT_FALSE(share.isLoggedIn());
    share.login();
    EXPECT_TRUE(share.isLoggedIn());
    share.sendEvent(R"({"name":"get_friends"})");
    share.sendEvent(R"({"name":"invite"})");  // a Facebook invite: not this network's
    share.sendEvent(R"({"name":"join", "id":"1"})");
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{R"({"name":"get_friends","users":[]})", R"({"name":"join", "id":"123"})"}));
    // Searching backwards from position 0 tests for a prefix, so the avatar value itself is left
    // open. The x delimiter is needed because the text contains a bracket followed by a quote,
    // which would end a plain raw string.
    EXPECT_EQ(share.getUserInformation().rfind(R"x({"name":"Test player (VK)", "avatar":")x", 0), 0u)
        << "the stand-in's name, in the game's language where it has one";
    share.logout();
    EXPECT_FALSE(share.isLoggedIn());
}

TEST_F(ServicesTest, DesktopAdsFinishAtOnce) {
    struct Recorder : IWAdsCallback {
        std::vector<std::pair<bool, std::string>> shown;
        void onAdsShown(bool done, const std::string& placement) override { shown.emplace_back(done, placement); }
        void onOfferCompleted(WAds::Offer, int) override {}
    };
    WWinAdsManager ads;
    auto owned = std::make_unique<Recorder>();
    Recorder* recorder = owned.get();
    ads.setCallback(std::move(owned));
    EXPECT_TRUE(ads.hasAds(WAds::RewardedVideo));
    EXPECT_FALSE(ads.hasOffer(WAds::OfferWall));
    ads.showAds(WAds::RewardedVideo, "show_ads");
    EXPECT_EQ(recorder->shown, (std::vector<std::pair<bool, std::string>>{{true, "show_ads"}}));
    ads.showAds(WAds::Banner, "");
    EXPECT_EQ(recorder->shown.size(), 1u) << "a banner never finishes";
    // It does report back as finished, but with an empty placement.
    ads.showAds(WAds::Interstitial, "");
    EXPECT_EQ(recorder->shown.back(), std::make_pair(true, std::string())) << "an interstitial grants nothing";
}

// A banner that comes up while a video plays (a dialog opened meanwhile) leaves the video's placement, so
// its reward still arrives when the network reports it.
TEST_F(ServicesTest, BannerLeavesAPlayingVideosPlacement) {
    WAdsManager ads;
    ads.showAds(WAds::RewardedVideo, "star_ads");
    ads.showAds(WAds::Banner, "");
    EXPECT_EQ(ads.getPlacement(), "star_ads");
    // Unlike the banner, an interstitial replaces the placement with its own, which is empty here.
    ads.showAds(WAds::Interstitial, "");
    EXPECT_EQ(ads.getPlacement(), "");
}

TEST_F(ServicesTest, ScreensTranslateTextsByNodeNameAndFollowTheLanguage) {
    writeLocalization("en", {{"ALPHABET", "ABC"}, {"HELLO", "Hello"}});
    writeLocalization("ru", {{"ALPHABET", "АБВ"}, {"HELLO", "Привет"}});
    load();
    std::string error;
    // "HELLO" is a key in both tables, so its layout text must give way. "NOT_A_KEY" is in neither
    // and keeps the text from the layout.
    auto desc = layoutc::parseLayoutXml(R"(<Node><Layout><Node><Layout><Text name="HELLO" text="layout"/>
        <Text name="NOT_A_KEY" text="kept"/><Text name="ENERGY_COUNT"/><Text name="STARS_COUNT"/></Layout></Node></Layout></Node>)",
                                        "t.xml", {}, error);
    ASSERT_TRUE(desc) << error;
    WScene* scene = WScene::createScene<WScene>();
    scene->addChild(layout::build(*desc));
    mGame->registerScene("screen", scene);
    mGame->getUser()->setIntData(WSave::Energy, 42);
    mGame->getUser()->setIntData(WSave::StarsCount, 7);
    mGame->setLang("en");
    mGame->changeScene("screen", "");
    mDriver->step();
    // Searches the scene again at each call, so it reads the current text. The name has to exist
    // in the layout, because the result is used directly.
    auto text = [&](const char* name) { return WUtils::getChild<ui::Text>(scene, name, true)->getString(); };
    EXPECT_EQ(text("HELLO"), "Hello");
    EXPECT_EQ(text("NOT_A_KEY"), "kept");
    EXPECT_EQ(text("ENERGY_COUNT"), "42");
    EXPECT_EQ(text("STARS_COUNT"), "7");
    mGame->setLang("ru");
    EXPECT_EQ(text("HELLO"), "Привет") << "switching the language re-translates at once";
    // The switch also stores the choice in the user's profile.
    EXPECT_EQ(mGame->getUser()->getStringData(WSave::OptionsLang), "ru");
    mGame->getUser()->setIntData(WSave::Energy, 43);
    WScene::updateUserCurrency(true);  // no "ENERGY_NODE": the number changes, nothing animates
    EXPECT_EQ(text("ENERGY_COUNT"), "43");
}
