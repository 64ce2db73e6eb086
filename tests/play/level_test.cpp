// A level played through taps at the tiles' on-screen positions.
#include "LevelFixture.h"

#include "board/WGameCell.h"
#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "play/WGameDialog.h"
#include "play/WWordRound.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"
#include "shop/WShopDialog.h"

#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;

// Plays real levels through the fixture. Each of its tests calls openLevel first, because that is
// what gives them a usable mScene. They then act through taps, keys or direct scene calls, let
// mDriver run the frames, and read the result from the scene, the profile, the events sent or the
// ads shown. What is set outside the fixture, such as a fake clock or a log sink, each test puts
// back itself.
class LevelTest : public LevelFixture {};

// This is a plain TEST because the pacer needs only a clock, not a running game. An interstitial
// is due at whichever bound is met first, the third chance or 120 s, and one being due starts both
// counts again.
TEST(InterstitialPacer, DueAtTheThirdChanceOrOnceTwoMinutesHavePassed) {
    // Seconds after the first chance at which each chance comes, and whether an interstitial is due then.
    const struct {
        const char* name;
        // Each pair is a chance's time in seconds and the answer expected. In the case with 239,
        // the chances at 121 and 239 are only the first and second since the one at 120, and 239
        // is 119 s after it, so neither bound is met. At 240 both are.
        std::vector<std::pair<int, bool>> chances;
    } cases[] = {
        {"the first chance only starts the clock", {{0, false}}},
        {"119 s is not yet two minutes", {{0, false}, {119, false}}},
        {"120 s is", {{0, false}, {120, true}}},
        {"the third chance within two minutes", {{0, false}, {10, false}, {20, true}}},
        {"both counts start again after one", {{0, false}, {120, true}, {121, false}, {239, false}, {240, true}}},
        {"the count starts again too", {{0, false}, {1, false}, {2, true}, {3, false}, {4, false}, {5, true}}},
    };
    for (const auto& c : cases) {
        std::time_t now = 1'800'000'000;
        const std::time_t start = now;
        // The lambda holds now by reference, so assigning to now is all it takes to move the
        // game's clock.
        WClock::set([&now] { return now; });
        // A new pacer for each case, since it carries its counts from one chance to the next.
        WWordRound::InterstitialPacer pacer;
        for (const auto& [at, due] : c.chances) {
            now = start + at;
            EXPECT_EQ(pacer.onChance(), due) << c.name << ", at " << at << " s";
        }
    }
    // The clock function refers to a local variable of this test, so it must not stay installed
    // for the tests that follow.
    WClock::set({});
}

TEST_F(LevelTest, AnyWordOfTheLanguageCountsAndAWrongOneShakesHome) {
    openLevel(2);  // asks "ACT" every time
    ASSERT_EQ(mScene->getWord(), u"ACT");
    // Progress is compared with this starting count, so the test does not depend on what the count
    // is when the level opens.
    const int done = mScene->getCompleteWords();

    // The three tiles of "ACT" also spell "CAT", so the same board can enter a word other than the
    // one asked.
    spell("CAT");  // not the word asked, but a word of the language
    settle();
    EXPECT_EQ(mScene->getCompleteWords(), done + 1);

    // Taken after the first word has been counted and the next dealt, so that the last check
    // compares with the word on the board when the wrong row is entered.
    const std::u16string word = mScene->getWord();
    ASSERT_FALSE(mGame->getDataBase()->hasWord("TCA")) << "the test needs a non-word";
    spell("TCA");
    // Checked before settle, while the wrong row is still standing. This shows that "TCA" was
    // fully entered and then sent home, not that some of its taps missed.
    EXPECT_TRUE(mScene->getPlane()->isFull());
    settle();
    EXPECT_EQ(mScene->getCompleteWords(), done + 1);
    EXPECT_EQ(WStatistic::wrongWords, 1);
    EXPECT_EQ(mScene->getPlane()->getWord(), u"___") << "the tiles went home";
    EXPECT_EQ(mScene->getWord(), word) << "the same word is asked again";
}

TEST_F(LevelTest, ClockIsCappedAtFortyAndStopsAtZero) {
    openLevel();
    // 38 leaves room for the taps: the time they take may cost up to 3 s and the 5 s of the word
    // still reach the cap of 40.
    mScene->setTime(38);
    spellAsked();
    land();
    EXPECT_NEAR(mScene->getTime(), 40.0f, 0.05f) << "38 + 5 is cut to 40";
    Node* timeUp = WUtils::getChildByNameRecursevly(mScene->getGameLayer(), "TIME_UP");
    ASSERT_NE(timeUp, nullptr);
    EXPECT_FALSE(timeUp->isVisible());
    mScene->setTime(0.5f);
    // 0.5 less 0.4 leaves about 0.1 s on the clock, just short of the end. The 1.6 s after that
    // cross zero and also give the sign time to fade in fully.
    mDriver->advance(0.4f);
    EXPECT_FALSE(timeUp->isVisible()) << "not before zero";
    mDriver->advance(1.6f);
    // An exact comparison, because the clock must stop at zero and not run below it.
    EXPECT_EQ(mScene->getTime(), 0.0f);
    EXPECT_TRUE(timeUp->isVisible()) << "at zero the player is told";
    Node* star = WUtils::getChildByNameRecursevly(mScene->getGameLayer(), "STAR1");
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(star->isVisible()) << "in place of the bar and its dark star markers";
    EXPECT_EQ(timeUp->getOpacity(), 255) << "once it has faded in";
    auto* text = WUtils::getChild<ui::Text>(timeUp, "LOC_GAME_TIME_UP", true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Out of time, carry on");
    EXPECT_EQ(topDialog(), nullptr) << "and nothing stops the game";
    spellAsked();
    settle();
    // The word lifts the clock from 0 to 5, and settle then lets some of that run off, hence a
    // bound a little under 5.
    EXPECT_GT(mScene->getTime(), 4.0f) << "a right word at zero still adds time";
    EXPECT_FALSE(timeUp->isVisible()) << "and the sign goes with the time back on the clock";
    EXPECT_TRUE(star->isVisible());
}

// The clock's star markers go out as the time falls past them (shrinking a moment) and light again when a
// right word lifts it back (with a pop); the others stay lit.
TEST_F(LevelTest, ClockStarsGoOutAndLightAgainWithTheTime) {
    openLevel();
    ui::Button* stars[3];
    for (int i = 0; i < 3; ++i) {
        // In this layout STAR1 to STAR3 are holders, each with a button named STAR inside. The
        // button's enabled state says whether the star is lit, while the animation scales the
        // holder, which is why the scale is read from the parent below.
        stars[i] = dynamic_cast<ui::Button*>(
            WUtils::getChildByNameRecursevly(mScene, "STAR" + std::to_string(i + 1))->getChildByName("STAR"));
        ASSERT_NE(stars[i], nullptr) << i;
    }
    Node* third = stars[2]->getParent();
    const auto lit = [&] {
        return std::vector<bool>{stars[0]->isEnabled(), stars[1]->isEnabled(), stars[2]->isEnabled()};
    };
    mDriver->step();
    EXPECT_EQ(lit(), std::vector<bool>({true, true, true}));

    // Only 0.01 s above the third star's bound, so the single frame that follows carries the clock
    // past 32.
    mScene->setTime(32.01f);
    mDriver->step();
    EXPECT_EQ(lit(), std::vector<bool>({true, true, false})) << "below 32 s";
    // A tenth of a second lands in the middle of the shrink. The 0.3 s after it let the animation
    // finish, so the scale is back at exactly 1 before the next change.
    mDriver->advance(0.1f);
    EXPECT_LT(third->getScale(), 0.95f) << "it shrinks as it goes out";
    mDriver->advance(0.3f);
    EXPECT_FLOAT_EQ(third->getScale(), 1);

    spellAsked();
    land();
    // The clock stood at about 31.6 s before the taps, so 5 s more bring it well above 32 again.
    EXPECT_EQ(lit(), std::vector<bool>({true, true, true})) << "a right word's 5 s lift the clock past 32 s";
    mDriver->advance(0.1f);
    EXPECT_GT(third->getScale(), 1.2f) << "it pops as it lights";
}

// Every third interstitial the level shows is a video one, while the service has them.
TEST_F(LevelTest, EveryThirdInterstitialShownIsAVideo) {
    std::time_t now = 1'800'000'000;
    WClock::set([&now] { return now; });
    openLevel();
    // Only ads from this index on are counted, so anything shown while the level opened does not
    // disturb the pattern.
    const std::size_t before = mAds->shown.size();
    mScene->onInterstitialShow(false);  // the first chance starts the pace
    for (int i = 0; i < 6; ++i) {
        // A step of 120 s makes every chance in the loop due on time alone. Six chances therefore
        // give six interstitials, and only the choice between the two kinds is left to test.
        now += 120;
        mScene->onInterstitialShow(false);
    }
    std::string kinds;
    for (std::size_t i = before; i < mAds->shown.size(); ++i) {
        if (mAds->shown[i].first == WAds::Interstitial) kinds += 'i';
        if (mAds->shown[i].first == WAds::VideoInterstitial) kinds += 'V';
    }
    // The third and the sixth are videos: the count goes on across interstitials and starts again
    // after each video.
    EXPECT_EQ(kinds, "iiViiV");
    WClock::set({});
}

TEST_F(LevelTest, StarsByTheTimeLeftAndCrownsOnTheFirstWinOnly) {
    // The bounds are exclusive: exactly 32, 20 or 8 seconds give the lower number of stars, so
    // 20.5 earns two and 20 only one. The best result comes first on purpose, since the checks
    // after the loop rely on each later win being no better.
    const struct {
        float left;
        int stars;
    } cases[] = {{33, 3}, {32, 2}, {20.5f, 2}, {20, 1}, {8.5f, 1}, {8, 0}, {0, 0}};
    openLevel();
    for (const auto& c : cases) {
        mScene->setTime(c.left);
        // Called directly, with no frame run after setTime, so the win sees exactly the time left
        // that the case names.
        mScene->onWin();
        WDialog* win = topDialog();
        ASSERT_NE(win, nullptr);
        int shown = 0;
        for (int i = 0; i < 3; ++i)
            shown += WUtils::getChild<ui::Button>(win, "STAR" + std::to_string(i), true)->isEnabled();
        // An enabled star button is an earned star. The win dialog numbers its stars from 0,
        // unlike the level screen's markers, which start at 1.
        EXPECT_EQ(shown, c.stars) << c.left << " s left";
        // Every pass sends one more of these events, so the last one belongs to this case.
        EXPECT_NE(sent("level_complete").back().find("\"stars_count\":" + std::to_string(c.stars)), std::string::npos);
        EXPECT_EQ(WUtils::getChild<ui::Text>(win, "LOC_WIN_TITLE", true)->getString(),
                  c.stars == 0 ? "Out of time" : "Well done!")
            << c.left << " s left";
        // The crowns of this level beside the total, on the first win only (5 for level 0).
        auto* gain = WUtils::getChild<ui::Text>(win, "CROWN_GAIN", true);
        // c is a reference into the array, so comparing addresses tells whether this is the first
        // pass, the only first win of the level.
        EXPECT_EQ(gain->isVisible(), &c == &cases[0]) << c.left << " s left";
        if (gain->isVisible()) {
            EXPECT_EQ(gain->getString(), "+5");
        }
        // The dialog must be gone before the next pass, or topDialog could return the old one and
        // its stars.
        mScene->getDialogManager()->dismissAll();
    }
    WUser* user = mGame->getUser();
    // The later wins earned 2, 2, 1, 1, 0 and 0 stars. The best stays 3, and the balance also
    // stays 3 instead of growing to 9.
    EXPECT_EQ(user->getEpisodeStars(mScene->getEpisode(), 0), 3) << "the best result is kept";
    EXPECT_EQ(user->getIntData(WSave::StarsCount), 3) << "only improvements add to the balance";
    EXPECT_EQ(user->getIntData(WSave::CrownScore), 5) << "crowns come with the first win only";
}

TEST_F(LevelTest, WinIsDeclaredOnceJustAfterTheTenthWordAndSaved) {
    openLevel();
    for (int i = 0; i < 9; ++i) {
        spellAsked();
        settle();
    }
    EXPECT_EQ(mScene->getCompleteWords(), 9);
    EXPECT_EQ(topDialog(), nullptr);
    // Remembered before it is spelt, to show later that neither the word asked nor the row has
    // changed behind the dialog.
    const std::u16string last = mScene->getWord();
    spellAsked();
    // Timed from the end of the spelling. The frames run by land count too, so the span covers the
    // last tile's landing as well as the moment the word is held.
    const double spelt = mDriver->getTime();
    land();
    EXPECT_EQ(mScene->getCompleteWords(), 10);
    EXPECT_EQ(topDialog(), nullptr) << "the word found has its moment first";
    while (topDialog() == nullptr && mDriver->getTime() - spelt < 2) mDriver->step();
    EXPECT_NEAR(mDriver->getTime() - spelt, 0.2 + WWordRound::kFoundHold, 0.04) << "its landing, fade in and moment";
    EXPECT_EQ(mScene->getWord(), last) << "no eleventh word is dealt behind the dialog";
    EXPECT_EQ(mScene->getPlane()->getWord(), last) << "the last word stays in its row";
    // A further second with the level already won, in which a second declaration would show up as
    // another dialog or event.
    mDriver->advance(1);
    EXPECT_EQ(mScene->getDialogManager()->getDialogs().size(), 1u) << "declared once";
    EXPECT_EQ(sent("level_complete").size(), 1u);
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::CrownScore), 5);
    // Read back from the file on disk, not from the profile in memory, so this proves that the win
    // was written without the player leaving the level.
    const std::string saved =
        FileUtils::instance().getStringFromFile(FileUtils::instance().getWritablePath() + "user.json");
    // One entry for each of the episode's three levels, with only the first one won. Three stars
    // need more than 32 s left, which the time added by each word provides.
    EXPECT_NE(saved.find(R"("id":"e_nature","lang":"en","locked":"0","stars":[3,0,0],"complete":[true,false,false])"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find(R"("CROWN_SCORE":"5")"), std::string::npos);
}

TEST_F(LevelTest, EnergyCounterFollowsTheProfileAlsoUnderADialog) {
    openLevel();
    auto* counter = WUtils::getChild<ui::Text>(mScene, "ENERGY_COUNT", true);
    ASSERT_NE(counter, nullptr);
    WUser* user = mGame->getUser();
    user->addEnergy(7);
    // No frame is run between the change and the check, so the counter must be updated by the
    // change itself and not by the scene's next update.
    EXPECT_EQ(counter->getString(), std::to_string(user->getIntData(WSave::Energy)));
    mDriver->strokeKey(KeyCode::Escape);
    ASSERT_NE(topDialog(), nullptr) << "the scene is paused under its pause dialog";
    // With the scene paused, a counter refreshed from the scene's own update would keep its old
    // value here.
    user->setEnergy(3);
    EXPECT_EQ(counter->getString(), "3");
}

TEST_F(LevelTest, PauseDialogHoldsTheClockAndLeadsOnward) {
    openLevel();
    mDriver->strokeKey(KeyCode::Escape);
    WDialog* pause = topDialog();
    ASSERT_NE(dynamic_cast<WGameDialog*>(pause), nullptr);
    EXPECT_TRUE(dynamic_cast<WGameDialog*>(pause)->isPause());
    // The clock must hold this exact value for a whole second under the dialog, and fall below it
    // only after the game goes on.
    const float held = mScene->getTime();
    mDriver->advance(1);
    EXPECT_EQ(mScene->getTime(), held);
    tapButton(pause, "BTN_CONTINUE");
    EXPECT_EQ(topDialog(), nullptr);
    mDriver->advance(0.5f);
    EXPECT_LT(mScene->getTime(), held);
    EXPECT_TRUE(sent("level_exit").empty());

    mDriver->strokeKey(KeyCode::Escape);
    ASSERT_NE(topDialog(), nullptr);
    const float again = mScene->getTime();
    mDriver->strokeKey(KeyCode::Escape);
    EXPECT_EQ(topDialog(), nullptr) << "the key that paused resumes";
    mDriver->advance(0.5f);
    EXPECT_LT(mScene->getTime(), again);

    spellAsked();
    settle();
    // Opening the level has already sent a start event, so the restart is measured as one more
    // than this count.
    const std::size_t starts = sent("level_start").size();
    mDriver->strokeKey(KeyCode::Escape);
    // The button is tapped at its place on the screen, so the dialog has to finish popping in
    // first.
    mDriver->advance(0.5f);  // the pop-in
    tapButton(topDialog(), "BTN_RESET");
    mDriver->advance(0.7f);
    EXPECT_EQ(mScene->getCompleteWords(), 0) << "restarted behind the white flash";
    EXPECT_EQ(sent("level_start").size(), starts + 1);

    // The restart put the count back to 0, so this one word is why the exit event below reports
    // "complete":1.
    spellAsked();
    settle();
    mDriver->strokeKey(KeyCode::Escape);
    mDriver->advance(0.5f);
    tapButton(topDialog(), "BTN_MENU");
    const auto exits = sent("level_exit");
    // Exactly one for the whole test: neither going on nor restarting counts as an exit, only
    // leaving for the menu does.
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_NE(exits[0].find("\"complete\":1"), std::string::npos) << exits[0];
    EXPECT_NE(exits[0].find("\"current_word\":\"" + WUtils::toU8String(mScene->getWord()) + "\""), std::string::npos);
}

// Leaving from the win dialog is not leaving a level half played: no "level_exit", and no interstitial on
// top of the one the win itself may have brought, however long the player looked at the dialog.
TEST_F(LevelTest, WinDialogMenuLeavesWithoutAnExitOrAnotherAd) {
    std::time_t now = 1'800'000'000;
    WClock::set([&now] { return now; });
    openLevel();
    mScene->setTime(30);
    mScene->onWin();
    WDialog* win = topDialog();
    ASSERT_NE(win, nullptr);
    mDriver->advance(0.5f);
    // 120 s is the pacer's own bound. If the win started the pace, a chance taken on leaving would
    // now be due and would show up as an ad.
    now += 120;
    // Counted after the win, so an interstitial that the win itself brought is left out.
    const std::size_t ads = mAds->shown.size();
    tapButton(win, "BTN_MENU");
    std::size_t interstitials = 0;
    for (std::size_t i = ads; i < mAds->shown.size(); ++i)
        interstitials += mAds->shown[i].first == WAds::Interstitial || mAds->shown[i].first == WAds::VideoInterstitial;
    EXPECT_EQ(interstitials, 0u);
    EXPECT_TRUE(sent("level_exit").empty());
    WClock::set({});
}

TEST_F(LevelTest, EscapeClosesTheShopDialogThenPausesTheLevel) {
    openLevel();
    tapButton(mScene->getGameLayer(), "BTN_SHOP");
    mDriver->advance(0.5f);
    ASSERT_NE(dynamic_cast<WShopDialog*>(topDialog()), nullptr);
    mDriver->strokeKey(KeyCode::Escape);
    EXPECT_EQ(topDialog(), nullptr);
    // With the shop dialog gone, the same key now reaches the level and opens the pause dialog.
    mDriver->strokeKey(KeyCode::Escape);
    auto* pause = dynamic_cast<WGameDialog*>(topDialog());
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isPause());
}

// Launched portrait and then reshaped, as a desktop window is: the pause dialog's dim reaches the window's edges.
TEST_F(LevelTest, PauseDimCoversAWindowReshapedToAnyShape) {
    openLevel();
    mDriver->strokeKey(KeyCode::Escape);
    mDriver->advance(0.5f);
    ASSERT_NE(topDialog(), nullptr);
    expectDimReachesBars(reshapes());
}

TEST_F(LevelTest, KeyboardTypesLettersAndTakesTheLastOneBack) {
    openLevel();
    const std::string word = WUtils::toU8String(mScene->getWord());
    // Typed in lower case although the tiles carry capitals, so this also checks that case does
    // not matter. Cutting the string by bytes is right here because the English word has one byte
    // per letter.
    mDriver->typeText(WUtils::toLower(word.substr(0, 2)));
    mDriver->step();
    EXPECT_EQ(WUtils::toU8String(mScene->getPlane()->getWord()), word.substr(0, 2) + "_");
    mDriver->pressKey(KeyCode::Backspace);
    EXPECT_EQ(WUtils::toU8String(mScene->getPlane()->getWord()), word.substr(0, 1) + "__");
    mDriver->typeText("#");  // no tile carries it: nothing happens
    EXPECT_EQ(WUtils::toU8String(mScene->getPlane()->getWord()), word.substr(0, 1) + "__");
    // The rest of the word, typed after the first letter that Backspace left in place. It
    // completes the word only if Backspace really freed the second tile.
    mDriver->typeText(word.substr(1));
    settle();
    EXPECT_EQ(mScene->getCompleteWords(), 1);
}

// A keyboard may lack a letter a language keeps apart: on a board without the plain letter its key types the
// kept one (n for Ñ), while a board with both takes each key for its own letter. An accented letter the
// board spells without (ё on a Russian board of Е, é on a French one) takes the plain tile.
TEST_F(LevelTest, TypingAPlainLetterPlacesTheKeptLetterTheBoardHasInstead) {
    // Written before the level opens, so that the game loads these lists. A line with $ and a
    // language starts that language's words, and each @@ closes one level, so "NIÑOS" is level 1
    // of "es".
    writeAsset("data/episodes/e_nature/data.txt",
               "$es\r\nAÑOS\r\n@@\r\nNIÑOS\r\n@@\r\n$de\r\nÄÖÜS\r\n@@\r\n$sv\r\nÅÖLS\r\n@@\r\n$no\r\nÆØLS\r\n@@\r\n"
               "$pt\r\nÇAOS\r\n@@\r\n$ru\r\nЙОДА\r\n@@\r\nИЙОН\r\n@@\r\nУТЕС\r\n@@\r\n$fr\r\nELAN\r\n@@\r\n");
    openLevel(0, false, "es");
    // A key falls back to a kept letter only if the board has no plain one at all. On "NIÑOS" the
    // second n of "nin" finds the only N already used and places nothing, leaving "NI___", while
    // on "AÑOS" the n of "an" takes the Ñ. The Russian И and Й follow the same rule in "ии" and
    // "и".
    const struct {
        const char* lang;
        int level;
        const char* typed;
        const char16_t* row;
    } cases[] = {
        {"es", 0, "an", u"AÑ__"}, {"es", 1, "nin", u"NI___"}, {"es", 1, "niñ", u"NIÑ__"}, {"de", 0, "aou", u"ÄÖÜ_"},
        {"sv", 0, "ao", u"ÅÖ__"}, {"no", 0, "ao", u"ÆØ__"},   {"pt", 0, "c", u"Ç___"},    {"ru", 0, "и", u"Й___"},
        {"ru", 1, "ии", u"И___"}, {"ru", 1, "ий", u"ИЙ__"},   {"ru", 2, "утё", u"УТЕ_"},  {"fr", 0, "é", u"E___"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.typed);
        mGame->changeScene(WConsts::SEPISODES, "");  // the level screen is entered anew
        mDriver->advance(0.5f);
        // The language is set before the level is opened, because it decides which of the lists
        // the board is dealt from.
        mGame->setLang(c.lang);
        ASSERT_TRUE(mGame->openLevel("e_nature", c.level));
        mDriver->advance(1.0f);
        // Fetched again after the level has been entered anew. The cast gives null if another
        // screen is showing, and the check that follows stops the test there.
        mScene = dynamic_cast<WGameScene*>(mGame->getCurrentScene());
        ASSERT_NE(mScene, nullptr);
        mDriver->typeText(c.typed);
        EXPECT_EQ(mScene->getPlane()->getWord(), c.row);
    }
}

TEST_F(LevelTest, RateDialogLightsTheStarsUpToTheTappedOne) {
    openLevel();
    WRateDialog::show();
    mDriver->advance(0.5f);
    WDialog* rate = topDialog();
    ASSERT_NE(rate, nullptr);
    auto lit = [&] {
        std::string pattern;
        for (int i = 0; i < 5; ++i) {
            Node* star = WUtils::getChildByNameRecursevly(rate, "STAR" + std::to_string(i));
            // The lit state is the enabled flag of the child named LIT, not of the star that is
            // tapped. The pattern reads from left to right, so "***.." is a tap on STAR2.
            pattern += dynamic_cast<ui::Widget*>(star->getChildByName("LIT"))->isEnabled() ? '*' : '.';
        }
        return pattern;
    };
    EXPECT_EQ(lit(), ".....");
    tapButton(rate, "STAR2");
    EXPECT_EQ(lit(), "***..");
    // Tapping a lower star must put out those above it, so the rating follows the last tap and not
    // the highest one.
    tapButton(rate, "STAR0");
    EXPECT_EQ(lit(), "*....");
    EXPECT_EQ(topDialog(), rate) << "stars keep the dialog open";
    tapButton(rate, "BTN_CLOSE");
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::RateDialogLevel), 0) << "closing leaves the offer as it was";

    WRateDialog::show();
    mDriver->advance(0.5f);
    // Without a star the button must do nothing at all: the dialog stays, the stored level stays 0
    // and no event is sent.
    tapButton(topDialog(), "BTN_CONTINUE");
    EXPECT_NE(topDialog(), nullptr) << "no rating without a star";
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::RateDialogLevel), 0);
    EXPECT_TRUE(sent("rate_cliked").empty());
    tapButton(topDialog(), "STAR3");
    tapButton(topDialog(), "BTN_CONTINUE");
    EXPECT_EQ(mGame->getUser()->getIntData(WSave::RateDialogLevel), 1000);
    EXPECT_EQ(sent("rate_cliked").size(), 1u);
}

TEST_F(LevelTest, LevelWithoutWordsDoesNotOpenAndSaysWhy) {
    // The first run opens the first level straight from the play menu, whatever the word lists hold.
    openLevel();
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a level of a language without words",
         [&] {
             mGame->setLang("de");
             mGame->changeScene(WConsts::SMAIN_GAME, "fade");
             mScene->setEpisode(mGame->getDataBase()->getEpisode(0), 0);
         },
         "level 0 of \"e_nature\" has no words in \"de\""},
        {"the time attack without its list",
         [&] {
             mGame->setLang("en");
             mGame->changeScene(WConsts::STIME_ATTACK, "fade");
         },
         "level 0 of \"time_attack\" has no words in \"en\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases end on the episodes screen, so each starts from another one. Otherwise the
        // second could pass without its open step doing anything.
        mGame->changeScene(WConsts::SPLAY, "");
        mDriver->advance(0.5f);
        std::vector<std::string> lines;
        // The sink holds a reference to lines, which lives for one pass only, so it is taken out
        // again before the pass ends.
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        c.open();
        mDriver->advance(1.0f);
        setLogSink({});
        EXPECT_EQ(mGame->getCurrentScene(), mGame->getScene(WConsts::SEPISODES));
        // The game's idea of its current scene and the scene the director really runs are checked
        // separately, since a refused level could leave the two apart.
        EXPECT_EQ(Director::getInstance()->getRunningScene(), mGame->getScene(WConsts::SEPISODES));
        // The reason must be logged exactly once. Other lines are allowed, and their number is
        // printed if the check fails.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }),
                  1)
            << lines.size();
    }
}

TEST_F(LevelTest, NodeTheLayoutLacksIsLoggedWithTheLayoutOnce) {
    openLevel();
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    Node* layer = mScene->getGameLayer();
    EXPECT_NE(WUtils::getChildByNameRecursevly(layer, "TIMER_BAR"), nullptr);
    EXPECT_EQ(lines.size(), 0u) << "a node that is there logs nothing";
    // The same two lookups are made twice, so a log without a memory of earlier misses would hold
    // four lines and not two.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(WUtils::getChildByNameRecursevly(layer, "NO_SUCH_NODE"), nullptr);
        // This lookup starts at a child of the layer and does not search deeper, yet the message
        // must still name the layout file that the child belongs to.
        EXPECT_EQ(WUtils::getChild<ui::Text>(layer->getChildren().front(), "NOT_A_CHILD", false), nullptr);
    }
    setLogSink({});
    const std::vector<std::string> expected = {
        R"(layout: "interface/episodes/e_nature/e_game.csb" has no node "NO_SUCH_NODE")",
        R"(layout: "interface/episodes/e_nature/e_game.csb" has no node "NOT_A_CHILD")"};
    EXPECT_EQ(lines, expected) << "each miss once, naming the file";
}

// The log named a tile's layout, the first it found below the screen, for every node a broken screen
// layout lacked, and no file at all for a broken dialog's.
struct BrokenLayout {
    const char* layout;
    bool win;  // the file is the win dialog's, shown once the level is played through
};
// GoogleTest finds this function by its name and uses it to show the parameter. Without it a
// failure would print the struct as raw bytes.
void PrintTo(const BrokenLayout& c, std::ostream* out) { *out << c.layout; }

// Runs the same test body once for a broken level screen and once for a broken win dialog.
class BrokenLayoutTest : public LevelFixture, public ::testing::WithParamInterface<BrokenLayout> {};

TEST_P(BrokenLayoutTest, NodesMissedNameThatFile) {
    const BrokenLayout& c = GetParam();
    // The bad file has to be in place, and the log sink set, before the level opens, since the
    // level's own layout is loaded then.
    writeAsset(c.layout, "not a layout");
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    openLevel();
    // Ten words win the level and bring up the win dialog. For the level screen's own file c.win
    // is false, so the loop does not run at all.
    for (int i = 0; c.win && i < 10; ++i) {
        spellAsked();
        settle();
    }
    if (c.win) {
        ASSERT_NE(topDialog(), nullptr);
    }
    setLogSink({});
    int broken = 0;
    int named = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("letter.csb"), std::string::npos) << line;
        EXPECT_EQ(line.find("which no layout file made"), std::string::npos) << line;
        if (line.find(c.layout) != std::string::npos && line.find("broken") != std::string::npos) ++broken;
        // Comparing with 0 asks for the message at the very start of the line.
        if (line.find("layout: \"" + std::string(c.layout) + "\" has no node") == 0) ++named;
    }
    EXPECT_EQ(broken, 1);
    // Only a lower bound, because how many nodes are looked up in the file depends on the screen.
    EXPECT_GT(named, 0);
}

INSTANTIATE_TEST_SUITE_P(ScreenAndDialog, BrokenLayoutTest,
                         ::testing::Values(BrokenLayout{"interface/episodes/e_nature/e_game.csb", false},
                                           BrokenLayout{"interface/episodes/msg_box/win.csb", true}),
                         [](const ::testing::TestParamInfo<BrokenLayout>& shown) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the layout's path could not be used.
                             return shown.param.win ? "WinDialog" : "LevelScreen";
                         });

TEST_F(LevelTest, CountersAScreenDoesNotShowAreNoFault) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    openLevel();  // through the splash, which has no counters, into a level without a star counter
    // Updates the counters once more by hand, on a level screen that lacks one of them, so the
    // silence is checked beyond what opening the level does.
    WScene::updateUserCurrency(true);
    setLogSink({});
    for (const std::string& line : lines) EXPECT_EQ(line.find("has no node"), std::string::npos) << line;
}

// The "words" pill holds a label and a count of two type sizes whose widths change with the language and
// the count: what is drawn stays centred on the pill, read back from the drawn frame.
TEST_F(LevelTest, WordsPillKeepsLabelAndCountCentred) {
    writeLocalization("en", {{"ALPHABET", "EEEAAIIOOTTNNSSRRLLDCUMPHGBFYWKV"}, {"LOC_GAME_WORDS", "Ord"}});
    writeLocalization("ru", {{"ALPHABET", "АБВ"}, {"LOC_GAME_WORDS", "Найдено слов"}});
    openLevel();
    Node* pill = WUtils::getChildByNameRecursevly(mScene->getGameLayer(), "WORDS_PILL");
    ASSERT_NE(pill, nullptr);
    // A bounding box is in the parent's coordinates, so it is the parent's transform that takes it
    // to world space. The result is used as frame pixels without scaling, so the two must match
    // one to one.
    const Rect box = pill->getParent()->getNodeToWorldTransform().apply(pill->getBoundingBox());
    // The white ink within the pill's middle band, as pixel columns of the drawn frame.
    const auto inkCentreOffPill = [&] {
        SoftwareRenderer frame(*Director::getInstance()->getView());
        Director::getInstance()->render(frame);
        // Starting values that any white pixel replaces. If there is none, left stays greater than
        // right and the check after the loops fails.
        int left = frame.getWidth(), right = -1;
        // Frame rows count from the top while world y counts from the bottom, so the box's upper
        // edge gives the first row. The 8 pixels taken off each side keep the pill's rim out of
        // the measurement.
        const int top = frame.getHeight() - static_cast<int>(box.getMaxY()) + 8;
        const int bottom = frame.getHeight() - static_cast<int>(box.getMinY()) - 8;
        for (int y = top; y < bottom; ++y)
            for (int x = static_cast<int>(box.getMinX()) + 8; x < static_cast<int>(box.getMaxX()) - 8; ++x) {
                const Color4B c = frame.pixelAt(x, y);
                if (c.r < 240 || c.g < 240 || c.b < 240) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        EXPECT_LT(left, right) << "nothing white on the pill";
        // The last column is a full pixel wide, hence the + 1: ink in columns 10 to 19 has its
        // centre at 15, not 14.5.
        return (left + right + 1) / 2.f - box.getMidX();
    };
    // The steps build on one another within the same level: the label and count of one step are
    // the starting point of the next.
    const struct {
        const char* state;
        std::function<void()> reach;
    } steps[] = {
        {"a short label at the start", [] {}},
        {"after a word",
         [&] {
             spellAsked();
             settle();
             ASSERT_EQ(mScene->getCompleteWords(), 1);
         }},
        {"a long label after a change of language",
         [&] {
             mGame->setLang("ru");
             mDriver->step();
         }},
    };
    for (const auto& step : steps) {
        step.reach();
        EXPECT_NEAR(inkCentreOffPill(), 0, 2) << step.state;
    }
}

// A found word stays in its row, lit, before the next deal; the board takes no taps or keys meanwhile and
// the clock stands still, so the moment costs no time.
TEST_F(LevelTest, FoundWordStaysLitForAMomentThenTheNextIsDealt) {
    openLevel(1);  // five letters among decoys
    // Low enough that the 5 s for the word end at about 35 and are not cut by the cap of 40.
    mScene->setTime(30);
    const std::u16string word = mScene->getWord();
    WGamePlane* plane = mScene->getPlane();
    spellAsked();
    land();
    auto* added = WUtils::getChild<ui::Text>(mScene->getGameLayer(), "TIME_ADDED", true);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isVisible());
    EXPECT_EQ(added->getString(), "+5 s") << "the time the word added shows over the clock";
    const float held = mScene->getTime();
    EXPECT_NEAR(held, 35, 0.3f) << "30, less the taps, plus 5";

    // Still inside the moment the word is held. The 0.4 s further down go past its end, so the two
    // together mark when the next word is dealt.
    mDriver->advance(0.5f);
    EXPECT_EQ(plane->getWord(), word) << "the word is still in its row";
    EXPECT_EQ(mScene->getTime(), held) << "the clock stands still while it is shown";
    int lit = 0;
    WGameLetter* inRow = nullptr;
    for (int i = 0; i < plane->letterCount(); ++i) {
        WGameLetter* tile = plane->getLetter(i);
        if (!tile->isInWord()) continue;
        // White means the tile's picture is untinted, so any other colour counts as lit. The
        // comparison adds 0 or 1.
        lit += tile->getBackground()->getColor() != Color3B{255, 255, 255};
        inRow = tile;
    }
    EXPECT_EQ(lit, static_cast<int>(word.size())) << "every tile of the word is lit";
    ASSERT_NE(inRow, nullptr);
    tapTile(inRow);  // would send it home
    mDriver->pressKey(KeyCode::Backspace);
    mDriver->typeText("a");
    EXPECT_EQ(plane->getWord(), word) << "taps and keys wait for the next word";

    mDriver->advance(0.4f);
    EXPECT_NE(mScene->getWord(), word) << "then the next word is dealt";
    // An empty row has one underscore for each letter of the word now asked.
    EXPECT_EQ(plane->getWord(), std::u16string(mScene->getWord().size(), u'_'));
    for (int i = 0; i < plane->letterCount(); ++i)
        EXPECT_EQ(plane->getLetter(i)->getBackground()->getColor(), (Color3B{255, 255, 255})) << "plain again";
    EXPECT_LT(mScene->getTime(), held) << "and the clock runs again";
}

// A row is judged only with every tile of it standing in its cell: a row lit, or shaken, while a tile tapped
// or typed a moment ago is still in the tray reads as the game answering before the word was there.
TEST_F(LevelTest, ARowIsJudgedOnlyOnceEveryTileStandsInItsCell) {
    openLevel(1);  // five letters among decoys
    mScene->setTime(30);
    WGamePlane* plane = mScene->getPlane();
    Node* layer = mScene->getGameLayer();
    const struct {
        const char* how;
        bool right;
        bool typed;  // every letter in one frame, as fast typing gives
    } cases[] = {
        {"a right word, tapped", true, false},
        {"a right word, typed", true, true},
        {"a wrong word, tapped", false, false},
        {"a wrong word, typed", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Asked anew on each pass, because a right word in the pass before has changed it.
        std::u16string word = mScene->getWord();
        // The tiles in slot order spell no word (the deal sees to it).
        if (!c.right)
            for (std::size_t i = 0; i < word.size(); ++i) word[i] = plane->getLetter(static_cast<int>(i))->getLetter();
        if (c.typed)
            mDriver->typeText(WUtils::toU8String(word));
        else
            spell(WUtils::toU8String(word));
        // Taken once the last letter is entered, so the limits below measure only the wait for the
        // judgement.
        const double entered = mDriver->getTime();
        Node* sign = WUtils::getChildByNameRecursevly(layer, c.right ? "SHOW_OK" : "SHOW_NOTOK");
        ASSERT_NE(sign, nullptr);
        // True as soon as one tile is tinted, so a row lit too early ends the frame-by-frame wait
        // at that very frame.
        const auto lit = [&] {
            for (int i = 0; i < plane->letterCount(); ++i)
                if (plane->getLetter(i)->getBackground()->getColor() != Color3B{255, 255, 255}) return true;
            return false;
        };
        while (!sign->isVisible() && !lit() && mDriver->getTime() - entered < 0.5) mDriver->step();
        // The wait stops at the first frame that shows a sign or a lit tile, or after half a
        // second. If a tile is lit without its sign, the test fails here too.
        ASSERT_TRUE(sign->isVisible()) << "the row was never judged";
        EXPECT_EQ(lit(), c.right);
        EXPECT_LE(mDriver->getTime() - entered, 0.1 + 2 * mDriver->getFrameTime()) << "judged as the last tile lands";
        int inRow = 0;
        for (int i = 0; i < plane->letterCount(); ++i) {
            WGameLetter* tile = plane->getLetter(i);
            if (!tile->isInWord()) continue;
            ++inRow;
            // Compared exactly and in the first frame of the judgement, so a tile that is still
            // moving, however close to its cell, fails.
            EXPECT_EQ(tile->getPosition(), tile->getCell()->getPosition())
                << "tile " << WUtils::toU8String(std::u16string(1, tile->getLetter())) << " is not in its cell yet";
        }
        EXPECT_EQ(inRow, static_cast<int>(word.size()));
        // Lets the row be cleared, by the next deal or the trip home, so that the next case starts
        // with an empty one.
        settle();
    }
}

// The clock bar with the seconds left at its end: a pulse below 16 s that never fades it below half, a
// tick at each of the last five seconds and a sound at zero, all through the sound switch.
TEST_F(LevelTest, ClockShowsItsSecondsPulsesNoFainterThanHalfAndSoundsItsEnd) {
    openLevel();
    Node* layer = mScene->getGameLayer();
    auto* bar = dynamic_cast<ui::LoadingBar*>(WUtils::getChildByNameRecursevly(layer, "TIMER_BAR"));
    Node* model = WUtils::getChildByNameRecursevly(layer, "CLOCK_SECONDS");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(model, nullptr);
    // The seconds on show: the one visible text where the layout puts them.
    const auto shownSeconds = [&] {
        std::string shown;
        int visible = 0;
        for (Node* child : model->getParent()->getChildren()) {
            auto* text = dynamic_cast<ui::Text*>(child);
            // The seconds may be drawn by another text than the one in the layout, so the text is
            // found by its place: a visible sibling at exactly that position. There must be just
            // one, or two numbers would lie over each other.
            if (text && text->isVisible() && text->getPosition() == model->getPosition()) {
                shown = text->getString();
                ++visible;
            }
        }
        EXPECT_EQ(visible, 1);
        return shown;
    };
    Audio* audio = Director::getInstance()->getAudio();
    // These counts grow over the whole run, so each case compares the values before and after its
    // own countdown.
    const auto plays = [&] {
        return std::pair{audio->timesPlayed("sounds/tick.mp3"), audio->timesPlayed("sounds/time_up.mp3")};
    };
    const struct {
        const char* name;
        bool sound;
        std::pair<int, int> played;  // ticks, time-up sounds
    } cases[] = {{"sound on", true, {5, 1}}, {"sound off", false, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mGame->getUser()->setBoolData(WSave::OptionsSound, c.sound);
        // Puts the clock back to 40 for each case, since the case before ran it down to zero.
        mScene->onRestart();
        mDriver->step();
        EXPECT_EQ(shownSeconds(), "40");
        // Above both 16 s, where the pulse starts, and the last five seconds, so the whole pulse
        // and every tick fall inside the countdown measured below.
        mScene->setTime(17.5f);
        mDriver->step();
        EXPECT_EQ(shownSeconds(), "18") << "whole seconds, rounded up";
        const auto before = plays();
        std::uint8_t faintest = 255;
        while (mScene->getTime() > 0) {
            mDriver->step();
            faintest = std::min(faintest, bar->getOpacity());
            // Rounding up means that 0.3 s left still shows "1", and "0" appears only when the
            // time is really up.
            const int left = static_cast<int>(std::ceil(mScene->getTime()));
            ASSERT_EQ(shownSeconds(), std::to_string(left)) << mScene->getTime();
        }
        EXPECT_GE(faintest, WWordRound::kClockPulseMin);
        // The upper bound makes sure the bar faded at all: a bar that stayed at 255 would pass the
        // check before this one.
        EXPECT_LT(faintest, 140) << "it does pulse";
        // One more second at zero, to catch a tick or an end sound that repeats after the clock
        // has stopped.
        mDriver->advance(1);
        EXPECT_EQ(shownSeconds(), "0");
        const auto after = plays();
        EXPECT_EQ(after.first - before.first, c.played.first) << "ticks";
        EXPECT_EQ(after.second - before.second, c.played.second) << "time-up sounds";
    }
}
