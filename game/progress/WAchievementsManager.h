#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One achievement of the phone's game service: earned once the count of its event reaches the target.
class WAchievement final {
public:
    WAchievement(const std::string& id, const std::string& event, int target)
        : mId(id), mEvent(event), mTarget(target) {}

    virtual bool isEarned() const { return mProgress >= mTarget; }
    void set(int n) { mProgress = n; }
    void inc(int n);
    const std::string& getId() const { return mId; }
    const std::string& getEvent() const { return mEvent; }
    int getTarget() const { return mTarget; }
    int getProgress() const { return mProgress; }

private:
    std::string mId;
    std::string mEvent;
    int mTarget;
    int mProgress = 0;
};

// Counts right words and finished episodes in the profile ("ACH_" + event) and reports every earned
// achievement to the game service. Earned state is not stored: it follows from the counts, so every
// earned achievement is reported again at each launch and a lost report is repaired.
class WAchievementsManager {
public:
    using Clock = std::function<std::int64_t()>;

    WAchievementsManager();
    virtual ~WAchievementsManager();
    WAchievementsManager(const WAchievementsManager&) = delete;
    WAchievementsManager& operator=(const WAchievementsManager&) = delete;

    // Builds the twelve achievements and restores their counts from the profile.
    void init();
    void setEvent(const std::string& event, int value, const std::function<void(WAchievement*)>& onEarned);
    void incEvent(const std::string& event, int n);
    // At most every 2 seconds: counts every episode whose last level holds stars.
    void update();

    // Wall-clock seconds; replaced by tests.
    void setClock(Clock clock) { mClock = std::move(clock); }
    const std::vector<WAchievement*>& getAchievements() const { return mAchievements; }

private:
    void clear();
    static void report(WAchievement* achievement);

    std::vector<WAchievement*> mAchievements;
    Clock mClock;
    std::int64_t mLastCheck = 0;
    bool mChecked = false;
};
