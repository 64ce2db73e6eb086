// A running level's steady frames, in which only the clock runs, allocate nothing on the heap. Counted on
// the game's thread by this program's replacement operator new, so other threads and the test runner do
// not count; an allocation count, not a time, so it is the same in every build.
#include "LevelFixture.h"

#include "CountingAllocator.h"

namespace {

struct SteadyCase {
    const char* name;
    bool guide;  // the first level's guide runs beside the level
    int words;   // words played before the steady stretch
};

void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.name; }

// The fixture opens the level from the play menu of a fresh profile, so the menu's first-run hand still runs
// under the level, as after a start straight into one, unless the guide has taken its place.
const SteadyCase kCases[] = {
    {"JustOpened", false, 0},
    {"AfterWords", false, 2},
    {"WithTheGuide", true, 0},
};

}  // namespace

class SteadyFrameTest : public LevelFixture, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(SteadyFrameTest, AllocatesNothing) {
    const SteadyCase& c = GetParam();
    openLevel(0, c.guide);
    for (int i = 0; i < c.words; ++i) {
        spellAsked();
        settle();
    }
    mDriver->advance(1.0f);  // what a first frame builds once is built by now
    const long before = counting::allocationsOnThisThread();
    mDriver->advance(2.0f);
    EXPECT_EQ(counting::allocationsOnThisThread() - before, 0) << "heap allocations in two seconds of frames";
    EXPECT_EQ(mScene->getCompleteWords(), c.words);  // still the level, no dialog or win in the way
}

INSTANTIATE_TEST_SUITE_P(RunningLevel, SteadyFrameTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SteadyCase>& p) { return std::string(p.param.name); });
