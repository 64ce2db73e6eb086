// The Android services when the app's Java part lacks what they call: a missing class, a method missing or
// of another signature, a method that throws. Each call is skipped with its fallback answer and leaves no
// Java exception behind, so the calls after it still work.
#include "JavaVm.h"

#include "platform/android/WAndroidServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

TEST(AndroidBridgeMissing, CallsThatCannotBeMadeAreSkipped) {
    JNIEnv* env = javaEnv();
    WGoogleAdsManager ads;
    WGoogleDailyQuestsManager quests;
    WGoogleSocialService social;
    WFacebookSocialShare facebook;  // no such class
    WVKSocialShare vk;              // questions throw, most methods missing
    WGoogleStatisticManager stats;  // no such class

    struct Case {
        const char* what;
        std::function<std::string()> call;
        std::string answer;
    };
    auto none = [](auto f) {
        return [f] {
            f();
            return std::string();
        };
    };
    auto text = [](bool value) { return std::string(value ? "true" : "false"); };
    const Case cases[] = {
        {"hasAds, another signature", [&] { return text(ads.hasAds(WAds::RewardedVideo)); }, "false"},
        {"showAds, another signature", none([&] { ads.showAds(WAds::RewardedVideo, "show_ads"); }), ""},
        {"hideAds, missing", none([&] { ads.hideAds(WAds::Banner); }), ""},
        {"showOffer, no class", none([&] { ads.showOffer(WAds::OfferWall); }), ""},
        {"show quests, no class", none([&] { quests.show(); }), ""},
        {"quest event, no class", none([&] { quests.sendEvent("word_complete", 1); }), ""},
        {"sign in throws", none([&] { social.signIn(); }), ""},
        {"notify, missing", none([&] { social.notify(60, "x"); }), ""},
        {"unlock, missing", none([&] { social.unlockAchievement("schoolboy"); }), ""},
        {"score, missing", none([&] { social.setLeaderboardScore("timeattack", 1); }), ""},
        {"facebook logged in, no class", [&] { return text(facebook.isLoggedIn()); }, "false"},
        {"facebook user, no class", [&] { return facebook.getUserInformation(); }, ""},
        {"facebook login, no class", none([&] { facebook.login(); }), ""},
        {"facebook share, no class", none([&] { facebook.share("x"); }), ""},
        {"facebook event, no class", none([&] { facebook.sendEvent("{}"); }), ""},
        {"vk logged in throws", [&] { return text(vk.isLoggedIn()); }, "false"},
        {"vk user throws", [&] { return vk.getUserInformation(); }, ""},
        {"vk share, missing", none([&] { vk.share("x"); }), ""},
        {"vk logout, missing", none([&] { vk.logout(); }), ""},
        {"analytics, no class", none([&] { stats.send("level_start", "{}"); }), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), c.answer) << c.what;
        EXPECT_FALSE(env->ExceptionCheck()) << c.what;
    }
    // The VM is still usable: the methods that are there run.
    social.signOut();
    vk.login();
    EXPECT_EQ(takeJavaCalls(), "AppActivity.signOut()\nVKShare.login()");
    EXPECT_EQ(ads.getPlacement(), "show_ads") << "the placement is kept even when the Java call is skipped";
}

// The same from a thread the VM did not know: the lookups fail there too without leaving it broken.
TEST(AndroidBridgeMissing, ANativeThreadSurvivesMissingClasses) {
    javaEnv();
    std::string answer = "unset";
    bool pending = true;
    std::thread worker([&] {
        WFacebookSocialShare facebook;
        answer = facebook.getUserInformation();
        WGoogleSocialService().signOut();
        pending = javaEnv()->ExceptionCheck();
    });
    worker.join();
    EXPECT_EQ(answer, "");
    EXPECT_FALSE(pending);
    EXPECT_EQ(takeJavaCalls(), "AppActivity.signOut()");
}
