// Keys in dialogs follow one rule: Escape (the device back key) takes the dialog's way out, Enter its main
// button, as taps on them would; a dialog without one of them ignores that key.
#include "LevelFixture.h"

#include "core/WConsts.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "menus/WAchievementsDialog.h"
#include "menus/WDailyBonusDialog.h"
#include "menus/WEpisodeSelection.h"
#include "menus/WOptionsDialog.h"
#include "play/WGameDialog.h"
#include "play/WTimeAttack.h"
#include "play/WTimeAttackDialogs.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialogManager.h"
#include "shop/WInappDialog.h"
#include "shop/WShopDialog.h"

#include "engine/Director.h"
#include "engine/KeyCode.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Cases move between the level, the episode list and the time attack, so the helpers here ask the
// game for its current scene each time. The inherited mScene and topDialog() stay with the last
// level opened and fit only while that level is the running screen.
class DialogKeysTest : public LevelFixture {
protected:
    // Written before openLevel() loads the game. The one-word list gives the time attack a word to
    // deal, and the price of 3 stars is what the unlock case pays out of 5.
    DialogKeysTest() {
        writeAsset("data/episodes/time_attack/data.txt", "$en\r\nACT\r\n@@\r\n");
        writeAsset("data/episodes/e_animals/info.txt", R"({"price":"3"})");
    }
    WScene* screen() { return mGame->getCurrentScene(); }
    WDialog* top() {
        const auto& dialogs = screen()->getDialogManager()->getDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    // Scenes are told apart by pointer. A screen outside the four listed gives "?", which equals
    // none of the expected names.
    std::string screenName() {
        for (const std::string* name :
             {&WConsts::SMAIN_GAME, &WConsts::SEPISODES, &WConsts::SEPISODE_LEVEL, &WConsts::STIME_ATTACK})
            if (mGame->getScene(*name) == screen()) return *name;
        return "?";
    }
    void show(WDialog* dialog) { screen()->showDialog(dialog); }
    // The first level, as a player left it: no dialog open.
    void toLevel() {
        // The previous run may have ended on another screen, so the level is opened again and
        // mScene is set anew; spellAsked() and topDialog() work through it.
        ASSERT_TRUE(mGame->openLevel("e_nature", 0));
        mDriver->advance(1.0f);
        mScene = dynamic_cast<WGameScene*>(screen());
        ASSERT_NE(mScene, nullptr);
    }
    // A new game of the time attack: the screen is entered anew.
    void toTimeAttack() {
        // Passing through the episode list makes the second call a real change of screen even when
        // the last run ended on the time attack itself.
        mGame->changeScene(WConsts::SEPISODES, "");
        mDriver->advance(0.5f);
        mGame->changeScene(WConsts::STIME_ATTACK, "");
        mDriver->advance(1.0f);
    }
    // Null on any other screen. The outcomes below read mTime through it unchecked, so they belong
    // only to cases that end on the time attack.
    WTimeAttack* timeAttack() { return dynamic_cast<WTimeAttack*>(screen()); }
    // The time attack's clock run out; the first time the extra-time offer opens, the second the resul
    void runOutOfTime() { mDriver->advance(WConsts::timeAttackGameTime + 1); }
    WEpisode* locked() { return mGame->getDataBase()->getEpisode(1); }

    // True only when no dialog is left at all, so one dialog replaced by another does not count as
    // closed.
    bool closed() { return top() == nullptr; }
    // The time attack's game is over when its result shows.
    bool timeAttackOver() {
        // Pause and result share this dialog class, so the type alone does not prove that the game
        // ended; isPause() tells them apart.
        auto* result = dynamic_cast<WTimeAttackDialog*>(top());
        return result != nullptr && !result->isPause();
    }

    std::vector<std::string> mHeard;  // what message callbacks were told
    std::size_t mStarts = 0;          // levels started when the key was pressed
};

// One dialog with the outcome expected of each key. The functions run later, inside the loop: open
// before the key, happened after it, and happened may let more frames run before it answers.
struct KeyCase {
    const char* dialog;
    std::function<void()> open;  // leaves the dialog on top of the running screen
    struct Outcome {
        const char* what;
        std::function<bool()> happened;
    } escape, enter;
};

}  // namespace

TEST_F(DialogKeysTest, EscapeTakesTheWayOutAndEnterTheMainButton) {
    openLevel();
    WUser* user = mGame->getUser();
    const auto stillOpen = KeyCase::Outcome{"nothing: the dialog stays", [this] { return top() != nullptr; }};
    const auto closes = KeyCase::Outcome{"closes", [this] { return closed(); }};
    // A closed pause dialog could also mean a restart or an exit. No level_exit and an unchanged
    // count of level_start since just before the key rule both out.
    const auto goesOn = KeyCase::Outcome{"goes on with the level", [this] {
                                             return closed() && screenName() == WConsts::SMAIN_GAME &&
                                                    sent("level_exit").empty() && sent("level_start").size() == mStarts;
                                         }};
    // The languages are a page of the options dialog, so going back must leave the dialog open
    // with its main page visible. With no dialog on top the answer is false, and no search starts
    // from null.
    const auto backToOptions =
        KeyCase::Outcome{"the options' main page", [this] {
                             Node* main = top() ? WUtils::getChildByNameRecursevly(top(), "OPTIONS") : nullptr;
                             return main != nullptr && main->isVisible();
                         }};
    // The name is captured by value because the returned check runs long after this call has
    // ended.
    const auto toScreen = [this](const std::string& name) { return [this, name] { return screenName() == name; }; };
    const KeyCase cases[] = {
        {"pause",
         [this] {
             // With no dialog open, Escape on the level brings up the pause; the key under test
             // then goes to that dialog.
             toLevel();
             mDriver->strokeKey(KeyCode::Escape);
         },
         goesOn, goesOn},
        {"win",
         [this] {
             toLevel();
             // Each word must settle before the next is spelled, since spellAsked() reads the word
             // the level asks for at that moment.
             for (int i = 0; i < WConsts::baseWordsToComplete; ++i) {
                 spellAsked();
                 settle();
             }
         },
         {"the episode list", toScreen(WConsts::SEPISODES)},
         {"the level map", toScreen(WConsts::SEPISODE_LEVEL)}},
        {"rate",
         [this] {
             toLevel();
             WRateDialog::show();
             mDriver->advance(0.5f);
             tapButton(topDialog(), "STAR4");  // there is a rating to take to the store only with a star
         },
         {"later", [this] { return closed() && sent("rate_cliked").empty(); }},
         {"rates", [this] { return sent("rate_cliked").size() == 1; }}},
        {"yes or no",
         [this] {
             toLevel();
             // The answer is compared with a whole one-element list, so a callback that ran twice
             // would fail as well as a wrong answer.
             WDialog::showYesNoDialog("Join?", "", [this](bool yes) { mHeard.push_back(yes ? "yes" : "no"); });
         },
         {"no", [this] { return closed() && mHeard == std::vector<std::string>{"no"}; }},
         {"yes", [this] { return closed() && mHeard == std::vector<std::string>{"yes"}; }}},
        {"message",
         [this] {
             toLevel();
             WDialog::showOkDialog("Done", "", [this] { mHeard.push_back("ok"); });
         },
         {"ok", [this] { return closed() && mHeard == std::vector<std::string>{"ok"}; }},
         {"ok", [this] { return closed() && mHeard == std::vector<std::string>{"ok"}; }}},
        {"unlock",
         [this] {
             toLevel();
             // 5 stars cover the price of 3, so Enter can really unlock the episode.
             mGame->getUser()->setIntData(WSave::StarsCount, 5);
             WEpisodeStarUnlockDialog* d = WEpisodeStarUnlockDialog::create();
             d->loadFromFile("interface/episode_selection/msg_box_unlock.csb");
             d->initWithEpisode(locked());
             show(d);
         },
         {"no", [this] { return closed() && mGame->getUser()->getEpisodeSave(locked())->locked; }},
         {"unlocks", [this] { return closed() && !mGame->getUser()->getEpisodeSave(locked())->locked; }}},
        {"more stars",
         [this] {
             // Shown directly, not through a tap on a locked episode, so the stars left over from
             // the unlock case have no say in which dialog opens.
             toLevel();
             WEpisodeMoreStarsDialog* d = WEpisodeMoreStarsDialog::create();
             d->loadFromFile("interface/episode_selection/msg_box_more_stars.csb");
             d->initWithEpisode(locked());
             show(d);
         },
         closes,
         {"plays the stars video",
          [this] { return !mAds->shown.empty() && mAds->shown.back().first == WAds::RewardedVideo; }}},
        {"daily bonus",
         [this] {
             // Both keys must take the gift, and exactly one daily_click shows that it was taken
             // once.
             toLevel();
             WDailyBonusDialog::show();
         },
         {"takes the gift", [this] { return sent("daily_click").size() == 1; }},
         {"takes the gift", [this] { return sent("daily_click").size() == 1; }}},
        {"reward message",
         [this] {
             toLevel();
             WInappDialog* d = WInappDialog::create();
             d->loadFromFile("interface/shop/msg_box_inapp.csb");
             show(d);
         },
         closes, closes},
        {"achievements",
         [this] {
             toLevel();
             WAchievementsDialog::show();
         },
         closes, stillOpen},
        {"shop",
         [this] {
             toLevel();
             WShopDialog::show();
         },
         closes, stillOpen},
        {"invite",
         [this] {
             toLevel();
             WInviteDialog::show();
         },
         closes, stillOpen},
        {"options",
         [this] {
             toLevel();
             show(WOptionsDialog::create());
         },
         closes, closes},
        {"options' languages",
         [this] {
             toLevel();
             show(WOptionsDialog::create());
             // The pop-in has to finish before the tap that turns to the language page.
             mDriver->advance(0.5f);
             tapButton(top(), "BTN_LANG");
         },
         backToOptions, backToOptions},
        {"time attack pause",
         [this] {
             toTimeAttack();
             mDriver->strokeKey(KeyCode::Escape);
         },
         {"goes on with the game", [this] { return closed() && timeAttack()->mTime > 0; }},
         {"goes on with the game", [this] { return closed() && timeAttack()->mTime > 0; }}},
        {"out of time",
         [this] {
             toTimeAttack();
             runOutOfTime();
         },
         {"no: the game ends",
          [this] {
              // The result follows the refused offer, so this check waits another half second
              // before it looks at the top dialog.
              mDriver->advance(0.5f);
              return timeAttackOver();
          }},
         {"buys more time", [this] { return closed() && mGame->getUser()->getIntData(WSave::Energy) == 25; }}},
        {"time attack result",
         [this] {
             toTimeAttack();
             runOutOfTime();
             // This Escape only refuses the extra time. The key under test comes later, from the
             // loop, and meets the result dialog.
             mDriver->strokeKey(KeyCode::Escape);  // no extra time
             mDriver->advance(0.5f);
         },
         {"the episode list", toScreen(WConsts::SEPISODES)},
         {"another game",
          [this] {
              // The new game needs longer than the loop's half second. A clock above zero with no
              // dialog open shows that it is running.
              mDriver->advance(1.0f);
              return closed() && timeAttack()->mTime > 0;
          }}},
    };
    // All the runs share one game and one player, so whatever a run changes and a later one relies
    // on is set before it or put back after it.
    for (const auto& c : cases) {
        for (const auto& [key, outcome] :
             {std::pair{KeyCode::Escape, &c.escape}, std::pair{KeyCode::Enter, &c.enter}}) {
            SCOPED_TRACE(std::string(c.dialog) + (key == KeyCode::Escape ? ", Escape" : ", Enter"));
            // Enough for the extra time, whose price the out-of-time case checks exactly: 50 - 25
            // leaves 25.
            user->setIntData(WSave::Energy, 50);
            mHeard.clear();
            // Cleared before the dialog opens, so the outcomes count only the events of this run.
            mStats->sent.clear();
            mAds->shown.clear();
            c.open();
            mDriver->advance(0.5f);  // the pop-in
            // Ends the whole test, since the key would otherwise go to the bare screen. A wrong
            // outcome below is only recorded, and the remaining cases still run.
            ASSERT_NE(top(), nullptr) << "the dialog did not open";
            mStarts = sent("level_start").size();
            mDriver->strokeKey(key);
            mDriver->advance(0.5f);  // a restart would have come behind its flash
            EXPECT_TRUE(outcome->happened()) << "expected: " << outcome->what;
            // Comes after the outcome is judged, as some outcomes expect the dialog to be still
            // open; the next run must start without it.
            screen()->getDialogManager()->dismissAll();
            // Leaves the episode locked whether or not this run unlocked it, so the unlock case
            // starts from a locked episode for both keys.
            mGame->getUser()->unlockEpisoed(locked());
            mGame->getUser()->getEpisodeSave(locked())->locked = true;
        }
    }
}
