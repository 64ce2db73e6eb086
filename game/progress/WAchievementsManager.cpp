/*
 * Keeps one count per event in the profile and derives from it which achievements are earned.
 * incEvent reads the stored count, adds to it and passes the sum to setEvent, which copies it into
 * the matching unearned achievements, reports those that reach their target and stores the count.
 * init has to run first: with no achievements built, setEvent matches nothing and stores nothing.
 * update feeds finished episodes through the same path.
 */
#include "progress/WAchievementsManager.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WStatistic.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "progress/WAnalytics.h"
#include "progress/WUser.h"
#include "services/WServices.h"

#include <ctime>

namespace {

const char* const kCountPrefix = "ACH_";
constexpr std::int64_t kCheckInterval = 2;

}  // namespace

WAchievementsManager::WAchievementsManager() : mClock([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

WAchievementsManager::~WAchievementsManager() { clear(); }

void WAchievementsManager::clear() {
    // The list owns its achievements, so pointers taken from getAchievements end here, also when
    // init runs again.
    for (WAchievement* achievement : mAchievements) delete achievement;
    mAchievements.clear();
}

void WAchievementsManager::report(WAchievement* achievement) {
    WGame* game = WGame::getGame();
    if (game != nullptr && game->getSocialService() != nullptr)
        game->getSocialService()->unlockAchievement(achievement->getId());
}

void WAchievementsManager::init() {
    clear();
    using namespace WAchievementId;
    namespace Event = WAchievementEvent;
    // Achievements of one event share its count: 60 completed words earn Schoolboy and Student and
    // leave Master at 60 of 200.
    mAchievements = {
        new WAchievement(NatureEpisode, Event::NatureEpisode, 1),
        new WAchievement(AnimalEpisode, Event::AnimalEpisode, 1),
        new WAchievement(MusicEpisode, Event::MusicEpisode, 1),
        new WAchievement(SpaceEpisode, Event::SpaceEpisode, 1),
        new WAchievement(ScienceEpisode, Event::ScienceEpisode, 1),
        new WAchievement(HumanEpisode, Event::HumanEpisode, 1),
        new WAchievement(FoodEpisode, Event::FoodEpisode, 1),
        new WAchievement(Schoolboy, Event::CompletedWords, 20),
        new WAchievement(Student, Event::CompletedWords, 50),
        new WAchievement(Master, Event::CompletedWords, 200),
        new WAchievement(Professor, Event::CompletedWords, 500),
        new WAchievement(Polymath, Event::CompletedWords, 1000),
    };
    WUser* user = WGame::getGame() != nullptr ? WGame::getGame()->getUser() : nullptr;
    if (user == nullptr) return;
    // New achievements start at 0 and so count as unearned, which lets a restored count of 50 earn
    // and report Schoolboy and Student again.
    for (const std::string& event : Event::allEvents) setEvent(event, user->getIntData(kCountPrefix + event), report);
}

void WAchievement::inc(int n) { mProgress = WUtils::addSaturated(mProgress, n); }

void WAchievementsManager::setEvent(const std::string& event, int value,
                                    const std::function<void(WAchievement*)>& onEarned) {
    bool matched = false;
    for (WAchievement* achievement : mAchievements) {
        // Skipping earned ones keeps a report from repeating: Schoolboy is reported at 20 words
        // and passed over at 21.
        if (achievement->isEarned() || achievement->getEvent() != event) continue;
        matched = true;
        achievement->set(value);
        if (achievement->isEarned() && onEarned) onEarned(achievement);
    }
    // Once every achievement of the event is earned its count stops growing in the profile.
    WGame* game = WGame::getGame();
    if (matched && game != nullptr && game->getUser() != nullptr)
        game->getUser()->setIntData(kCountPrefix + event, value);
}

void WAchievementsManager::incEvent(const std::string& event, int n) {
    WGame* game = WGame::getGame();
    if (game == nullptr || game->getUser() == nullptr) return;
    const int stored = game->getUser()->getIntData(kCountPrefix + event);
    // A stored 0 marks the profile's first right word, so this test must come before setEvent
    // stores the new count.
    if (event == WAchievementEvent::CompletedWords && stored == 0 && n > 0 && game->getStatisticManager() != nullptr) {
        WJSONMaker record;
        record.set("wrong", WStatistic::wrongWords);
        record.set("hints", WStatistic::hintUsedCount);
        WStatistic::send("first_word_complete", record);
    }
    setEvent(event, WUtils::addSaturated(stored, n), report);
}

void WAchievementsManager::update() {
    const std::int64_t now = mClock();
    // A clock set back must not hold the checks off until it catches up again.
    if (!mChecked || now < mLastCheck) {
        mChecked = true;
        mLastCheck = now;
    }
    // A first call at second 100 only sets the mark, one at 101 returns here, and one at 102
    // checks the episodes.
    if (now - mLastCheck < kCheckInterval) return;
    mLastCheck = now;

    WGame* game = WGame::getGame();
    if (game == nullptr || game->getDataBase() == nullptr || game->getUser() == nullptr) return;
    WDataBase* dataBase = game->getDataBase();
    WUser* user = game->getUser();
    for (int i = 0; i < dataBase->getEpisodeCount(); ++i) {
        WEpisode* episode = dataBase->getEpisode(i);
        const int levels = episode->getDifficultCount();
        // The same finished episode comes by at each check, but its target is 1: once earned,
        // setEvent finds no match and the stored count stays. The test for levels above 0 keeps
        // the index from becoming -1.
        if (levels > 0 && user->getEpisodeStars(episode, levels - 1) > 0) incEvent(episode->getId(), 1);
    }
}
