// The Android services through a real Java VM and the stand-ins of the app's Java part: every call reaches
// its Java method with the right arguments, texts keep every character, threads come and go.
#include "JavaVm.h"

#include "platform/android/WAndroidServices.h"

#include "engine/JniHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

// One row of a table test: the call is run, its answer is compared with answer, and the record
// taken right after it with javaCalls.
struct CallCase {
    const char* what;
    std::function<std::string()> call;  // the answer the game got, as text ("" for none)
    std::string javaCalls;              // what the Java part saw
    std::string answer;
};

// Turns a bool answer into text so that calls with and without a bool result fit the same table.
std::string text(bool value) { return value ? "true" : "false"; }

}  // namespace

TEST(AndroidBridge, LoadingTheLibraryHandsTheVmToTheEngine) {
    ASSERT_NE(javaEnv(), nullptr);
    JavaVM* vm = nullptr;
    // Asks JNI itself which VM the environment belongs to, so the engine's stored pointer is
    // checked against an independent source.
    ASSERT_EQ(javaEnv()->GetJavaVM(&vm), JNI_OK);
    EXPECT_EQ(engine::jni::getJavaVM(), vm);
}

TEST(AndroidBridge, EveryCallReachesItsJavaMethod) {
    javaEnv();
    WGoogleAdsManager ads;
    WGoogleDailyQuestsManager quests;
    WGoogleSocialService social;
    WFacebookSocialShare facebook;
    WVKSocialShare vk;
    WGoogleStatisticManager stats;
    // Adapts a call without a result to the table by returning an empty answer. The callable is
    // copied into the wrapper, but it refers to the services by reference, so they must outlive
    // the table.
    auto none = [](auto f) {
        return [f] {
            f();
            return std::string();
        };
    };

    // An empty javaCalls expects the call to end on the C++ side. The cases differ on unknown
    // names: another leaderboard never reaches Java, while an unknown quest event or achievement
    // still does.
    const CallCase cases[] = {
        {"hasAds, a video ready", [&] { return text(ads.hasAds(WAds::RewardedVideo)); }, "AdsManager.hasAdsAvail(128)",
         "true"},
        {"hasAds, no banner", [&] { return text(ads.hasAds(WAds::Banner)); }, "AdsManager.hasAdsAvail(8)", "false"},
        {"showAds", none([&] { ads.showAds(WAds::VideoInterstitial, ""); }), "AdsManager.showAds(2)", ""},
        {"hideAds", none([&] { ads.hideAds(WAds::Banner); }), "AdsManager.hideAds(8)", ""},
        {"hasOffer asks nobody", [&] { return text(ads.hasOffer(WAds::OfferWall)); }, "", "true"},
        {"showOffer", none([&] { ads.showOffer(WAds::OfferWall); }), "SupersonicOffer.showOffer()", ""},
        {"showOffer, another offer", none([&] { ads.showOffer(static_cast<WAds::Offer>(1)); }), "", ""},
        {"quests are available", [&] { return text(quests.isAvail()); }, "", "true"},
        {"show quests", none([&] { quests.show(); }), "DailyQuestsManager.showQuests()", ""},
        {"a word for the quests", none([&] { quests.sendEvent("word_complete", 1); }),
         "DailyQuestsManager.sendEvevnt(\"" ORVELLO_GPG_EVENT_WORD_COMPLETE "\", 1)", ""},
        {"a level for the quests", none([&] { quests.sendEvent("level_pass", 3); }),
         "DailyQuestsManager.sendEvevnt(\"" ORVELLO_GPG_EVENT_LEVEL_PASS "\", 3)", ""},
        {"an unknown quest event", none([&] { quests.sendEvent("level_lost", 1); }),
         "DailyQuestsManager.sendEvevnt(\"\", 1)", ""},
        {"sign in", none([&] { social.signIn(); }), "AppActivity.signIn()", ""},
        {"sign out", none([&] { social.signOut(); }), "AppActivity.signOut()", ""},
        {"store page", none([&] { social.openStorePage(); }), "AppActivity.openStorePage()", ""},
        {"achievements", none([&] { social.showAchievements(); }), "AppActivity.showAchievements()", ""},
        {"clear notifications", none([&] { social.clearAllNotifications(); }), "AppActivity.clearAllNotifications()",
         ""},
        {"notify", none([&] { social.notify(86400, "Come back"); }), "AppActivity.notify(86400, \"Come back\")", ""},
        {"an unknown achievement", none([&] { social.unlockAchievement("champion"); }),
         "AppActivity.unlockAchievement(\"\")", ""},
        {"leaderboard", none([&] { social.showLeaderboard("timeattack"); }),
         "AppActivity.showLeaderboard(\"" ORVELLO_GPG_LEADERBOARD_TIMEATTACK "\")", ""},
        {"another leaderboard", none([&] { social.showLeaderboard("levels"); }), "", ""},
        {"leaderboard score", none([&] { social.setLeaderboardScore("timeattack", 120); }),
         "AppActivity.setLeaderboardScore(\"" ORVELLO_GPG_LEADERBOARD_TIMEATTACK "\", 120)", ""},
        {"another leaderboard's score", none([&] { social.setLeaderboardScore("levels", 120); }), "", ""},
        {"analytics", none([&] { stats.send("level_start", R"({"level":3})"); }),
         R"(StatisticManager.sendEvent("level_start", "{"level":3}"))", ""},
    };
    for (const CallCase& c : cases) {
        // The call has to run before the record is taken. Since taking also empties the record,
        // each case is compared with its own calls only.
        EXPECT_EQ(c.call(), c.answer) << c.what;
        EXPECT_EQ(takeJavaCalls(), c.javaCalls) << c.what;
        // An exception left pending would spoil the JNI calls of the next case, so it is reported
        // against the case that caused it.
        EXPECT_FALSE(javaEnv()->ExceptionCheck()) << c.what;
        awaitJavaAnswers();  // a shown advertisement answers; with no game the answer is dropped
    }

    // Each achievement of the game goes out under its own configured identifier.
    const std::pair<const char*, const char*> achievements[] = {
        {"nature_episode", ORVELLO_GPG_ACH_NATURE_EPISODE},
        {"animal_episode", ORVELLO_GPG_ACH_ANIMAL_EPISODE},
        {"music_episode", ORVELLO_GPG_ACH_MUSIC_EPISODE},
        {"space_episode", ORVELLO_GPG_ACH_SPACE_EPISODE},
        {"science_episode", ORVELLO_GPG_ACH_SCIENCE_EPISODE},
        {"human_episode", ORVELLO_GPG_ACH_HUMAN_EPISODE},
        {"food_episode", ORVELLO_GPG_ACH_FOOD_EPISODE},
        {"schoolboy", ORVELLO_GPG_ACH_SCHOOLBOY},
        {"student", ORVELLO_GPG_ACH_STUDENT},
        {"master", ORVELLO_GPG_ACH_MASTER},
        {"professor", ORVELLO_GPG_ACH_PROFESSOR},
        {"polymath", ORVELLO_GPG_ACH_POLYMATH},
    };
    for (const auto& [name, id] : achievements) {
        social.unlockAchievement(name);
        // The whole record is compared, so a second or stray call fails the test just as a wrong
        // identifier does.
        EXPECT_EQ(takeJavaCalls(), std::string("AppActivity.unlockAchievement(\"") + id + "\")") << name;
    }

    // Both networks have the same calls on their own class.
    for (IWSocialShare* share : std::initializer_list<IWSocialShare*>{&facebook, &vk}) {
        // The expected class name is chosen by the object's address, which lets one table serve
        // both networks.
        const std::string java = share == &facebook ? "FacebookShare" : "VKShare";
        const CallCase shareCases[] = {
            {"logged out", [&] { return text(share->isLoggedIn()); }, java + ".isLoggedIn()", "false"},
            {"login", none([&] { share->login(); }), java + ".login()", ""},
            {"logged in", [&] { return text(share->isLoggedIn()); }, java + ".isLoggedIn()", "true"},
            {"share", none([&] { share->share("I spelled it"); }), java + ".shareMessage(\"I spelled it\")", ""},
            {"event", none([&] { share->sendEvent(R"({"name":"none"})"); }), java + R"(.sendEvent("{"name":"none"}"))",
             ""},
            {"user", [&] { return share->getUserInformation().substr(0, 9); }, java + ".getUserInfo()", R"({"name":")"},
            {"logout", none([&] { share->logout(); }), java + ".logout()", ""},
            {"nobody", [&] { return share->getUserInformation(); }, java + ".getUserInfo()", ""},
        };
        for (const CallCase& c : shareCases) {
            EXPECT_EQ(c.call(), c.answer) << java << ": " << c.what;
            EXPECT_EQ(takeJavaCalls(), c.javaCalls) << java << ": " << c.what;
            awaitJavaAnswers();
        }
    }
}

// Texts cross as UTF-16: characters outside the basic plane keep their one surrogate pair each way (JNI's
// modified UTF-8 would spell them as two three-byte halves).
TEST(AndroidBridge, CyrillicAndEmojiCrossIntact) {
    javaEnv();
    WFacebookSocialShare facebook;
    facebook.share("Ёжик 🦔");
    // The record shows UTF-16 units, so the surrogate pair is visible. The hedgehog is U+1F994;
    // less 0x10000 that is 0xF994, whose upper ten bits 0x3E give d83e and lower ten bits 0x194
    // give dd94.
    EXPECT_EQ(takeJavaCalls(), R"(FacebookShare.shareMessage("\u0401\u0436\u0438\u043a \ud83e\udd94"))");
    facebook.login();
    EXPECT_EQ(facebook.getUserInformation(), R"({"name":"Ёжик 🦔","avatar":"https://fb.example.org/a.png"})");
    facebook.logout();
    awaitJavaAnswers();
    takeJavaCalls();
}

// A thread the VM does not know is attached for its calls and detached when it ends.
TEST(AndroidBridge, NativeThreadsAreAttachedAndLetGo) {
    javaEnv();
    // Counted after the VM is up and this thread is attached, so the worker is the one expected
    // addition.
    const int before = javaLiveThreads();
    int during = 0;
    std::thread worker([&] {
        // The first Java call on this new thread is what attaches it. The count that follows runs
        // on the same thread, while it is still attached.
        WGoogleStatisticManager().send("btn_click", "{}");
        during = javaLiveThreads();
    });
    // Joining makes it safe to read during without a lock, and the thread's detaching at its exit
    // is done before join returns.
    worker.join();
    // Exactly one more, although the worker made several Java calls: it is attached once and
    // reused. With 5 threads before, this expects 6 during and 5 after.
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(javaLiveThreads(), before) << "the ended thread is detached";
    // The record is shared by all threads, so the worker's call can be read from this one.
    EXPECT_EQ(takeJavaCalls(), R"(StatisticManager.sendEvent("btn_click", "{}"))");
}
