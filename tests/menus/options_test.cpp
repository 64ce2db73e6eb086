// The options dialog: language page, settings, the social box.
#include "GameFixture.h"
#include "LocalHttpServer.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WSoundManager.h"
#include "core/WUtils.h"
#include "menus/WOptionsDialog.h"
#include "platform/desktop/WDesktopServices.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/KeyCode.h"
#include "engine/Texture2D.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace engine;

namespace {

// A network whose player information the test chooses.
struct Network : WWinSocialShare {
    // The empty avatar field leaves no picture to fetch. Tests replace or clear this string to
    // change what the next frame reads.
    std::string info = R"({"name":"Ann", "avatar":""})";
    // Hands out the text only while logged in, so a test may set info before the log-in without
    // the dialog seeing it early.
    std::string getUserInformation() override { return isLoggedIn() ? info : std::string(); }
};

// A silent driver that counts how often it was asked to look for a sound device.
struct LookingAudio : engine::Audio {
    int looked = 0;
    void findDevice() override { ++looked; }
};

// A screen that counts how often the game language is set while it shows.
struct CountingScene : WScene {
    int relocalized = 0;
    void onLocalizationChanged() override { ++relocalized; }
};

}  // namespace

// Shows a fresh options dialog over a counting screen, with both networks replaced by ones the
// tests steer. The game starts in English, which makes Facebook the active network.
class OptionsTest : public GameFixture {
protected:
    // The order matters: the Russian texts are written before the game is made, and the language
    // is set before the counting screen exists, so that relocalized starts at 0.
    void SetUp() override {
        useBuiltAssets();
        writeLocalization("ru", {{"ALPHABET", "АБВ"}});
        makeGame();
        auto vk = std::make_unique<Network>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        mVk = vk.get();
        mGame->setSocialShare(WConsts::SS_VK, std::move(vk));
        auto fb = std::make_unique<Network>();
        mFb = fb.get();
        mGame->setSocialShare(WConsts::SS_FACEBOOK, std::move(fb));
        mGame->loadAllScenes();
        mGame->setLang("en");
        mScene = WScene::createScene<CountingScene>();
        mGame->registerScene("screen", mScene);
        mGame->changeScene("screen", "");
        mDriver->advance(0.3f);
        mDialog = WOptionsDialog::create();
        // A fatal failure here ends SetUp, and the test body is then skipped instead of running on
        // a null dialog.
        ASSERT_NE(mDialog, nullptr);
        mScene->showDialog(mDialog);
        mDriver->advance(0.5f);
    }
    // Finds a node by name anywhere in the dialog and taps its centre in world coordinates: a node
    // of 100 by 40 is hit at its local (50, 20). A missing node ends this helper with a failure,
    // but the calling test goes on.
    void tap(const std::string& name) {
        Node* node = WUtils::getChildByNameRecursevly(mDialog, name);
        ASSERT_NE(node, nullptr) << name;
        const Size s = node->getContentSize();
        mDriver->tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    // A node counts as shown when neither it nor an ancestor is hidden, so the walk goes up to the
    // root: a visible button on a hidden page gives false.
    bool shown(const std::string& name) {
        for (Node* n = WUtils::getChildByNameRecursevly(mDialog, name); n; n = n->getParent()) {
            if (!n->isVisible()) return false;
        }
        return true;
    }

    Network* mVk = nullptr;  // owned by the game
    Network* mFb = nullptr;
    CountingScene* mScene = nullptr;
    WOptionsDialog* mDialog = nullptr;
};

TEST_F(OptionsTest, LanguagePageAndTheActiveNetwork) {
    EXPECT_TRUE(shown("OPTIONS"));
    EXPECT_FALSE(shown("LANGUAGES"));
    EXPECT_TRUE(shown("BTN_GROUP_FB"));
    EXPECT_FALSE(shown("BTN_GROUP_VK"));
    tap("LOC_OPT_LANGUAGE");
    EXPECT_TRUE(shown("LANGUAGES")) << "the row's word opens the page as its flag does";
    tap("BTN_LANG_BACK");
    tap("BTN_LANG");
    EXPECT_TRUE(shown("LANGUAGES"));
    // The mark is searched for under the EN node, so the mark of another language cannot be taken
    // for it.
    EXPECT_TRUE(
        WUtils::getChildByNameRecursevly(WUtils::getChildByNameRecursevly(mDialog, "EN"), "SELECTED")->isVisible());
    tap("EN");
    EXPECT_TRUE(shown("OPTIONS")) << "the current language only returns to the main page";
    EXPECT_EQ(mScene->relocalized, 0) << "and is not set again";

    tap("BTN_LANG");
    tap("RU");
    EXPECT_EQ(mGame->getLang(), "ru");
    EXPECT_EQ(mScene->relocalized, 1);
    // The choice must reach the player's profile as well as the running game.
    EXPECT_EQ(mGame->getUser()->getStringData(WSave::OptionsLang), "ru");
    EXPECT_TRUE(shown("OPTIONS"));
    EXPECT_TRUE(shown("BTN_GROUP_VK")) << "Russian players meet on VK";
    EXPECT_TRUE(shown("BTN_LOG_VK"));
    EXPECT_FALSE(shown("BTN_LOG_FB"));
}

TEST_F(OptionsTest, LanguagePageClosesWithoutChoosing) {
    // Both ways out end on the main page, so the second pass starts where the first one did.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "back button");
        tap("BTN_LANG");
        ASSERT_TRUE(shown("LANGUAGES"));
        if (byKey)
            mDriver->strokeKey(KeyCode::Escape);
        else
            tap("BTN_LANG_BACK");
        EXPECT_TRUE(shown("OPTIONS"));
        EXPECT_FALSE(shown("LANGUAGES"));
        EXPECT_EQ(mGame->getLang(), "en");
        EXPECT_EQ(mScene->relocalized, 0);
        // Escape on the language page goes back one level; were it to close the dialog too, this
        // count would be 0.
        EXPECT_EQ(mScene->getDialogManager()->getDialogs().size(), 1u) << "the dialog stays";
    }
    mDriver->strokeKey(KeyCode::Escape);
    EXPECT_TRUE(mScene->getDialogManager()->getDialogs().empty()) << "Escape on the main page closes it";
}

TEST_F(OptionsTest, SettingsToggleAndShow) {
    // The driver is installed after the dialog is on screen, so the count covers just the taps
    // below.
    auto audio = std::make_unique<LookingAudio>();
    LookingAudio* looking = audio.get();
    Director::getInstance()->setAudio(std::move(audio));
    EXPECT_TRUE(shown("ON"));
    // The lookups below start from this row, because names such as ON and BTN_CHECK need not be
    // unique in the dialog. That is also why tap(), which searches the whole dialog, is not used.
    Node* sound = WUtils::getChildByNameRecursevly(mDialog, "SOUND");
    auto tapCheck = [&] {
        Node* check = sound->getChildByName("BTN_CHECK");
        const Size s = check->getContentSize();
        mDriver->tap(check->convertToWorldSpace({s.width / 2, s.height / 2}));
    };
    tapCheck();
    EXPECT_FALSE(mGame->getUser()->getBoolData(WSave::OptionsSound));
    EXPECT_FALSE(sound->getChildByName("ON")->isVisible());
    EXPECT_TRUE(sound->getChildByName("OFF")->isVisible());
    // Turning the sound off must not start a search for a device; the count moves with the second
    // tap.
    EXPECT_EQ(looking->looked, 0);
    tapCheck();
    EXPECT_TRUE(mGame->getUser()->getBoolData(WSave::OptionsSound));
    EXPECT_TRUE(sound->getChildByName("ON")->isVisible());
    EXPECT_EQ(looking->looked, 1) << "sound turned on looks for a device missing so far";
}

// The switches as the profile keeps them (the dialog's sound row writes its one, above).
TEST_F(OptionsTest, SoundsAndMusicPlayOnlyWhileTheirSwitchIsOn) {
    // Pairs a profile switch with a call that plays through it and the file that call should
    // start. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const std::string* key;
        void (*play)(WSoundManager*);
        const char* file;
    };
    const Case cases[] = {
        {&WSave::OptionsSound, [](WSoundManager* s) { s->playSound(WSound::click); }, "sounds/click.mp3"},
        {&WSave::OptionsMusic, [](WSoundManager* s) { s->playMusic(WSound::mainTheme); }, "sounds/main_theme.wav"},
    };
    const engine::Audio* audio = Director::getInstance()->getAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.key);
        auto times = [&] { return audio->timesPlayed(c.file); };
        mGame->getUser()->setBoolData(*c.key, false);
        // Plays are compared with a count taken here, since the file may have been played before:
        // from 2 it must stay 2 while off and become 3 once on.
        const auto before = times();
        c.play(mGame->getSoundManager());
        EXPECT_EQ(times(), before) << "switched off";
        mGame->getUser()->setBoolData(*c.key, true);
        c.play(mGame->getSoundManager());
        EXPECT_EQ(times(), before + 1) << "switched on again";
    }
}

TEST_F(OptionsTest, SocialBoxFollowsTheLogIn) {
    EXPECT_TRUE(shown("LOG"));
    EXPECT_FALSE(shown("SOCIAL_WIDGET"));
    tap("BTN_LOG_FB");
    EXPECT_TRUE(mFb->isLoggedIn());
    EXPECT_TRUE(shown("SOCIAL_WIDGET"));
    EXPECT_EQ(WUtils::getChild<ui::Text>(mDialog, "NAME", true)->getString(), "Ann");
    // Nothing tells the dialog about this; it has to notice the change by itself in the next
    // frame.
    mFb->logout();  // the platform logs out while the dialog is open
    mDriver->step();
    EXPECT_TRUE(shown("LOG")) << "the next frame shows the log-in box again";
    // With empty information the network reports a log-in but has no player to show.
    mFb->info.clear();
    mFb->login();
    mDriver->step();
    EXPECT_TRUE(shown("LOG")) << "a log-in without player information still offers the log-in";
    tap("BTN_CLOSE");
    EXPECT_TRUE(mScene->getDialogManager()->getDialogs().empty());
}

// A picture that could not be fetched is asked for again, later each time, while the options show; once
// it came it is not asked for again. It was once never fetched again in that run.
TEST_F(OptionsTest, AnAvatarThatFailedIsAskedForAgainAfterAGrowingPause) {
    // The game clock reads this variable by reference, so time moves just when the test adds to
    // it. The clock must be set back before the variable goes out of scope.
    std::time_t now = 1700000000;
    WClock::set([&now] { return now; });
    testsupport::LocalHttpServer server{{{"/ann.png", {503, "down"}}}};
    mFb->info = R"({"name":"Ann", "avatar":")" + server.url("/ann.png") + R"("})";
    // The picture and its address are static and outlive a dialog, so leftovers of an earlier test
    // are dropped first.
    WOptionsDialog::mAvatarUrl.clear();
    WOptionsDialog::mAvatarTexture.reset();
    mFb->login();
    // Frames for a while, time for a reply to come back.
    auto settle = [&] {
        for (int i = 0; i < 40; ++i) {
            mDriver->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // The steps add up to 0, 4, 5, 14, 15, 34 and 35 s. Requests go out at 0, 5, 15 and 35 s, so
    // the pauses are 5, 10 and 20 s, and the step one second before each is due must bring none.
    const struct {
        int seconds;  // after the step before
        int requests;
    } steps[] = {{0, 1}, {4, 1}, {1, 2}, {9, 2}, {1, 3}, {19, 3}, {1, 4}};
    for (const auto& step : steps) {
        now += step.seconds;
        settle();
        EXPECT_EQ(server.requests(), step.requests) << "at +" << step.seconds << " s";
    }
    EXPECT_EQ(WOptionsDialog::mAvatarTexture, nullptr);

    // A real 4 by 4 picture: 16 pixels of 4 bytes make the 64 bytes encoded here.
    const std::vector<std::uint8_t> png = encodePng(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 90));
    server.setReply("/ann.png", {200, std::string(png.begin(), png.end())});
    // The pause has doubled each time, so 40 s is enough for the fifth request, which now gets the
    // picture.
    now += 40;
    settle();
    EXPECT_EQ(server.requests(), 5);
    ASSERT_NE(WOptionsDialog::mAvatarTexture, nullptr);
    now += 3600;
    settle();
    EXPECT_EQ(server.requests(), 5) << "a picture that came is kept";
    // Clock and static picture outlast this test, so both are put back for the ones that follow.
    WClock::set({});
    WOptionsDialog::mAvatarUrl.clear();
    WOptionsDialog::mAvatarTexture.reset();
}
