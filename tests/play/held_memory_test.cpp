// A level played again and again holds no more memory than after its first round: whatever its words and its
// restart build (tiles, actions, dialogs, sounds asked for, records of them) is let go, or kept at a size that
// does not grow with the rounds. Counted in heap blocks still held on the game's thread, so it is the same in
// every build and catches a record kept per word long before a long session's memory shows it.
#include "LevelFixture.h"

#include "CountingAllocator.h"

#include "screens/WDialog.h"

#include "engine/KeyCode.h"

namespace {

struct HeldCase {
    const char* name;
    const char* word;  // spelled again and again on the level that asks "ACT" every time
    int words;         // complete words after a round
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

const HeldCase kCases[] = {
    {"RightWords", "ACT", 9},
    // Judged wrong, shaken home, the same word asked again.
    {"WrongTries", "TCA", 0},
};

}  // namespace

class HeldMemoryTest : public LevelFixture, public ::testing::WithParamInterface<HeldCase> {
protected:
    // Nine words (one short of the win), then a restart from the pause dialog.
    void round(const HeldCase& c) {
        for (int i = 0; i < 9; ++i) {
            spell(c.word);
            settle();
            mDriver->advance(0.5f);  // every action of the word has run out
        }
        ASSERT_EQ(mScene->getCompleteWords(), c.words);
        mDriver->strokeKey(engine::KeyCode::Escape);
        mDriver->advance(0.5f);  // the pop-in
        tapButton(topDialog(), "BTN_RESET");
        mDriver->advance(1.0f);  // behind the white flash and out of it
        ASSERT_EQ(mScene->getCompleteWords(), 0);
    }
    // What the test's own recording services hold is the test's, not the game's.
    long heldByTheGame() {
        std::vector<std::pair<std::string, std::string>>().swap(mStats->sent);
        std::vector<std::pair<WAds::Type, std::string>>().swap(mAds->shown);
        std::vector<WAds::Type>().swap(mAds->hidden);
        std::vector<std::pair<int, std::string>>().swap(mSocial->notifications);
        std::vector<std::string>().swap(mSocial->achievements);
        return counting::liveBlocksOnThisThread();
    }
};

TEST_P(HeldMemoryTest, StaysLevelRoundAfterRound) {
    const HeldCase& c = GetParam();
    openLevel(2);
    ASSERT_EQ(mScene->getWord(), u"ACT");
    round(c);  // what a first round builds once (a sound's first play, each digit's glyph) is built by now
    const long before = heldByTheGame();
    round(c);
    round(c);
    EXPECT_EQ(heldByTheGame() - before, 0) << "heap blocks still held after two more rounds";
}

INSTANTIATE_TEST_SUITE_P(Level, HeldMemoryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HeldCase>& p) { return std::string(p.param.name); });
