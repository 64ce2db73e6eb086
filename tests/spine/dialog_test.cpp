// Dialogs over a screen: the screen on hold, the banner, stacking and closing, the two message boxes.
#include "GameFixture.h"

#include "LayoutXml.h"
#include "core/WUtils.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/SoftwareRenderer.h"
#include "engine/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A screen that counts its updates and its back key.
struct CountingScene : WScene {
    // The count starts moving in SetUp, which already runs frames with this screen, so tests
    // compare it with a value taken at their own start and not with zero.
    int updates = 0;
    int backs = 0;
    bool init() override {
        if (!WScene::init()) return false;
        initBack();
        return true;
    }
    // The base update is not called, so the count is the only thing a frame does here.
    void update(float) override { ++updates; }
    void doBack() override { ++backs; }
};

// NO and YES stand 300 apart and are 200 wide, which leaves 100 between them; OK lies 200 lower
// and is 80 high. A tap on the middle of one button therefore cannot meet another. The fixed size
// matters to tap(), which aims at half of 200 by 80.
const char* kButtons = R"(<Node>
  <Text name="CAPTION" text="c"/>
  <Text name="DESCRIPTION" text="d"/>
  <Button name="BTN_NO" ignoreSize="false" size="200,80" pos="-150,0"/>
  <Button name="BTN_YES" ignoreSize="false" size="200,80" pos="150,0"/>
  <Button name="BTN_OK" ignoreSize="false" size="200,80" pos="0,-200"/>
</Node>)";

}  // namespace

class DialogTest : public GameFixture {
protected:
    void SetUp() override {
        std::string error;
        auto desc = layoutc::parseLayoutXml(kButtons, "buttons.xml", {}, error);
        ASSERT_TRUE(desc) << error;
        const std::vector<std::uint8_t> bytes = layout::encode(*desc);
        // Both message box paths get the same three buttons, so a test can press BTN_OK in a
        // yes/no box and BTN_YES in an ok box. The files have to be in place before load() and
        // before a dialog asks for them.
        for (const char* path :
             {"interface/dialogs/msg_box_ok.csb", "interface/dialogs/msg_box_yes_no.csb", "interface/test.csb"})
            writeAsset(path, std::string(bytes.begin(), bytes.end()));
        load();
        mScene = WScene::createScene<CountingScene>();
        mGame->registerScene("screen", mScene);
        Director::getInstance()->runWithScene(mScene);
        mDriver->step();
        mGame->changeScene("screen", "");  // makes it the game's current scene
        // The default slide between screens takes 0.2 s, so after 0.3 s the screen itself is
        // running and not a transition.
        mDriver->advance(0.3f);
    }

    // Taps the centre of a button of a dialog, as a finger would.
    void tap(WDialog* dialog, const char* button) {
        // The search goes down the tree because the button sits inside the loaded layout. A failed
        // assertion leaves only this helper; the test that called it goes on without a tap and
        // fails at its next expectation.
        Node* b = WUtils::getChildByNameRecursevly(dialog, button);
        ASSERT_NE(b, nullptr) << button;
        // The point is in the button's own space, and the conversion takes in the scale of the
        // dialog. Callers first advance 0.5 s, so that the pop-in of 0.4 s is over and the button
        // stands still.
        mDriver->tap(b->convertToWorldSpace({100, 40}));
    }
    bool screenPaused() { return Director::getInstance()->getScheduler()->isTargetPaused(mScene); }
    // Counts entries in the logs of the fake ads: shown holds pairs with the type first, hidden
    // holds bare types. Both are histories, so banners(true) stays 1 after the banner is taken
    // away, and a banner is off the screen again when the two counts match.
    int banners(bool shown) {
        int n = 0;
        if (shown) {
            for (const auto& s : mAds->shown) n += s.first == WAds::Banner;
        } else {
            for (WAds::Type t : mAds->hidden) n += t == WAds::Banner;
        }
        return n;
    }

    CountingScene* mScene = nullptr;
};

TEST_F(DialogTest, DialogsHoldTheScreenAndStack) {
    const int before = mScene->updates;
    // The raw pointer is not enough here, because the first dismiss takes the dialog out of the
    // manager and the test still calls it afterwards.
    RefPtr<WDialog> first(WDialog::create("interface/test.csb"));  // held: dismissed twice below
    mScene->showDialog(first.get());
    EXPECT_TRUE(screenPaused());
    EXPECT_EQ(banners(true), 1);
    mDriver->advance(0.5f);
    EXPECT_EQ(mScene->updates, before) << "the screen stands still";
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f) << "the pop-in is over after 0.4 s";
    EXPECT_FALSE(first->getBackgroundLayer()->isVisible()) << "the first dialog is dimmed by the modal layer";

    WDialog* second = WDialog::create("interface/test.csb");
    mScene->showDialog(second);
    EXPECT_EQ(banners(true), 1) << "no second banner";
    // The two waits add up to 0.4 s and bracket the moment the upper dialog's own dim appears: not
    // yet at 0.15 s, and at its full opacity of 100 out of 255 by 0.4 s.
    mDriver->advance(0.15f);
    EXPECT_FALSE(second->getBackgroundLayer()->isVisible());
    mDriver->advance(0.25f);
    EXPECT_TRUE(second->getBackgroundLayer()->isVisible());
    EXPECT_EQ(second->getBackgroundLayer()->getOpacity(), 100);

    // The dialogs are closed in the wrong order on purpose. The hold on the screen and the banner
    // belong to the stack as a whole, so they must last until the stack is empty, whichever dialog
    // goes first.
    first->dismiss();
    EXPECT_TRUE(screenPaused()) << "closing the lower one keeps the upper one and the hold";
    EXPECT_EQ(mScene->getDialogManager()->getDialogs().size(), 1u);
    EXPECT_EQ(banners(false), 0);
    first->dismiss();  // not open any more: nothing happens
    second->dismiss();
    EXPECT_FALSE(screenPaused());
    EXPECT_EQ(banners(false), 1);
    mDriver->step(3);
    EXPECT_GT(mScene->updates, before);
}

TEST_F(DialogTest, ShowingAnOpenDialogAgainChangesNothing) {
    RefPtr<WDialog> dialog(WDialog::create("interface/test.csb"));
    mScene->showDialog(dialog.get());
    // A second entry or a second pause would show below: one dismiss would then leave the stack
    // filled or the screen on hold.
    mScene->showDialog(dialog.get());
    EXPECT_EQ(mScene->getDialogManager()->getDialogs().size(), 1u);
    dialog->dismiss();
    EXPECT_FALSE(screenPaused());
    EXPECT_TRUE(mScene->getDialogManager()->getDialogs().empty());
}

TEST_F(DialogTest, BackKeyIsDeafWhileADialogIsOpen) {
    // This first stroke is the control. It proves that the screen hears the key, without which an
    // unchanged count under the dialog would say nothing.
    mDriver->strokeKey(KeyCode::Escape);
    EXPECT_EQ(mScene->backs, 1);
    mScene->showDialog(WDialog::create("interface/test.csb"));
    // No frame is advanced between showing the dialog and the stroke, so the screen has to be deaf
    // from the call on and not only once the pop-in has ended.
    mDriver->strokeKey(KeyCode::Back);
    EXPECT_EQ(mScene->backs, 1);
}

TEST_F(DialogTest, TouchesStopAtTheModalLayer) {
    int taps = 0;
    struct TouchScene : WScene {
        // A local struct cannot reach the test's variables, so the counter comes in through this
        // pointer. It has to be set before the first touch, which writes through it.
        int* taps;
        // Counts the touch and returns true with the same expression, since the count is above
        // zero after the increment.
        bool onTouchBegin(Touch*, Event*) override { return ++*taps > 0; }
    };
    auto* scene = WScene::createScene<TouchScene>();
    scene->taps = &taps;
    mGame->registerScene("touch", scene);
    mGame->changeScene("touch", "");
    mDriver->advance(0.3f);
    mDriver->tap({50, 50});
    EXPECT_EQ(taps, 1);
    scene->showDialog(WDialog::create("interface/test.csb"));
    mDriver->advance(0.5f);
    // The same point as before the dialog, so the dialog is the only thing that can have kept the
    // touch from the screen.
    mDriver->tap({50, 50});
    EXPECT_EQ(taps, 1);
}

TEST_F(DialogTest, DimReachesTheBarsOfAWindowReshapedAfterLaunch) {
    // Two stacked: the upper one's own dim must reach as far as the modal layer.
    mScene->showDialog(WDialog::create("interface/test.csb"));
    mScene->showDialog(WDialog::create("interface/test.csb"));
    mDriver->advance(0.5f);
    expectDimReachesBars(reshapes());
}

TEST_F(DialogTest, YesNoReportsYesOnlyForTheYesButton) {
    const struct {
        const char* button;
        bool answer;
    } cases[] = {{"BTN_YES", true}, {"BTN_NO", false}, {"BTN_OK", false}};
    for (const auto& c : cases) {
        // A list and not a single flag, so that a callback that comes twice, or not at all, fails
        // the comparison as a wrong answer does.
        std::vector<bool> answers;
        WDialog::showYesNoDialog("Join?", "The group", [&](bool yes) { answers.push_back(yes); });
        // The static call is given no screen and returns nothing, so the box is fetched from the
        // top of the current screen's stack.
        WDialog* dialog = mScene->getDialogManager()->getDialogs().back();
        EXPECT_EQ(WUtils::getChild<ui::Text>(dialog, "CAPTION", true)->getString(), "Join?");
        EXPECT_EQ(WUtils::getChild<ui::Text>(dialog, "DESCRIPTION", true)->getString(), "The group");
        mDriver->advance(0.5f);
        tap(dialog, c.button);
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.button;
        EXPECT_TRUE(mScene->getDialogManager()->getDialogs().empty()) << "every button closes it";
    }
}

TEST_F(DialogTest, OkDialogCallsBackForOkOnly) {
    int oks = 0;
    WDialog::showOkDialog("Done", "Well done", [&] { ++oks; });
    mDriver->advance(0.5f);
    // A button other than BTN_OK closes the box without the callback. The second box is needed
    // because this one is gone after the tap.
    tap(mScene->getDialogManager()->getDialogs().back(), "BTN_YES");
    EXPECT_EQ(oks, 0);
    EXPECT_TRUE(mScene->getDialogManager()->getDialogs().empty());
    WDialog::showOkDialog("Done", "Well done", [&] { ++oks; });
    mDriver->advance(0.5f);
    tap(mScene->getDialogManager()->getDialogs().back(), "BTN_OK");
    EXPECT_EQ(oks, 1);
}

TEST_F(DialogTest, MissingLayoutStillGivesADialogThatCanBeClosed) {
    // SetUp writes nothing under this path. The dialog has no layout to offer a button, yet it
    // must take the screen on hold and give it back like another.
    WDialog* dialog = WDialog::create("interface/none.csb");
    ASSERT_NE(dialog, nullptr);
    mScene->showDialog(dialog);
    EXPECT_TRUE(screenPaused());
    dialog->dismiss();
    EXPECT_FALSE(screenPaused());
}

TEST_F(DialogTest, RestartCoversTheWindowWithWhiteAroundOnRestart) {
    struct RestartScene : WScene {
        int restarts = 0;
        void onRestart() override { ++restarts; }
    };
    auto* scene = WScene::createScene<RestartScene>();
    mGame->registerScene("restart", scene);
    mGame->changeScene("restart", "");
    mDriver->advance(0.3f);
    const double start = mDriver->getTime();
    scene->restart();
    mDriver->advance(0.25f);
    EXPECT_EQ(scene->restarts, 0);
    int frames = 0;
    // Goes frame by frame to stop in the very frame in which onRestart comes, so that the overlay
    // is read at that moment. The limit of 20 turns a restart that never comes into a failure and
    // not an endless loop.
    while (scene->restarts == 0 && frames < 20) {
        mDriver->step();
        ++frames;
    }
    EXPECT_EQ(scene->restarts, 1);
    EXPECT_GE(scene->getOverlay()->getOpacity(), 250) << "onRestart runs under full white";
    // The fade takes 0.3 s and onRestart follows one frame later, hence the extra frame time in
    // the expected value.
    EXPECT_NEAR(mDriver->getTime() - start, 0.3 + mDriver->getFrameTime(), 0.02) << "white after 0.3 s";
    expectDimReachesBars(reshapes());  // the white reaches the window's edges at any shape
    mDriver->advance(0.3f);
    EXPECT_EQ(scene->getOverlay()->getOpacity(), 0);
}

// The back key (Escape) of the shipped dialogs: the way out where there is one, pressed as a tap would
// press it, on the top dialog only; a choice with no way out is left to the player.
class DialogBackKeyTest : public GameFixture {
protected:
    struct Recording : WDialog {
        std::vector<std::string> pressed;
        // The base is not called, so a press is only written down and does not close the dialog.
        // That keeps both dialogs open for the checks after the key, and is why the test has to
        // clear the stack itself.
        void onButtonClicked(ui::Button* button) override { pressed.push_back(button->getName()); }
    };
    void SetUp() override {
        useBuiltAssets();
        std::string error;
        auto desc = layoutc::parseLayoutXml(kButtons, "buttons.xml", {}, error);
        ASSERT_TRUE(desc) << error;
        const std::vector<std::uint8_t> bytes = layout::encode(*desc);
        // The one layout here that has BTN_OK next to BTN_NO and BTN_YES. It shows that OK answers
        // the keys only where there is no such pair.
        writeAsset("test/ok_among_choices.csb", std::string(bytes.begin(), bytes.end()));
        load();
        mScene = WScene::createScene<CountingScene>();
        mGame->registerScene("screen", mScene);
        Director::getInstance()->runWithScene(mScene);
        mGame->changeScene("screen", "");
        mDriver->advance(0.3f);
    }
    Recording* show(const std::string& layout) {
        auto* dialog = createObject<Recording>();
        dialog->loadFromFile(layout);
        mScene->showDialog(dialog);
        // Lets the pop-in end before a key is pressed. The returned pointer is good until the
        // dialog is dismissed.
        mDriver->advance(0.5f);
        return dialog;
    }

    CountingScene* mScene = nullptr;
};

// The rule of a plain dialog, from the buttons its layout has; dialogs whose way out or main button is another
// say so themselves (the keys over the game's real dialogs are tested with the level).
TEST_F(DialogBackKeyTest, EscapePressesTheWayOutAndEnterTheMainButtonOfTheTopDialogOnly) {
    // BTN_CLOSE or BTN_NO is the way out, and a lone BTN_OK serves both keys. A null means that
    // the key must press nothing: the win layout answers Enter but not Escape, and the time attack
    // one answers neither.
    const struct {
        const char* layout;
        const char* escape;  // the button pressed, or none
        const char* enter;
    } cases[] = {
        {"interface/shop/msg_box_shop.csb", "BTN_CLOSE", nullptr},
        {"interface/shop/msg_box_friends.csb", "BTN_CLOSE", nullptr},
        {"interface/dialogs/msg_box_achievements.csb", "BTN_CLOSE", nullptr},
        {"interface/episode_selection/msg_box_more_stars.csb", "BTN_CLOSE", "BTN_BUY"},
        {"interface/episodes/msg_box/rate.csb", "BTN_CLOSE", "BTN_CONTINUE"},
        {"interface/shop/msg_box_inapp.csb", "BTN_OK", "BTN_OK"},
        {"interface/shop/msg_box_daily.csb", "BTN_OK", "BTN_OK"},
        {"interface/play_menu/daily_bonus.csb", "BTN_OK", "BTN_OK"},
        {"interface/dialogs/msg_box_ok.csb", "BTN_OK", "BTN_OK"},
        {"interface/dialogs/msg_box_yes_no.csb", "BTN_NO", "BTN_YES"},
        {"interface/episode_selection/msg_box_unlock.csb", "BTN_NO", "BTN_YES"},
        {"interface/episodes/msg_box/reset_time.csb", "BTN_NO", "BTN_CONTINUE"},
        {"interface/episodes/msg_box/win.csb", nullptr, "BTN_CONTINUE"},
        {"interface/episodes/msg_box/win_time_attack.csb", nullptr, nullptr},
        {"test/ok_among_choices.csb", "BTN_NO", "BTN_YES"},
    };
    for (const auto& c : cases) {
        for (const auto& [key, button] : {std::pair{KeyCode::Escape, c.escape}, std::pair{KeyCode::Enter, c.enter}}) {
            // The shop dialog has a BTN_CLOSE that answers Escape when it is on top, so it would
            // record the key if the key came through to it. New dialogs are made for each key
            // because the record is not cleared.
            Recording* below = show("interface/shop/msg_box_shop.csb");
            Recording* top = show(c.layout);
            mDriver->strokeKey(key);
            // Compares the whole record, so a button pressed twice fails too.
            EXPECT_EQ(top->pressed, button ? std::vector<std::string>{button} : std::vector<std::string>{})
                << c.layout << (key == KeyCode::Escape ? ", Escape" : ", Enter");
            EXPECT_TRUE(below->pressed.empty()) << c.layout << ": the dialog underneath heard it";
            EXPECT_EQ(mScene->backs, 0) << c.layout << ": the screen heard it";
            mScene->getDialogManager()->dismissAll();
        }
    }
}
