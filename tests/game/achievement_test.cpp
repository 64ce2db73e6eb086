/*
 * Checks how counted words and finished episodes turn into achievements, using a whole game with
 * recording services. Events go in through the achievements manager, counts land in the user's
 * data under keys that start with ACH_, and unlocks and statistics end up in two lists. The lists
 * belong to the fixture, so they outlast a relaunch, which replaces the game but keeps its save
 * file. Services have to be attached before a launch, because the launch itself reports
 * achievements that were already earned.
 */
#include "game_test_support.h"

#include "core/WConsts.h"
#include "core/WStatistic.h"
#include "data/WEpisode.h"
#include "progress/WSave.h"
#include "services/WServices.h"

#include <rapidjson/document.h>

#include <map>

namespace {

using gametest::GameTest;
using gametest::wordList;
using gametest::writeFile;

// The game owns its services, so they report into lists that the test keeps.
class RecordingSocialService : public WSocialService {
public:
    explicit RecordingSocialService(std::vector<std::string>* unlocked) : mUnlocked(unlocked) {}
    void unlockAchievement(const std::string& id) override { mUnlocked->push_back(id); }

private:
    std::vector<std::string>* mUnlocked;
};

class RecordingStatistics : public WStatisticManager {
public:
    explicit RecordingStatistics(std::vector<std::pair<std::string, std::string>>* sent) : mSent(sent) {}
    void send(const std::string& event, const std::string& json) override { mSent->emplace_back(event, json); }

private:
    std::vector<std::pair<std::string, std::string>>* mSent;
};

class AchievementTest : public GameTest {
protected:
    // The episodes must be on disk before a test launches the game. Nature has two levels in
    // English but one in Russian, so its last level is number 1 or number 0 depending on the
    // language, which the language test relies on.
    void SetUp() override {
        writeEpisode("e_nature", wordList({"$en", "A", "@1", "B", "@2", "$ru", "Д", "@1"}));
        writeEpisode("e_city", wordList({"$en", "BUS", "@1"}));
        attachServices();
    }
    void attachServices() {
        game->setSocialService(std::make_unique<RecordingSocialService>(&unlocked));
        game->setStatisticManager(std::make_unique<RecordingStatistics>(&sent));
    }
    // A fresh launch on the save file left behind.
    void relaunch() {
        newGame();
        attachServices();
        launch("en");
    }
    WAchievementsManager* achievements() const { return game->getAchievementsManager(); }
    int count(const std::string& event) const { return user()->getIntData("ACH_" + event); }
    // Sends the words singly, as play would, so that a threshold is reached exactly and not jumped
    // over.
    void words(int n) {
        for (int i = 0; i < n; ++i) achievements()->incEvent(WAchievementEvent::CompletedWords, 1);
    }
    // The manager's clock, driven by the test.
    void useTestClock() {
        // The lambda reads the member at each call, so a test moves time just by changing now.
        achievements()->setClock([this] { return now; });
    }

    std::vector<std::string> unlocked;
    std::vector<std::pair<std::string, std::string>> sent;
    std::int64_t now = 1000;
};

TEST_F(AchievementTest, FirstLaunchStoresEveryCountAndSavesAfterTheFirstFrame) {
    launch("en");
    for (const std::string& event : WAchievementEvent::allEvents)
        EXPECT_EQ(user()->getStringData("ACH_" + event), "0") << event;
    // The city episode exists, but no event is named after it, so the launch stores no count for
    // it.
    EXPECT_EQ(user()->getStringData("ACH_e_city"), "");
    EXPECT_TRUE(unlocked.empty());
    game->update(1.f / 60);
    // Looks at the raw file, which also pins the format: counts are saved as strings, not as
    // numbers.
    EXPECT_NE(gametest::readFile(savePath()).find(R"("ACH_e_food":"0")"), std::string::npos);
}

TEST_F(AchievementTest, TheFirstRightWordOfAllIsReportedOnce) {
    launch("en");
    // These counters are static and outlive the test's game, which is why they are set back to 0
    // further down.
    WStatistic::wrongWords = 2;
    WStatistic::hintUsedCount = 1;
    words(3);
    // Three words before the relaunch and one after make the final 4, so the count has to be in
    // the save file by now.
    user()->update();
    relaunch();
    words(1);
    WStatistic::wrongWords = 0;
    WStatistic::hintUsedCount = 0;

    // The second and third word add no report, and neither does the first word after the relaunch,
    // so the report depends on the saved count and not on the session.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, "first_word_complete");
    rapidjson::Document record;
    ASSERT_FALSE(record.Parse(sent[0].second.c_str()).HasParseError()) << sent[0].second;
    EXPECT_EQ(record["wrong"].GetInt(), 2);
    EXPECT_EQ(record["hints"].GetInt(), 1);
    EXPECT_TRUE(record.HasMember("energy"));
    EXPECT_TRUE(record.HasMember("lang"));
    EXPECT_EQ(count(WAchievementEvent::CompletedWords), 4);
}

TEST_F(AchievementTest, WordCountsEarnFiveAchievementsAtTheirThresholds) {
    launch("en");
    const std::vector<std::pair<int, std::string>> thresholds = {
        {20, "schoolboy"}, {50, "student"}, {200, "master"}, {500, "professor"}, {1000, "polymath"}};
    int done = 0;
    for (std::size_t i = 0; i < thresholds.size(); ++i) {
        const auto& [target, id] = thresholds[i];
        // Stops one word short of the target. On the way from 20 to 50 that is 50 - 1 - 20 = 29
        // words, and the single word after it must earn the achievement.
        words(target - 1 - done);
        EXPECT_EQ(unlocked.size(), i) << "before " << id;
        words(1);
        done = target;
        ASSERT_EQ(unlocked.size(), i + 1);
        EXPECT_EQ(unlocked.back(), id);
        EXPECT_EQ(count(WAchievementEvent::CompletedWords), target);
    }
    // All earned: the count stays where the last one was earned.
    words(10);
    EXPECT_EQ(count(WAchievementEvent::CompletedWords), 1000);
    EXPECT_EQ(unlocked.size(), 5u);
}

TEST_F(AchievementTest, EarnedAchievementsAreReportedAgainAtEveryLaunch) {
    // A saved count reports each threshold it has reached: 250 passes 20, 50 and 200, hence three
    // ids, while 19 passes none. For an episode a count of 3 still gives one report.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"("ACH_completed_words":"19")", {}},
        {R"("ACH_completed_words":"250")", {"schoolboy", "student", "master"}},
        {R"("ACH_completed_words":"1000")", {"schoolboy", "student", "master", "professor", "polymath"}},
        {R"("ACH_e_nature":"1","ACH_e_food":"3")", {"nature_episode", "food_episode"}},
    };
    for (const auto& [vars, expected] : cases) {
        SCOPED_TRACE(vars);
        writeFile(savePath(), "{ \"vars\":{" + vars + "}, \"episodes\":[] }");
        // Leaves just the reports of the coming launch in the list, since it carries over from
        // case to case.
        unlocked.clear();
        relaunch();
        EXPECT_EQ(unlocked, expected);
    }
    // Counts of events that still have achievements to earn are stored again.
    EXPECT_EQ(user()->getStringData("ACH_completed_words"), "0");
    EXPECT_TRUE(user()->isChanged());
}

TEST_F(AchievementTest, FinishedEpisodesAreCheckedEveryTwoSeconds) {
    launch("en");
    useTestClock();
    WEpisode* nature = db()->getEpisode(0);
    WEpisode* city = db()->getEpisode(7);

    // Without stars the last level earns nothing; e_city has no achievement at all.
    user()->setEpisodeStars(nature, 1, 0);
    user()->setEpisodeStars(city, 0, 2);
    // Covers the seconds 1000 to 1004. Checks fall on 1002 and 1004, so the stars set next, at
    // 1005, are not seen until 1006.
    for (int t = 0; t < 5; ++t, ++now) achievements()->update();
    EXPECT_TRUE(unlocked.empty());
    EXPECT_EQ(user()->getStringData("ACH_e_city"), "");

    user()->setEpisodeStars(nature, 1, 1);
    achievements()->update();  // a check ran at the previous second
    EXPECT_TRUE(unlocked.empty());
    ++now;
    achievements()->update();
    EXPECT_EQ(unlocked, std::vector<std::string>{"nature_episode"});
    EXPECT_EQ(count(WAchievementEvent::NatureEpisode), 1);

    // Further checks run in these six seconds and find the episode still finished. It must be
    // neither reported nor counted again.
    for (int t = 0; t < 6; ++t, ++now) achievements()->update();
    EXPECT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(count(WAchievementEvent::NatureEpisode), 1);
}

TEST_F(AchievementTest, TheFirstCheckWaitsTwoSecondsAndAClockSetBackDoesNotStopChecks) {
    launch("en");
    useTestClock();
    user()->setEpisodeStars(db()->getEpisode(0), 1, 3);
    achievements()->update();
    now += 1;
    achievements()->update();
    EXPECT_TRUE(unlocked.empty());
    // The clock goes from 1001 back to -2599. The next update has to start the wait afresh from
    // there, because measured from the old time the next check would be about an hour away.
    now -= 3600;
    achievements()->update();
    now += 2;
    achievements()->update();
    EXPECT_EQ(unlocked, std::vector<std::string>{"nature_episode"});
}

TEST_F(AchievementTest, EpisodeChecksFollowTheGameLanguage) {
    launch("ru");
    useTestClock();
    // Stars on the last English level do not count while the game is in Russian.
    game->setLang("en");
    // The stars go to the language that is set at this moment, which is why the game is switched
    // to English around the call.
    user()->setEpisodeStars(db()->getEpisode(0), 1, 2);
    game->setLang("ru");
    for (int t = 0; t < 4; ++t, ++now) achievements()->update();
    EXPECT_TRUE(unlocked.empty());
    // Level 0 is the last one in Russian, so a single star there finishes the episode.
    user()->setEpisodeStars(db()->getEpisode(0), 0, 1);
    for (int t = 0; t < 4; ++t, ++now) achievements()->update();
    EXPECT_EQ(unlocked, std::vector<std::string>{"nature_episode"});
}

}  // namespace
