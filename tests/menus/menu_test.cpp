// The menus with the game's real screens: the episode list, the level map, the play menu, the daily bonus.
#include "GameFixture.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "data/WLocalization.h"
#include "menus/WAchievementsDialog.h"
#include "menus/WDailyBonusDialog.h"
#include "menus/WEpisodeLevel.h"
#include "menus/WEpisodeSelection.h"
#include "menus/WPlayScene.h"
#include "platform/desktop/WDesktopServices.h"
#include "play/WGameDialog.h"
#include "play/WGameScene.h"
#include "progress/WAchievementsManager.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "screens/WDialogManager.h"
#include "screens/WScene.h"
#include "shop/WInappDialog.h"
#include "shop/WShop.h"
#include "shop/WShopDialog.h"

#include "board/WGameLetter.h"
#include "board/WGamePlane.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyCode.h"
#include "engine/LayoutFile.h"
#include "engine/Sprite.h"
#include "engine/View.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <array>
#include <cmath>
#include <fstream>
#include <functional>

using namespace engine;

namespace {

// Three levels of two words per episode; prices 0, 5, 9.
std::string words(const std::string& a, const std::string& b) {
    // A "$en" line opens the language and "@@" closes each level, the last one included.
    // words("SUN", "OAK") gives the levels SUN OAK, OAK SUN and SUN, with the two words swapped in
    // the second.
    return "$en\r\n" + a + "\r\n" + b + "\r\n@@\r\n" + b + "\r\n" + a + "\r\n@@\r\n" + a + "\r\n@@\r\n";
}

// The first tile of the board still free to play that shows letter.
WGameLetter* freeTile(WGamePlane* plane, char16_t letter) {
    // Goes by index and skips tiles already in the word, so for a letter that occurs twice a
    // second call gives the next copy once the first has been played. Null means that no free tile
    // shows the letter.
    for (int i = 0; i < plane->letterCount(); ++i) {
        WGameLetter* tile = plane->getLetter(i);
        if (!tile->isInWord() && tile->getLetter() == letter) return tile;
    }
    return nullptr;
}

// Where the pointing hand is drawn, in the world.
Rect handBox(Node* pointer) {
    // The whole box goes through the node's world transform, so the scale and rotation of the hand
    // and of the nodes above it count, not just its position.
    const Size p = pointer->getContentSize();
    return pointer->getNodeToWorldTransform().apply(Rect{0, 0, p.width, p.height});
}

}  // namespace

// Runs the real screens over three small episodes whose prices and words the tests know. The
// constructor writes the files and start() loads them, so a test that needs other content writes
// it in between. Tests that must prepare the profile before the first scene call load() and
// runWithScene themselves.
class MenuTest : public GameFixture {
protected:
    // Runs before the test body, which is why a test can still write over these files. The later
    // numbers rest on them: e_nature is free, e_animals costs 5 and e_food costs 9, and they are
    // episodes 0, 1 and 2.
    MenuTest() {
        useBuiltAssets();
        const char* ids[] = {"e_nature", "e_animals", "e_food"};
        const char* prices[] = {"0", "5", "9"};
        for (int i = 0; i < 3; ++i) {
            writeAsset(std::string("data/episodes/") + ids[i] + "/data.txt", words("SUN", "OAK"));
            // Put together, the pieces give {"price":"5","crown":"5"} for e_animals; the numbers
            // are written as strings.
            writeAsset(std::string("data/episodes/") + ids[i] + "/info.txt",
                       std::string(R"({"price":")") + prices[i] + R"(","crown":"5"})");
            writeAsset(std::string("data/episodes/") + ids[i] + "/interface.txt", R"({"en":"Episode"})");
        }
        // LOC_PLAY is the word the first-run board asks for, and LOC_LAPY holds its letters in the
        // order the tiles are dealt. The two must have the same letters, or the word cannot be
        // spelled. The "%s" is where a dialog puts a name or a count.
        writeLocalization("en", {{"ALPHABET", "EEAAIIOOTTNNSSRRLLDCUMPHGBFYWKV"},
                                 {"LOC_PLAY", "PLAY"},
                                 {"LOC_LAPY", "LAPY"},
                                 {"LOC_UNLOCK_DESC", "Open %s for stars?"},
                                 {"LOC_MORE_STARS_DESC", "Stars still needed: %s."}});
    }

    // The second that passes at the end takes the game through its splash, so a test finds the
    // play menu as the current scene when this returns.
    void start() {
        load();
        mGame->setLang("en");
        Director::getInstance()->runWithScene(mGame->runGame());
        mDriver->advance(1.0f);
    }
    // Changes the scene and runs 0.4 s so that the change is through. The result is null when the
    // scene then current is not a T, which makes it a check of where the game went as well.
    template <class T>
    T* go(const std::string& name) {
        mGame->changeScene(name, "");
        mDriver->advance(0.4f);
        return dynamic_cast<T*>(mGame->getCurrentScene());
    }
    std::string text(Node* root, const std::string& name) {
        auto* t = WUtils::getChild<ui::Text>(root, name, true);
        return t ? t->getString() : "<none>";
    }
    WEpisode* episode(int i) { return mGame->getDataBase()->getEpisode(i); }
    WUser* user() { return mGame->getUser(); }
    // The dialog opened last is at the back of the list. Null means that none is open, and a
    // dynamic_cast of that null stays null, so the tests can test type and presence in one go.
    WDialog* topDialog() {
        const auto& d = mGame->getCurrentScene()->getDialogManager()->getDialogs();
        return d.empty() ? nullptr : d.back();
    }
    // Taps the middle of the node's content box, converted to the world: (50, 30) in its own space
    // for a node of 100 by 60. The assertion leaves this helper alone and not the calling test,
    // which goes on after a missing node.
    void tapNode(Node* node) {
        ASSERT_NE(node, nullptr);
        const Size s = node->getContentSize();
        mDriver->tap(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
};

// A fresh profile has no stars, and the free first episode is the one that starts open. Item 0 of
// the list is the time attack, so episode i is item i + 1.
TEST_F(MenuTest, FreshListShowsOnlyTheFirstEpisodeOpen) {
    start();
    auto* list = go<WEpisodeSelection>(WConsts::SEPISODES);
    ASSERT_NE(list, nullptr);
    const auto& items = list->getScrollView()->getChildren();
    ASSERT_EQ(items.size(), 11u) << "the time attack and ten episodes";
    for (int i = 0; i < 3; ++i) {
        Node* item = items[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(WUtils::getChildByNameRecursevly(item, "LOCKED")->isVisible(), i != 0) << i;
        // Three levels with up to three stars each make the 9.
        EXPECT_EQ(text(item, "EPISODE_STARS"), "0/9") << i;
    }
    EXPECT_EQ(text(WUtils::getChildByNameRecursevly(items[2], "LOCKED"), "LOCK_PRICE"), "5");
    // Cards sit on whole units, where their pictures are drawn crisp.
    for (Node* item : items) {
        // A position equals its rounded self just when it has no fraction.
        EXPECT_EQ(item->getPositionX(), std::round(item->getPositionX()));
        EXPECT_EQ(item->getPositionY(), std::round(item->getPositionY()));
    }
}

// Tries both sides of the price of episode 1, which is 5: four stars bring the dialog that asks
// for more, five bring the offer to unlock. The offer is then turned down once and accepted once.
TEST_F(MenuTest, UnlockAtThePriceAndMoreStarsOneShort) {
    start();
    auto* list = go<WEpisodeSelection>(WConsts::SEPISODES);
    // Four stars against a price of 5 leave 1, the number the dialog has to name.
    user()->setIntData(WSave::StarsCount, 4);
    list->onPlayClick(nullptr, episode(1));
    ASSERT_NE(dynamic_cast<WEpisodeMoreStarsDialog*>(topDialog()), nullptr) << "one star short";
    EXPECT_EQ(text(topDialog(), "LOC_MORE_STARS_DESC"), "Stars still needed: 1.") << "and says how many";
    // The dialog is closed first, so that topDialog() below can find nothing but the answer to the
    // next click.
    list->getDialogManager()->dismissAll();

    user()->setIntData(WSave::StarsCount, 5);
    list->onPlayClick(nullptr, episode(1));
    auto* unlock = dynamic_cast<WEpisodeStarUnlockDialog*>(topDialog());
    ASSERT_NE(unlock, nullptr) << "exactly the price";
    EXPECT_EQ(text(unlock, "STARS_COUNT"), "5") << "the dialog shows the price";
    EXPECT_EQ(text(unlock, "LOC_UNLOCK_DESC"), "Open Episode for stars?") << "and names the episode";
    // The dialog gets half a second to pop in before its button is tapped, because the tap goes to
    // where the button is drawn at that moment.
    mDriver->advance(0.5f);
    tapNode(WUtils::getChildByNameRecursevly(unlock, "BTN_NO"));
    EXPECT_TRUE(user()->getEpisodeSave(episode(1))->locked) << "any other button changes nothing";

    // The question is asked anew, since the No above closed it. The Yes then takes the price: 5
    // stars less 5 leave 0.
    list->onPlayClick(nullptr, episode(1));
    mDriver->advance(0.5f);
    tapNode(WUtils::getChildByNameRecursevly(topDialog(), "BTN_YES"));
    EXPECT_EQ(user()->getIntData(WSave::StarsCount), 0);
    EXPECT_FALSE(user()->getEpisodeSave(episode(1))->locked);
    // Item 2 is episode 1, as the time attack comes first. The list is the same one as before, not
    // entered again.
    EXPECT_FALSE(WUtils::getChildByNameRecursevly(list->getScrollView()->getChildren()[2], "LOCKED")->isVisible())
        << "the lock goes without leaving the screen";
    // One more frame runs before the file is read, because the checks below are about what reached
    // the disk and not about the profile in memory.
    mDriver->step();
    const std::string saved =
        FileUtils::instance().getStringFromFile(FileUtils::instance().getWritablePath() + "user.json");
    EXPECT_NE(saved.find(R"("STARS_COUNT":"0")"), std::string::npos);
    EXPECT_NE(saved.find(R"({"id":"e_animals","lang":"en","locked":"0")"), std::string::npos) << saved;
    EXPECT_EQ(mStats->sent.back().first, "episode_unlocked");
}

// The question about a locked episode sits at the screen's centre over the list, and the card tapped is never
// left under it: wherever the card was, with either question and at any window shape, the card then shows whole
// inside the list and clear of the dialog's picture.
TEST_F(MenuTest, AQuestionAboutACardLeavesTheCardInSight) {
    // Every episode but the first closed, so that a closed card can be anywhere in the list.
    for (const char* id : {"e_human", "e_science", "e_music", "e_space", "e_city", "e_sport", "e_it"}) {
        // These seven join the fixture's three to make the ten episodes of the list. They have to
        // be written before start(), which loads them.
        writeAsset(std::string("data/episodes/") + id + "/data.txt", words("SUN", "OAK"));
        writeAsset(std::string("data/episodes/") + id + "/info.txt", R"({"price":"50","crown":"5"})");
    }
    start();
    auto* list = go<WEpisodeSelection>(WConsts::SEPISODES);
    ASSERT_NE(list, nullptr);
    ui::ScrollView* scroll = list->getScrollView();
    const auto& items = scroll->getChildren();
    // How far the list can scroll: the height of its contents less the height of the window onto
    // them.
    const float range = scroll->getInnerContainerSize().height - scroll->getContentSize().height;
    const auto worldBox = [](Node* node) {
        const Size size = node->getContentSize();
        return node->getNodeToWorldTransform().apply(Rect{0, 0, size.width, size.height});
    };
    const auto cardOf = [&](std::size_t i) { return WUtils::getChildByNameRecursevly(items[i], "EPISODE_PLAY"); };
    // Scrolls the first locked card that can get there to a centre at y on the screen; its index, or 0.
    const auto placeCard = [&](float y) -> std::size_t {
        // Each search starts from the top, so the result does not depend on where the question
        // before left the list. Items 0 and 1 are passed over: the time attack and the open first
        // episode.
        scroll->jumpToTop();
        for (std::size_t i = 2; i < items.size(); ++i) {
            // How far the card has to rise, as y grows upward and scrolling on lifts the contents.
            // From the top the list can give 0 to range. A card centred at 300 cannot be brought
            // down to 250, as that takes -50, so the next card down is tried; one centred at 50
            // gets there with 200.
            const float dy = y - worldBox(cardOf(i)).getMidY();
            if (dy < -scroll->getScrollOffset() || dy > range - scroll->getScrollOffset()) continue;
            scroll->scrollBy(dy);
            return i;
        }
        // No locked card is ever at index 0, so 0 is free to mean that none could be placed.
        return 0;
    };
    View* view = Director::getInstance()->getView();
    const struct {
        const char* shape;
        Size frame;
    } shapes[] = {{"the default window", {720, 1280}}, {"16:9", {1920, 1080}}, {"1:3", {360, 1080}}};
    // The stars decide which question comes: 50 pay for any episode here, as the dearest costs 50,
    // while 4 fall short of the cheapest locked one at 5. No question is accepted, so the balance
    // holds for all the places.
    const struct {
        const char* question;
        int stars;
    } questions[] = {{"unlock", 50}, {"more stars", 4}};
    // Where the card's centre is when it is tapped: from the list's top edge to its bottom.
    const float places[] = {1050, 900, 760, 640, 500, 380, 250, 110};
    for (const auto& shape : shapes) {
        view->setFrameSize(shape.frame);
        for (const auto& q : questions) {
            user()->setIntData(WSave::StarsCount, q.stars);
            for (const float y : places) {
                SCOPED_TRACE(std::string(shape.shape) + ", " + q.question + ", a card at " + std::to_string(y));
                const std::size_t i = placeCard(y);
                ASSERT_NE(i, 0u);
                Node* card = cardOf(i);
                // An open episode would start a level instead of asking, so the card has to be
                // locked for the rest to mean anything.
                ASSERT_TRUE(user()->getEpisodeSave(episode(static_cast<int>(i) - 1))->locked);
                list->onPlayClick(card, episode(static_cast<int>(i) - 1));  // what the card's tap calls
                mDriver->advance(0.5f);                                     // the pop-in
                WDialog* dialog = topDialog();
                ASSERT_NE(dialog, nullptr) << "no question";
                // The boxes are measured after the click and the pop-in, not before: the list may
                // have moved the card in the meantime, and where it ended up is what counts.
                const Rect picture = worldBox(WUtils::getChildByNameRecursevly(dialog, "CARD"));
                const Rect shown = worldBox(card);
                const Rect inside = worldBox(scroll);
                EXPECT_FALSE(shown.intersectsRect(picture)) << "the card is under the dialog";
                EXPECT_GE(shown.getMinY(), inside.getMinY()) << "the card runs off the list's bottom";
                EXPECT_LE(shown.getMaxY(), inside.getMaxY()) << "the card runs under the top bar";
                // Closed before the next place is tried, so that no question stands over another.
                list->getDialogManager()->dismissAll();
            }
        }
    }
    // Puts the view back to the default window after the other shapes.
    view->setFrameSize({720, 1280});
}

// Follows the map of a three-level episode from the first level to the last. The same map object
// is used after the game has gone to a level and back, so the test relies on the scene being kept
// between visits.
TEST_F(MenuTest, MapMarksAndCursorFollowTheWins) {
    start();
    auto* map = go<WEpisodeLevel>(WConsts::SEPISODE_LEVEL);
    map->initWithEpisode(episode(0));
    mDriver->step();
    ASSERT_EQ(map->getMarks().size(), 3u);
    // Writes the marks as one letter each, picked by the state's number: 0 is L for locked, 1 is C
    // for completed, 2 is N for the next to play. A fresh episode reads NLL.
    auto states = [&] {
        std::string s;
        for (auto* m : map->getMarks()) s += "LCN"[m->getState()];
        return s;
    };
    // The mark's parent holds its place on the map. The cursor has to stand 45 units above that
    // place.
    const Vec2 slot = map->getMarks()[0]->getParent()->getPosition();
    EXPECT_EQ(states(), "NLL");
    EXPECT_EQ(map->getCursor()->getPosition(), Vec2(slot.x, slot.y + 45));

    tapNode(map->getMarks()[1]);
    EXPECT_EQ(mGame->getCurrentScene(), map) << "a locked mark does nothing";

    // The second win brings no stars and still counts as a win: the marks become CCN, with level 2
    // open. Going to a level and back makes the map bring its marks up to date.
    user()->setEpisodeStars(episode(0), 0, 2);
    user()->setEpisodeStars(episode(0), 1, 0);
    go<WGameScene>(WConsts::SMAIN_GAME);
    go<WEpisodeLevel>(WConsts::SEPISODE_LEVEL);
    EXPECT_EQ(states(), "CCN");
    // Every mark shows its level's number, counted from 1, in whichever look it shows.
    for (std::size_t i = 0; i < map->getMarks().size(); ++i) {
        std::string shown;
        // A hidden node ends the walk, so a number in a look that is not shown is not collected.
        // The ";" after each number tells a correct "2;" from a mark that shows two looks at once,
        // which would give "2;2;".
        const std::function<void(Node*)> visit = [&](Node* node) {
            if (!node->isVisible()) return;
            auto* number = dynamic_cast<ui::Text*>(node);
            if (number != nullptr && number->getName() == "NUMBER") shown += number->getString() + ";";
            for (Node* child : node->getChildren()) visit(child);
        };
        visit(map->getMarks()[i]);
        EXPECT_EQ(shown, std::to_string(i + 1) + ";") << "mark " << i;
    }
    WEpisodeLevelMark* won = map->getMarks()[0];
    int lit = 0;
    // A lit star is an enabled button. Each one adds 1, so the sum has to equal the 2 stars given
    // to level 0 above.
    for (int i = 0; i < 3; ++i) lit += WUtils::getChild<ui::Button>(won, "STAR" + std::to_string(i), true)->isEnabled();
    EXPECT_EQ(lit, 2);
    EXPECT_TRUE(map->getCursor()->isVisible());

    // With the third level won there is no next one for the cursor to mark. updateCursor() is
    // called directly here, without leaving the map and coming back.
    user()->setEpisodeStars(episode(0), 2, 3);
    map->updateCursor();
    EXPECT_FALSE(map->getCursor()->isVisible()) << "the last level is won";

    tapNode(map->getMarks()[1]);
    mDriver->advance(0.5f);
    auto* level = dynamic_cast<WGameScene*>(mGame->getCurrentScene());
    ASSERT_NE(level, nullptr) << "a won level plays again";
    EXPECT_EQ(level->getLevel(), 1);
}

// Enters the map with a growing number of won levels and checks when the rating dialog comes. By
// the table the offers come at 5, 10, 25 and 50 levels, and the saved counter tells how many have
// been made.
TEST_F(MenuTest, RatingIsOfferedAtTheThresholds) {
    // Twenty levels an episode, so that the last threshold and one past it can be reached.
    std::string twentyLevels = "$en\r\n";
    // Three episodes of twenty levels give the 60 that the last case needs.
    for (int i = 0; i < 20; ++i) twentyLevels += "SUN\r\nOAK\r\n@@\r\n";
    for (const char* id : {"e_nature", "e_animals", "e_food"})
        writeAsset(std::string("data/episodes/") + id + "/data.txt", twentyLevels);
    start();
    user()->setBoolData(WSave::TutorialComplete, false);  // keeps the daily bonus away
    auto* map = go<WEpisodeLevel>(WConsts::SEPISODE_LEVEL);
    map->initWithEpisode(episode(0));
    // The rows build on each other, so they must stay in this order with levelsWithStars never
    // falling. counterAfter is the saved RateDialogLevel: after the offer at 5 it is 1, and the
    // row with 9 levels offers nothing.
    const struct {
        int levelsWithStars;
        bool wonThisRun;  // only a win since launch brings the offer
        bool offered;
        int counterAfter;
    } cases[] = {{4, true, false, 0},  {5, false, false, 0}, {5, true, true, 1},
                 {5, true, false, 1},  {9, true, false, 1},  // the next offer needs ten
                 {10, true, true, 2},  {24, true, false, 2}, {25, true, true, 3},
                 {49, true, false, 3}, {50, true, true, 4},  {60, true, false, 4}};  // four offers, then never again
    int done = 0;
    for (const auto& c : cases) {
        // The count carries over from row to row, so just the missing levels are won. Level 24
        // counted from 0 is episode 24 / 20 = 1, level 24 % 20 = 4.
        for (; done < c.levelsWithStars; ++done) user()->setEpisodeStars(episode(done / 20), done % 20, 1);
        // The flag is static and outlives a scene change, so each row sets it before the map is
        // entered.
        WStatistic::showRate = c.wonThisRun;
        go<WGameScene>(WConsts::SMAIN_GAME);
        go<WEpisodeLevel>(WConsts::SEPISODE_LEVEL);
        EXPECT_EQ(dynamic_cast<WRateDialog*>(topDialog()) != nullptr, c.offered) << c.levelsWithStars;
        EXPECT_EQ(user()->getIntData(WSave::RateDialogLevel), c.counterAfter);
        // A dialog left open would be found by the next row and taken for its offer.
        map->getDialogManager()->dismissAll();
    }
}

// Spells a wrong and then the right word on the board that a new player sees in place of the menu,
// and follows the right one into the first level.
TEST_F(MenuTest, FirstRunIsTheWordOfThePlayMenu) {
    start();
    auto* menu = dynamic_cast<WPlayScene*>(mGame->getCurrentScene());
    ASSERT_NE(menu, nullptr) << "the splash hands over to the play menu";
    EXPECT_TRUE(menu->getPlane()->isVisible());
    EXPECT_FALSE(menu->getMenu()->isVisible());
    WGamePlane* plane = menu->getPlane();
    auto spell = [&](const std::u16string& word) { spellOn(plane, word); };
    // The right letters in another order: the tiles are used up, but the word is wrong.
    spell(u"PALY");
    mDriver->advance(0.3f);
    EXPECT_TRUE(user()->getBoolData(WSave::FirstTimePlay)) << "another word keeps the first run";
    // Sends the tiles back from the row, as spelling PLAY needs the same four again.
    plane->resetToDef();
    spell(u"PLAY");
    mDriver->advance(0.1f);  // the last tile lands: the row is judged
    EXPECT_FALSE(user()->getBoolData(WSave::FirstTimePlay));
    mDriver->advance(0.6f);
    auto* level = dynamic_cast<WGameScene*>(mGame->getCurrentScene());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getEpisode(), episode(0));
    EXPECT_EQ(level->getLevel(), 0);
    // Collects the events by name, as other events may have been sent in between.
    std::vector<std::string> passes;
    for (const auto& [event, json] : mStats->sent) {
        if (event == "tutorial_pass") passes.push_back(json);
    }
    ASSERT_EQ(passes.size(), 1u) << "one pass, for the right word only";
    EXPECT_EQ(passes[0], "{}") << "without the common fields";
}

// A Russian table whose first-run word was not a text gave the English word over the Russian tiles: no
// word could be spelled, and the player never got past the first-run board.
TEST_F(MenuTest, FirstRunWordOfABrokenTableCanStillBeSpelled) {
    // LOC_PLAY is a number here where a text is expected, while the other two entries are good.
    // That is the mix in which the word shown and the tiles dealt could come from different
    // languages.
    writeAsset("localization/ru.txt", R"({"ALPHABET":"ТАИРЬГ", "LOC_PLAY":7, "LOC_LAPY":"ТАИРЬГ"})");
    load();
    Director::getInstance()->runWithScene(mGame->runGame());
    mDriver->advance(1.0f);
    auto* menu = dynamic_cast<WPlayScene*>(mGame->getCurrentScene());
    ASSERT_NE(menu, nullptr);
    // The switch to Russian comes when the menu is already up, so the board has to be dealt anew
    // from the broken table.
    mGame->setLang("ru");
    WGamePlane* plane = menu->getPlane();
    // The letters are sorted before the comparison, because what matters is which tiles are there
    // and not how they are scrambled. LAPY sorts to ALPY.
    std::u16string dealt;
    for (int i = 0; i < plane->letterCount(); ++i) dealt += plane->getLetter(i)->getLetter();
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, u"ALPY") << "the letters of the word shown";
    spellOn(plane, u"PLAY");
    mDriver->advance(0.1f);  // the last tile lands: the row is judged
    EXPECT_FALSE(user()->getBoolData(WSave::FirstTimePlay));
}

// The right word stays lit in its row, as a found word does in a level, and the first level fades in over it:
// the row never empties and the scrambled tiles never show again, in English and in Russian.
TEST_F(MenuTest, FirstRunWordStaysLitInItsRowUntilTheLevelComes) {
    const struct {
        const char* lang;
        std::u16string word, letters;
    } cases[] = {{"en", u"PLAY", u"LAPY"}, {"ru", u"ИГРАТЬ", u"ТАИРЬГ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Written before load(), which runs again for each language. LOC_LAPY takes the same
        // letters as ALPHABET, so the tiles are exactly those of the word.
        writeLocalization(c.lang, {{"ALPHABET", WUtils::toU8String(c.letters)},
                                   {"LOC_PLAY", WUtils::toU8String(c.word)},
                                   {"LOC_LAPY", WUtils::toU8String(c.letters)}});
        // The first level in the language too.
        writeAsset("data/episodes/e_nature/data.txt", words("SUN", "OAK") + "$ru\r\nКОТ\r\nЛЕС\r\n@@\r\n");
        load();
        user()->setBoolData(WSave::FirstTimePlay, true);  // a fresh profile's again for the second language
        Director::getInstance()->runWithScene(mGame->runGame());
        mDriver->advance(1.0f);
        auto* menu = dynamic_cast<WPlayScene*>(mGame->getCurrentScene());
        ASSERT_NE(menu, nullptr);
        mGame->setLang(c.lang);  // the menu's board in its language
        WGamePlane* plane = menu->getPlane();
        menu->getDialogManager()->dismissAll();  // the second run's daily gift
        spellOn(plane, c.word);
        // Counts the tiles that are in the row and whose background has a colour other than plain
        // white. For PLAY the full count is 4, for ИГРАТЬ 6.
        const auto lit = [plane] {
            int n = 0;
            for (int i = 0; i < plane->letterCount(); ++i) {
                const WGameLetter* tile = plane->getLetter(i);
                n += tile->isInWord() && tile->getBackground()->getColor() != Color3B{255, 255, 255};
            }
            return n;
        };
        mDriver->advance(0.1f);
        EXPECT_EQ(lit(), static_cast<int>(c.word.size())) << "lit once the last letter has landed in its row";
        // Frame by frame until the level runs: the word stays in its row, lit, and the menu shows it a while.
        float shown = 0;
        int frames = 0;
        // Runs as long as the menu itself is the running scene. The limit of 300 frames ends the
        // loop if the menu never hands over, and the checks on the time shown then fail.
        while (Director::getInstance()->getRunningScene() == menu && frames < 300) {
            ASSERT_EQ(plane->getWord(), c.word) << "after " << shown << " s";
            ASSERT_EQ(lit(), static_cast<int>(c.word.size())) << "after " << shown << " s";
            mDriver->step();
            // Adds up the time of the frames run here. The 0.1 s in which the last tile landed is
            // not part of it, so the bounds below hold for the time after the word was judged.
            shown += mDriver->getFrameTime();
            ++frames;
        }
        EXPECT_GE(shown, 0.4f) << "the word is seen before the screen fades";
        EXPECT_LT(shown, 1.0f);
        // Between the menu and the level the Director runs neither of the two while the screen
        // fades. The word is checked in those frames as well, for 120 frames at most.
        for (int i = 0; i < 120 && dynamic_cast<WGameScene*>(Director::getInstance()->getRunningScene()) == nullptr;
             ++i) {
            EXPECT_EQ(plane->getWord(), c.word) << "the menu fades out with the word in its row";
            mDriver->step();
        }
        auto* level = dynamic_cast<WGameScene*>(Director::getInstance()->getRunningScene());
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getEpisode(), episode(0));
        EXPECT_EQ(level->getLevel(), 0);
    }
}

// Plays the word tile by tile as the hand shows it, and measures before each tap where the hand
// is.
TEST_F(MenuTest, FirstRunPointerTouchesTheNextTileWithoutHidingItsLetter) {
    start();
    auto* menu = dynamic_cast<WPlayScene*>(mGame->getCurrentScene());
    ASSERT_NE(menu, nullptr);
    WGamePlane* plane = menu->getPlane();
    Node* pointer = WUtils::getChildByNameRecursevly(menu, "POINT");
    ASSERT_NE(pointer, nullptr);
    for (char16_t letter : std::u16string(u"PLAY")) {
        // The target is worked out from the word and not from the hand, so a hand over a wrong
        // tile shows as a difference in x.
        WGameLetter* target = freeTile(plane, letter);
        ASSERT_NE(target, nullptr);
        // One frame lets the hand move on to the tile that is next after the last tap.
        mDriver->step();
        const Rect hand = handBox(pointer);
        // A tile's own origin is its centre, so its lower edge is half its height below 0. With y
        // growing upward, the top of the hand's box has to lie above that edge and more than 20
        // units below the centre.
        const Vec2 centre = target->convertToWorldSpace({0, 0});
        const float bottom = target->convertToWorldSpace({0, -target->getContentSize().height / 2}).y;
        EXPECT_NEAR(hand.getMidX(), centre.x, 2.f) << "under the tile for " << static_cast<char>(letter);
        EXPECT_GT(hand.getMaxY(), bottom) << "the fingertip reaches the tile";
        EXPECT_LT(hand.getMaxY(), centre.y - 20) << "and stops short of its letter";
        mDriver->tap(centre);
    }
}

// A six-letter word deals a second row of tiles under the first: the hand must not hide the tile under
// the one it points at (nor any other free tile) nor the line of help under the board, and still touch
// its target without covering its letter.
TEST_F(MenuTest, FirstRunPointerKeepsTheOtherTilesInSight) {
    writeLocalization(
        "en", {{"ALPHABET", "EEAAIIOOTTNNSSRRLLDCUMPHGBFYWKV"}, {"LOC_PLAY", "PLAYER"}, {"LOC_LAPY", "LAPYER"}});
    start();
    auto* menu = dynamic_cast<WPlayScene*>(mGame->getCurrentScene());
    ASSERT_NE(menu, nullptr);
    WGamePlane* plane = menu->getPlane();
    Node* pointer = WUtils::getChildByNameRecursevly(menu, "POINT");
    ASSERT_NE(pointer, nullptr);
    // The tile is placed around its origin, so its box starts half a size to the left and below. A
    // tile of 100 by 100 centred at (360, 400) gives a box from (310, 350).
    auto box = [](Node* tile) {
        const Size t = tile->getContentSize();
        const Vec2 a = tile->convertToWorldSpace({-t.width / 2, -t.height / 2});
        return Rect{a.x, a.y, t.width, t.height};
    };
    Node* help = WUtils::getChildByNameRecursevly(menu, "LOC_FIRST_PLAY_HINT");
    ASSERT_NE(help, nullptr);
    const Rect line = help->getNodeToWorldTransform().apply(Rect{{0, 0}, help->getContentSize()});
    // Set once a free tile lies wholly below the target. If the whole word fitted into one row,
    // there would be no tile under the hand to hide and the checks below would prove little.
    bool sawSecondRow = false;
    for (char16_t letter : std::u16string(u"PLAYER")) {
        SCOPED_TRACE(static_cast<char>(letter));
        WGameLetter* target = freeTile(plane, letter);
        ASSERT_NE(target, nullptr);
        mDriver->step();
        const Rect hand = handBox(pointer);
        const Rect aim = box(target);
        EXPECT_TRUE(hand.intersectsRect(aim)) << "the fingertip reaches the tile";
        EXPECT_FALSE(hand.containsPoint({aim.getMidX(), aim.getMidY()})) << "and stops short of its letter";
        EXPECT_FALSE(hand.intersectsRect(line)) << "the hand hides the line of help";
        for (int i = 0; i < plane->letterCount(); ++i) {
            WGameLetter* tile = plane->getLetter(i);
            // Left out are the target, which the hand is meant to touch, the tiles already in the
            // row and those not shown.
            if (tile == target || tile->isInWord() || !tile->isVisible()) continue;
            const Rect other = box(tile);
            if (other.getMaxY() < aim.getMinY()) sawSecondRow = true;
            EXPECT_FALSE(hand.intersectsRect(other)) << "the hand hides " << static_cast<char>(tile->getLetter());
        }
        // The tap moves the target into the row, so it is no longer free and the hand goes on to
        // the next letter.
        mDriver->tap({aim.getMidX(), aim.getMidY()});
    }
    EXPECT_TRUE(sawSecondRow) << "the word was meant to need a second row of tiles";
}

// Types in lower case while the tiles are in capitals. After "pal" two Backspaces leave P in the
// row, and "lay" completes PLAY.
TEST_F(MenuTest, FirstRunWordCanBeTyped) {
    start();
    mDriver->typeText("pal");
    mDriver->step();
    EXPECT_TRUE(user()->getBoolData(WSave::FirstTimePlay)) << "a typed wrong word keeps the first run";
    mDriver->strokeKey(KeyCode::Backspace);
    mDriver->strokeKey(KeyCode::Backspace);
    mDriver->typeText("lay");
    mDriver->advance(0.12f);  // the last tile lands: the row is judged
    EXPECT_FALSE(user()->getBoolData(WSave::FirstTimePlay)) << "typing PLAY ends it, in either case";
}

// Enters the play menu with the daily quests off, on and off again, so that the row is checked
// both when a tile joins it and when one leaves it.
TEST_F(MenuTest, TileRowStaysCentredWithoutDailyQuests) {
    // Takes the place of the game's own manager, with an answer that the test can flip at will.
    struct Quests : WDailyQuestsManager {
        bool avail = false;
        bool isAvail() const override { return avail; }
    };
    start();
    // The game takes over the object, so the test keeps a plain pointer to reach the flag. It
    // stays good as long as the game keeps this manager.
    auto owned = std::make_unique<Quests>();
    Quests* quests = owned.get();
    mGame->setDailyQuestsManager(std::move(owned));
    user()->setBoolData(WSave::FirstTimePlay, false);
    const float centre = WConsts::baseResolution.width / 2;
    for (bool avail : {false, true, false}) {
        quests->avail = avail;
        // Goes to the episode list and back, so that the play menu is entered again and lays out
        // its tiles after the flag.
        go<WEpisodeSelection>(WConsts::SEPISODES);
        go<WPlayScene>(WConsts::SPLAY);
        std::vector<float> xs;
        for (const char* name : {"BTN_SHOP", "BTN_ACHIVE", "BTN_DAILY_QUEST"}) {
            Node* tile = WUtils::getChildByNameRecursevly(mGame->getCurrentScene(), name);
            ASSERT_NE(tile, nullptr) << name;
            // A position is given in the parent's space, so the parent converts it. A hidden tile
            // is left out of the row's width.
            if (tile->isVisible()) xs.push_back(tile->getParent()->convertToWorldSpace(tile->getPosition()).x);
        }
        ASSERT_EQ(xs.size(), avail ? 3u : 2u);
        // The middle between the first and the last tile has to be the middle of the screen. The
        // names above run from left to right, so the difference of the first two is the spacing.
        EXPECT_NEAR((xs.front() + xs.back()) / 2, centre, 0.5f) << (avail ? "three tiles" : "two tiles");
        EXPECT_GT(xs[1] - xs[0], 200.f) << "and keep their spacing";
    }
}

// The scale rises evenly from 0.4 at no points to 1 at 600 and then stays there. A score of 420 is
// seven tenths of the way: 0.4 + 0.6 * 0.7 = 0.82.
TEST_F(MenuTest, CrownGrowsWithTheScore) {
    EXPECT_FLOAT_EQ(WPlayScene::crownScale(0), 0.4f);
    EXPECT_FLOAT_EQ(WPlayScene::crownScale(300), 0.7f);
    EXPECT_FLOAT_EQ(WPlayScene::crownScale(600), 1.0f);
    EXPECT_FLOAT_EQ(WPlayScene::crownScale(900), 1.0f);

    // The profile has to be on disk before start() loads it. The stream is a temporary, so it is
    // closed and the file complete by the end of the next statement.
    std::filesystem::create_directories(mData);
    std::ofstream(mData / "user.json") << R"({ "vars":{"CROWN_SCORE":"300","FIRST_TIME_PLAY":"0"}, "episodes":[] })";
    start();
    auto* play = dynamic_cast<WPlayScene*>(mGame->getCurrentScene());
    ASSERT_NE(play, nullptr);
    Node* owl = WUtils::getChildByNameRecursevly(play, "OWL_CROWN");
    ASSERT_NE(owl, nullptr);
    EXPECT_FLOAT_EQ(owl->getScaleX(), 0.7f) << "the first showing of a run is not animated";
    EXPECT_EQ(text(play, "CROWN_SCORE"), "300");

    user()->setIntData(WSave::CrownScore, 420);
    go<WEpisodeSelection>(WConsts::SEPISODES);
    // Changes the scene directly, as go() would let 0.4 s pass and the wait of the animation is
    // counted from the moment of entry.
    mGame->changeScene(WConsts::SPLAY, "");
    mDriver->step(2);
    EXPECT_FLOAT_EQ(owl->getScaleX(), 0.7f) << "it starts from what was shown";
    mDriver->advance(0.6f);
    EXPECT_FLOAT_EQ(owl->getScaleX(), 0.7f) << "and waits 0.7 s";
    // With the 0.6 s before, this makes about 0.85 s, past the wait of 0.7 s and into the pop,
    // where the scale overshoots 0.82 by more than three tenths.
    mDriver->advance(0.25f);
    EXPECT_GT(owl->getScaleX(), 0.82f * 1.3f) << "then pops";
    mDriver->advance(0.3f);
    EXPECT_FLOAT_EQ(owl->getScaleX(), WPlayScene::crownScale(420));
}

// Walks through four days with a clock the test moves by hand, covering the first gift, the look
// of the ladder, its last step and the Escape key.
TEST_F(MenuTest, DailyBonusLadderOncePerUtcDay) {
    // Divided by 86400 this is day 20833, eight hours into it, so adding 86400 always lands on the
    // next day at the same hour. The clock reads the variable by reference and follows each
    // change.
    std::time_t now = 1'800'000'000;
    WClock::set([&now] { return now; });
    start();
    user()->setBoolData(WSave::FirstTimePlay, false);
    WDailyBonusDialog::checkAndShow();
    EXPECT_EQ(topDialog(), nullptr) << "not before the first level's tutorial";

    user()->setBoolData(WSave::TutorialComplete, true);
    WDailyBonusDialog::checkAndShow();
    auto* bonus = dynamic_cast<WDailyBonusDialog*>(topDialog());
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(user()->getIntData(WSave::DailyBonusLastDate), static_cast<int>(now / 86400))
        << "stored at the first showing";
    // Read before the claim, so the gift is checked as a difference: 4 on the first step of the
    // ladder.
    const int energy = user()->getIntData(WSave::Energy);
    mDriver->advance(0.5f);
    tapNode(WUtils::getChildByNameRecursevly(bonus, "BTN_OK"));
    EXPECT_EQ(user()->getIntData(WSave::Energy), energy + 4);
    EXPECT_EQ(user()->getIntData(WSave::DailyBonusIndex), 1);
    // The gift lands on the menu's energy pill, which pulses once the reward message is closed.
    auto* message = dynamic_cast<WInappDialog*>(topDialog());
    ASSERT_NE(message, nullptr);
    Node* pill = WUtils::getChildByNameRecursevly(mGame->getCurrentScene(), "ENERGY_NODE");
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(text(pill, "ENERGY_COUNT"), std::to_string(energy + 4));
    // Waits until the pill is at rest, so that the actions counted after the message is closed can
    // come from nothing earlier.
    mDriver->advance(1.0f);
    ASSERT_EQ(pill->getNumberOfRunningActions(), 0u);
    mDriver->advance(0.5f);
    tapNode(WUtils::getChildByNameRecursevly(message, "BTN_OK"));
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_GT(pill->getNumberOfRunningActions(), 0u) << "the pill pulses in sight";
    // Still day 20833, the day already stored, so asking again must bring nothing.
    mGame->getCurrentScene()->getDialogManager()->dismissAll();
    WDailyBonusDialog::checkAndShow();
    EXPECT_EQ(topDialog(), nullptr) << "not twice on one UTC day";

    // The next day with the index set to 3: D0 to D2 show as done, D3 is the one selected with its
    // 12, and D4 to D6 wait.
    now += 86400;
    user()->setIntData(WSave::DailyBonusIndex, 3);
    WDailyBonusDialog::checkAndShow();
    bonus = dynamic_cast<WDailyBonusDialog*>(topDialog());
    ASSERT_NE(bonus, nullptr);
    // The ladder written out, not read from the game's table, so a wrong table shows.
    const std::array<int, 7> ladder = {4, 8, 10, 12, 14, 16, 20};
    for (int i = 0; i < 7; ++i) {
        Node* day = WUtils::getChildByNameRecursevly(bonus, "D" + std::to_string(i));
        EXPECT_EQ(WUtils::getChildByNameRecursevly(day, "DONE")->isVisible(), i < 3) << i;
        Node* notDone = WUtils::getChildByNameRecursevly(day, "NOT_DONE");
        EXPECT_EQ(notDone->isVisible(), i >= 3);
        // The amount and the selection are part of the look for days still to come, so they are
        // checked there and not on the days already done.
        if (i >= 3) {
            EXPECT_EQ(WUtils::getChildByNameRecursevly(notDone, "SELECTED")->isVisible(), i == 3);
            EXPECT_EQ(text(notDone, "ENERGY"), std::to_string(ladder[static_cast<std::size_t>(i)]));
        }
    }
    mGame->getCurrentScene()->getDialogManager()->dismissAll();
    now += 86400;
    // Index 6 is the last of the seven steps. It gives 20, and the index goes back to 0.
    user()->setIntData(WSave::DailyBonusIndex, 6);
    const int before = user()->getIntData(WSave::Energy);
    WDailyBonusDialog::checkAndShow();
    mDriver->advance(0.5f);
    tapNode(WUtils::getChildByNameRecursevly(topDialog(), "BTN_OK"));
    EXPECT_EQ(user()->getIntData(WSave::Energy), before + 20);
    EXPECT_EQ(user()->getIntData(WSave::DailyBonusIndex), 0) << "the ladder wraps from the seventh step";

    // Escape takes the day's energy as the button does, then closes the reward message.
    mGame->getCurrentScene()->getDialogManager()->dismissAll();
    now += 86400;
    WDailyBonusDialog::checkAndShow();
    mDriver->advance(0.5f);
    mDriver->strokeKey(KeyCode::Escape);
    // The day after the wrap starts the ladder over, so 4 comes on top of the 20 of the day
    // before.
    EXPECT_EQ(user()->getIntData(WSave::Energy), before + 20 + 4);
    ASSERT_NE(dynamic_cast<WInappDialog*>(topDialog()), nullptr);
    mDriver->advance(0.5f);
    mDriver->strokeKey(KeyCode::Escape);
    EXPECT_EQ(topDialog(), nullptr);
    // The clock set above reads a local variable, so it is taken out before that variable goes
    // away.
    WClock::set({});
}

// The play menu offers the day's bonus as it is entered on a new day; once it is claimed, coming back the
// same day offers nothing.
TEST_F(MenuTest, PlayMenuOffersTheBonusOncePerDay) {
    std::time_t now = 1'800'000'000;
    WClock::set([&now] { return now; });
    start();
    user()->setBoolData(WSave::FirstTimePlay, false);
    user()->setBoolData(WSave::TutorialComplete, true);
    // Day 20832 against today's 20833, so one new day has begun.
    user()->setIntData(WSave::DailyBonusLastDate, static_cast<int>(now / 86400) - 1);  // claimed yesterday
    // Closes what is open and goes by way of the episode list, so that the menu is really entered
    // again. A dialog found afterwards then belongs to this entry.
    const auto backToTheMenu = [this] {
        mGame->getCurrentScene()->getDialogManager()->dismissAll();
        go<WEpisodeSelection>(WConsts::SEPISODES);
        return go<WPlayScene>(WConsts::SPLAY);
    };
    ASSERT_NE(backToTheMenu(), nullptr);
    auto* bonus = dynamic_cast<WDailyBonusDialog*>(topDialog());
    ASSERT_NE(bonus, nullptr) << "a new day's bonus";
    mDriver->advance(0.5f);
    tapNode(WUtils::getChildByNameRecursevly(bonus, "BTN_OK"));
    EXPECT_EQ(user()->getIntData(WSave::DailyBonusLastDate), static_cast<int>(now / 86400)) << "the claim's day";
    backToTheMenu();
    EXPECT_EQ(topDialog(), nullptr) << "nothing more today";
    now += 86400;
    backToTheMenu();
    EXPECT_NE(dynamic_cast<WDailyBonusDialog*>(topDialog()), nullptr) << "the next day's";
    WClock::set({});
}

// A star from the more-stars dialog's video shows on the list's balance and in the dialog's count at once, while the
// dialog is open over the list (which then does not run its own update).
TEST_F(MenuTest, StarGrantShowsOnTheBalanceUnderTheDialog) {
    start();
    auto* list = go<WEpisodeSelection>(WConsts::SEPISODES);
    ASSERT_NE(list, nullptr);
    // Two stars against the price of 5: the dialog first asks for 3 and, after the grant of one
    // star, for 2.
    user()->setIntData(WSave::StarsCount, 2);
    // The list writes its balance in a frame of its own. It has to show 2 before the dialog covers
    // it, or the later 3 would prove nothing.
    mDriver->step();
    ASSERT_EQ(text(list, "STARS_COUNT"), "2");
    list->onPlayClick(nullptr, episode(1));
    ASSERT_NE(dynamic_cast<WEpisodeMoreStarsDialog*>(topDialog()), nullptr);
    mDriver->advance(0.5f);
    ASSERT_EQ(text(topDialog(), "LOC_MORE_STARS_DESC"), "Stars still needed: 3.");
    // Grants the star directly, as the reward of a video would, without playing one.
    WShop::applyInapp(WConsts::inappStarAds, -1);
    mDriver->step(2);
    EXPECT_EQ(text(list, "STARS_COUNT"), "3");
    EXPECT_NE(dynamic_cast<WEpisodeMoreStarsDialog*>(topDialog()), nullptr) << "the dialog stays";
    EXPECT_EQ(text(topDialog(), "LOC_MORE_STARS_DESC"), "Stars still needed: 2.") << "and counts the star";
}

// Without a phone game service the achievements window is the game's own list: the twelve goals in the
// game language, a lit star for each one earned, the count on the way to a word goal.
TEST_F(MenuTest, AchievementButtonsShowTheListWithoutAGameService) {
    writeLocalization("en", {{"ALPHABET", "EEAAIIOOTTNNSSRRLLDCUMPHGBFYWKV"},
                             {"LOC_PLAY", "PLAY"},
                             {"LOC_LAPY", "LAPY"},
                             {"LOC_ACH_EPISODE", "Finish %s"},
                             {"LOC_ACH_WORDS", "%s words"}});
    writeAsset("data/episodes/e_nature/interface.txt", R"({"en":"Nature"})");
    // load() and not start(), as the progress and the social service have to be in place before
    // the first scene runs.
    load();
    mGame->setLang("en");
    user()->setBoolData(WSave::FirstTimePlay, false);
    // 57 words pass the goals of 20 and 50 and leave those of 200 and 1000 open, with 57/200 and
    // 57/1000 as their counts. Of the episodes just e_nature is finished, and its own name tells
    // its row from the others.
    mGame->getAchievementsManager()->incEvent("completed_words", 57);
    mGame->getAchievementsManager()->incEvent("e_nature", 1);
    mGame->setSocialService(std::make_unique<WWinSocialService>());
    Director::getInstance()->runWithScene(mGame->runGame());
    mDriver->advance(1.0f);
    auto* menu = dynamic_cast<WPlayScene*>(mGame->getCurrentScene());
    ASSERT_NE(menu, nullptr);
    const struct {
        std::size_t row;
        const char* goal;
        bool earned;
        const char* progress;  // empty: none shown
    } rows[] = {
        {0, "Finish Nature", true, ""},
        {1, "Finish Episode", false, ""},
        {6, "Finish Episode", false, ""},
        {7, "20 words", true, ""},
        {8, "50 words", true, ""},
        {9, "200 words", false, "57/200"},
        {11, "1000 words", false, "57/1000"},
    };
    // Both buttons have to open the same window. The first one is closed with Escape before the
    // second is tried.
    for (const char* button : {"BTN_ACHIVE", "BTN_LEARN"}) {
        SCOPED_TRACE(button);
        tapNode(WUtils::getChildByNameRecursevly(menu, button));
        mDriver->advance(0.5f);
        WDialog* dialog = topDialog();
        ASSERT_NE(dynamic_cast<WAchievementsDialog*>(dialog), nullptr);
        auto* scroll = WUtils::getChild<ui::ScrollView>(dialog, "SCROLL", true);
        ASSERT_NE(scroll, nullptr);
        const auto& shown = scroll->getInnerContainer()->getChildren();
        ASSERT_EQ(shown.size(), 12u);
        // With y growing upward, a row further down the list has a smaller y than the one before
        // it.
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_LT(shown[i]->getPositionY(), shown[i - 1]->getPositionY()) << "read from the top, in order";
        for (const auto& r : rows) {
            Node* row = shown[r.row];
            EXPECT_EQ(text(row, "NAME"), r.goal) << r.row;
            EXPECT_EQ(WUtils::getChildByNameRecursevly(row, "EARNED")->isVisible(), r.earned) << r.row;
            EXPECT_EQ(WUtils::getChildByNameRecursevly(row, "NOT_EARNED")->isVisible(), !r.earned) << r.row;
            Node* progress = WUtils::getChildByNameRecursevly(row, "PROGRESS");
            // Looks at the first character: an empty string begins with its end mark, which is 0,
            // so the label has to be hidden.
            EXPECT_EQ(progress->isVisible(), *r.progress != 0) << r.row;
            if (*r.progress != 0) {
                EXPECT_EQ(text(row, "PROGRESS"), r.progress) << r.row;
            }
        }
        mDriver->strokeKey(KeyCode::Escape);
        EXPECT_EQ(topDialog(), nullptr);
    }
}

// Without a phone game service the leaderboard has one player: the record of this profile.
TEST_F(MenuTest, LeadersButtonShowsTheRecordWithoutAGameService) {
    writeLocalization(
        "en",
        {{"ALPHABET", "EEAAIIOOTTNNSSRRLLDCUMPHGBFYWKV"}, {"LOC_BTN_LEADERS", "Leaders"}, {"LOC_TA_RECORD", "Record"}});
    start();
    mGame->setSocialService(std::make_unique<WWinSocialService>());
    // The record is set after the service is swapped and before the list is opened, so the message
    // can get its 12 from the profile alone.
    user()->setIntData(WSave::TimeAttackScore, 12);
    auto* list = go<WEpisodeSelection>(WConsts::SEPISODES);
    ASSERT_NE(list, nullptr);
    tapNode(WUtils::getChildByNameRecursevly(list, "BTN_LEADER"));
    auto* message = dynamic_cast<WOkDialog*>(topDialog());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(text(message, "CAPTION"), "Leaders");
    EXPECT_EQ(text(message, "DESCRIPTION"), "Record: 12");
}

// The shipped content against the shipped maps: every level of every language has a slot on its map.
class ShippedContentTest : public GameFixture {};

TEST_F(ShippedContentTest, EveryLevelHasASlotOnItsEpisodesMap) {
    useBuiltAssets(true);
    load();
    WDataBase* data = mGame->getDataBase();
    for (const std::string& lang : WConsts::availableLangs) {
        mGame->setLang(lang);
        for (int i = 0; i < data->getEpisodeCount(); ++i) {
            WEpisode* episode = data->getEpisode(i);
            Node* map = engine::layout::load("interface/episodes/" + episode->getId() + "/e_map.csb");
            ASSERT_NE(map, nullptr) << episode->getId();
            // An episode without levels would skip the loop below and pass unseen.
            EXPECT_GT(episode->getDifficultCount(), 0) << episode->getId() << " has no levels in " << lang;
            // A level's slot is the node named D and its number from 0, so an episode of three
            // levels needs D0, D1 and D2.
            for (int level = 0; level < episode->getDifficultCount(); ++level)
                EXPECT_NE(WUtils::getChildByNameRecursevly(map, "D" + std::to_string(level)), nullptr)
                    << episode->getId() << " level " << level << " (" << lang << ") has no slot";
        }
    }
}

// What the game itself reads of the shipped content, in every language: every text of the English table,
// every episode's name, price and crowns, and the time-attack words. A file its readers cannot parse
// reads as empty, and this fails.
TEST_F(ShippedContentTest, TheGamesReadersFindEveryTextNameAndFact) {
    useBuiltAssets(true);
    load();
    WDataBase* data = mGame->getDataBase();
    // The English table supplies the keys for all languages, so a key missing elsewhere shows as
    // an empty text.
    const auto english =
        WLocalization::parseLocalizateMap(engine::FileUtils::instance().getStringFromFile("localization/en.txt"));
    // A table that could not be parsed is empty and would leave nothing to look up, so the test
    // stops here instead of passing.
    ASSERT_GT(english.size(), 50u);
    for (const std::string& lang : WConsts::availableLangs) {
        SCOPED_TRACE(lang);
        mGame->setLang(lang);
        for (const auto& entry : english) EXPECT_FALSE(data->localizate(entry.first).empty()) << entry.first;
        for (int i = 0; i < data->getEpisodeCount(); ++i) {
            WEpisode* episode = data->getEpisode(i);
            EXPECT_FALSE(episode->getName(lang).empty()) << episode->getId();
            EXPECT_FALSE(episode->getInfo("price").empty()) << episode->getId();
            for (int level = 0; level < episode->getDifficultCount(); ++level)
                EXPECT_GT(episode->getCrownScore(level), 0) << episode->getId() << " level " << level;
        }
        WEpisode* attack = data->getTimeAttackEpisode();
        // Stops before the first word is read, as without a level there is no word at (0, 0).
        ASSERT_GT(attack->getDifficultCount(), 0);
        EXPECT_FALSE(attack->getWord(0, 0).word.empty());
    }
}

// The mouse wheel scrolls every list a player meets, over it, and not a list behind a dialog.
TEST_F(MenuTest, MouseWheelScrollsEveryList) {
    start();
    user()->setBoolData(WSave::FirstTimePlay, false);
    // Gives null both when there is no node of that name and when it is not a scroll view, and the
    // test stops on it.
    const auto listIn = [](Node* root) {
        return dynamic_cast<ui::ScrollView*>(WUtils::getChildByNameRecursevly(root, "SCROLL"));
    };
    // The entries run in order. The invites open over the play menu that the achievements entry
    // went to, after the loop has closed the dialog before them.
    const struct {
        const char* name;
        std::function<ui::ScrollView*()> open;
    } lists[] = {
        {"episode list", [&] { return listIn(go<WScene>(WConsts::SEPISODES)); }},
        {"shop", [&] { return listIn(go<WScene>(WConsts::SSHOP)); }},
        {"achievements",
         [&] {
             go<WScene>(WConsts::SPLAY);
             WAchievementsDialog::show();
             mDriver->advance(0.5f);
             return listIn(topDialog());
         }},
        {"invites",
         [&] {
             WInviteDialog::show();
             mDriver->advance(0.5f);
             return listIn(topDialog());
         }},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ui::ScrollView* scroll = l.open();
        ASSERT_NE(scroll, nullptr);
        // Rows enough to scroll, whatever this profile and network show.
        scroll->setInnerContainerSize({scroll->getContentSize().width, scroll->getContentSize().height * 3});
        const Size size = scroll->getContentSize();
        const Vec2 middle = scroll->convertToWorldSpace({size.width / 2, size.height / 2});
        // One notch down moves the list by a single step from the top, and one notch up brings it
        // back to 0.
        mDriver->scroll(middle, -1);
        EXPECT_FLOAT_EQ(scroll->getScrollOffset(), ui::ScrollView::kWheelStep);
        mDriver->scroll(middle, 1);
        EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0);
        mGame->getCurrentScene()->getDialogManager()->dismissAll();
    }
    // Entered again and made tall enough to scroll, so that an offset of 0 at the end comes from
    // the dialog and not from a list too short to move.
    ui::ScrollView* scroll = listIn(go<WScene>(WConsts::SEPISODES));
    scroll->setInnerContainerSize({scroll->getContentSize().width, scroll->getContentSize().height * 3});
    WDialog::showOkDialog("A", "B", nullptr);
    mDriver->advance(0.5f);
    ASSERT_NE(topDialog(), nullptr);
    // Points near the list's corner, inside the list itself, so that the wheel would move it if
    // the dialog did not stand before it.
    mDriver->scroll(scroll->convertToWorldSpace({10, 10}), -1);
    EXPECT_FLOAT_EQ(scroll->getScrollOffset(), 0) << "the list behind a dialog stays";
}
