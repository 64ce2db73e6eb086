// The letter hint: what it places, what it costs, and when it does nothing.
#include "LevelFixture.h"

#include "core/WConsts.h"
#include "core/WStatistic.h"
#include "progress/WSave.h"
#include "progress/WUser.h"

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
        mScene->getPlane()->resetToDef();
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
    spell("TAC");  // judged on the frame after the last tile lands, then 0.1 s before the tiles go home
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
