// Deals that spell a word in the order the tiles are shown would score it for tapping left to right.
#include "LevelFixture.h"

#include "core/WConsts.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "play/WWordRound.h"
#include "screens/WDialogManager.h"

#include <string>
#include <vector>

namespace {

class DealTest : public LevelFixture {};

// "ACT" has four deals that do not start with A, and one of them is "CAT", a word of another episode.
TEST_F(DealTest, TappingTheTilesLeftToRightScoresNothing) {
    openLevel(2);  // "ACT", again and again
    WGamePlane* plane = mScene->getPlane();
    for (int word = 0; word < 20; ++word) {
        SCOPED_TRACE(word);
        ASSERT_EQ(mScene->getWord(), u"ACT");
        const int done = mScene->getCompleteWords();
        std::u16string dealt;
        for (int i = 0; i < plane->letterCount(); ++i) dealt += plane->getLetter(i)->getLetter();
        for (int i = 0; i < 3; ++i) tapTile(plane->getLetter(i));
        settle();
        EXPECT_EQ(mScene->getCompleteWords(), done) << "dealt " << WUtils::toU8String(dealt);
        spellAsked();
        settle();
        if (mScene->isComplete()) {  // ten words: the level is won and deals no more; play it again
            mScene->getDialogManager()->dismissAll();
            mScene->onRestart();
        }
    }
}

class ShippedDealTest : public GameFixture {
protected:
    ShippedDealTest() {
        useBuiltAssets(true);
        useBuiltWordSets();
    }
};

// Every word of every shipped level and of the time attack, in every language, dealt again and again.
TEST_F(ShippedDealTest, NoDealOfAShippedWordHoldsAFreeWord) {
    load();
    srand48(11);
    constexpr int kDealsPerWord = 20;
    for (const std::string& lang : WConsts::availableLangs) {
        SCOPED_TRACE(lang);
        mGame->setLang(lang);
        WDataBase* db = mGame->getDataBase();
        std::vector<WEpisode*> episodes{db->getTimeAttackEpisode()};
        for (int e = 0; e < db->getEpisodeCount(); ++e) episodes.push_back(db->getEpisode(e));
        int deals = 0;
        std::vector<std::string> spelled;
        for (WEpisode* episode : episodes) {
            const auto* levels = episode->getLevels(lang);
            if (levels == nullptr) continue;
            for (const WEpisode::Level& level : *levels) {
                for (const WEpisode::WWord& word : level) {
                    const std::u16string target = WUtils::toU16String(word.word);
                    for (int i = 0; i < kDealsPerWord; ++i, ++deals) {
                        const std::u16string letters = WWordRound::dealLetters(*episode, word);
                        for (std::size_t at = 0; at + target.size() <= letters.size(); ++at) {
                            if (WWordRound::isRight(letters.substr(at, target.size()), target) && spelled.size() < 10)
                                spelled.push_back(word.word + " as " + WUtils::toU8String(letters));
                        }
                    }
                }
            }
        }
        EXPECT_GT(deals, 1000);
        EXPECT_TRUE(spelled.empty()) << ::testing::PrintToString(spelled);
    }
}

}  // namespace
