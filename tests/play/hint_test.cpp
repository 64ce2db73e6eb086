// The letter hint: what it places, what it costs, and when it does nothing.
#include "LevelFixture.h"

#include "board/WGameCell.h"
#include "board/WGameGrid.h"
#include "core/WConsts.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "progress/WSave.h"
#include "progress/WUser.h"

#include "engine/Director.h"
#include "engine/KeyCode.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/View.h"

#include <functional>

using namespace engine;

class HintTest : public LevelFixture {
protected:
    void SetUp() override {
        openLevel(2);  // "ACT", again and again
        ASSERT_EQ(mScene->getWord(), u"ACT");
        mGame->getUser()->setIntData(WSave::Energy, 20);
    }
    void hint() { tapButton(mScene->getGameLayer(), "HINT_LETTER"); }
    int energy() { return mGame->getUser()->getIntData(WSave::Energy); }
    std::u16string row() { return mScene->getPlane()->getWord(); }
};

TEST_F(HintTest, PlacesTheNextRightLetterForItsPrice) {
    const struct {
        const char* before;  // tiles tapped first
        const char16_t* after;
    } cases[] = {{"", u"A__"}, {"T", u"A__"}, {"A", u"AC_"}, {"AC", u"ACT"}};
    for (const auto& c : cases) {
        mScene->getPlane()->buildField(u"ACT", u"CTA");  // a fresh row: the last case's hint letter is locked
        spell(c.before);
        const int before = energy();
        hint();
        EXPECT_EQ(row(), c.after) << "after " << c.before;
        EXPECT_EQ(energy(), before - WConsts::hintLetterCost);
    }
    settle();
    EXPECT_EQ(WStatistic::hintUsedCount, 4);
    EXPECT_EQ(sent("hint_used").size(), 4u);
    EXPECT_EQ(mScene->getCompleteWords() > 0, true) << "a hint that fills the row completes the word as a tap would";
}

// A hint's letter is paid for: it stays in its cell against Backspace, a tap and a wrong row, and the next hint
// places the next letter instead of charging again for one already shown.
TEST_F(HintTest, HintLetterIsLockedInItsCell) {
    mGame->getUser()->setIntData(WSave::Energy, 50);
    WGamePlane* plane = mScene->getPlane();
    const struct {
        const char* name;
        const char* before;  // tiles tapped before the first hint
        std::function<void()> undo;
        const char16_t* afterUndo;
        const char16_t* afterHint;
    } cases[] = {
        {"Backspace", "", [&] { mDriver->strokeKey(KeyCode::Backspace); }, u"A__", u"AC_"},
        {"Backspace takes the player's letter before it", "A", [&] { mDriver->strokeKey(KeyCode::Backspace); }, u"_C_",
         u"AC_"},
        {"a tap", "", [&] { tapTile(plane->getWordGrid()->getCell(0)->getLetter()); }, u"A__", u"AC_"},
        {"a wrong row", "",
         [&] {
             spell("TC");  // "ATC" is no word: shaken home
             settle();
         },
         u"A__", u"AC_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plane->buildField(u"ACT", u"CTA");
        spell(c.before);
        const int before = energy();
        hint();
        mDriver->advance(0.3f);  // the tile has moved into its cell
        c.undo();
        mDriver->advance(0.3f);
        EXPECT_EQ(row(), c.afterUndo);
        hint();
        EXPECT_EQ(row(), c.afterHint) << "the second hint places a letter not shown yet";
        EXPECT_EQ(energy(), before - 2 * WConsts::hintLetterCost);
    }
    // A new word frees the tiles.
    plane->buildField(u"ACT", u"CTA");
    EXPECT_EQ(row(), u"___");
    spell("A");
    mDriver->strokeKey(KeyCode::Backspace);
    EXPECT_EQ(row(), u"___");
}

// A hint's letter looks given and fixed, apart from a letter the player placed: its tile is drawn in the hint's
// gold with a small lock; the next word's tiles are plain again.
TEST_F(HintTest, AHintLetterLooksGivenUntilTheNextWord) {
    WGamePlane* plane = mScene->getPlane();
    spell("A");
    hint();                  // C, given
    mDriver->advance(0.3f);  // both tiles have landed
    ASSERT_EQ(row(), u"AC_");
    WGameLetter* typed = plane->getWordGrid()->getCell(0)->getLetter();
    WGameLetter* given = plane->getWordGrid()->getCell(1)->getLetter();
    const auto mark = [](WGameLetter* tile) { return WUtils::getChildByNameRecursevly(tile, "GIVEN"); };
    ASSERT_NE(mark(given), nullptr) << "the tile's layout has the mark";
    EXPECT_TRUE(mark(given)->isVisible());
    EXPECT_FALSE(mark(typed)->isVisible());
    // As drawn: a point of each tile's picture clear of its letter and of the mark.
    SoftwareRenderer frame(*Director::getInstance()->getView());
    Director::getInstance()->render(frame);
    const auto drawn = [&](WGameLetter* tile) {
        const Vec2 at =
            Director::getInstance()->getView()->designToFrame(tile->getBackground()->convertToWorldSpace({16, 24}));
        const Color4B c = frame.pixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
        return std::vector<int>{c.r, c.g, c.b};
    };
    WGameLetter* free = nullptr;  // T, in its slot
    for (int i = 0; i < plane->letterCount(); ++i)
        if (!plane->getLetter(i)->isInWord()) free = plane->getLetter(i);
    ASSERT_NE(free, nullptr);
    const std::vector<int> plain = drawn(free);
    EXPECT_EQ(drawn(typed), plain) << "the player's letter looks as any tile";
    EXPECT_NE(drawn(given), plain) << "the hint's does not";
    const std::vector<int> gold = drawn(given);
    EXPECT_GT(gold[0] - gold[2], 60) << "it is gold, not the found word's green: " << gold[0] << "," << gold[2];

    spell("T");  // ACT, found
    settle();
    ASSERT_EQ(row(), u"___") << "the next word";
    for (int i = 0; i < plane->letterCount(); ++i) {
        EXPECT_EQ(plane->getLetter(i)->getBackground()->getColor(), (Color3B{255, 255, 255}));
        EXPECT_FALSE(mark(plane->getLetter(i))->isVisible());
    }
}

TEST_F(HintTest, DoesNothingAndCostsNothingWithoutAFreeTile) {
    spell("AT");
    tapButton(mScene->getGameLayer(), "HINT_LETTER");  // "AT" wrong: all home, then A
    EXPECT_EQ(row(), u"A__");
    // "A _ C": the only C sits after the gap. Moved between two frames, so the full row is never judged.
    WGamePlane* plane = mScene->getPlane();
    auto tile = [&](char16_t c) {
        for (int i = 0; i < plane->letterCount(); ++i)
            if (plane->getLetter(i)->getLetter() == c) return plane->getLetter(i);
        return static_cast<WGameLetter*>(nullptr);
    };
    plane->select(tile(u'T'));
    plane->select(tile(u'C'));
    plane->select(tile(u'T'));
    ASSERT_EQ(row(), u"A_C");
    const int before = energy();
    hint();
    EXPECT_EQ(row(), u"A_C");
    EXPECT_EQ(energy(), before);
}

TEST_F(HintTest, IsIgnoredWhileAWrongRowIsJudged) {
    spell("TAC");  // judged once the last tile lands, then 0.1 s before the tiles go home; no hint meanwhile
    const int before = energy();
    hint();
    settle();
    EXPECT_EQ(row(), u"___") << "the wrong row went home, and no hint letter with it";
    EXPECT_EQ(energy(), before) << "nothing was charged";
    EXPECT_EQ(topDialog(), nullptr);
    hint();
    EXPECT_EQ(row(), u"A__") << "once the row is home the hint works again";
    EXPECT_EQ(energy(), before - WConsts::hintLetterCost);
}

TEST_F(HintTest, WithoutEnoughEnergyItOpensTheShop) {
    mGame->getUser()->setIntData(WSave::Energy, WConsts::hintLetterCost - 1);
    hint();
    EXPECT_EQ(row(), u"___");
    EXPECT_EQ(energy(), WConsts::hintLetterCost - 1);
    EXPECT_NE(topDialog(), nullptr) << "the shop dialog";
    const auto opened = sent("shop_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find(R"("source":"hint")"), std::string::npos) << opened[0];
    EXPECT_NE(opened[0].find(R"("current_word":"ACT")"), std::string::npos) << opened[0];
}
