#pragma once

#include "services/WServices.h"

#include <cstdint>
#include <string>

// Local stand-ins for the platform services, so every flow of the game runs on a developer's machine.

// No phone game service: the achievements window is the game's own list of them, and the time-attack
// leaderboard has one player, this one, with the record of this profile.
class WWinSocialService : public WSocialService {
public:
    void showAchievements() override;
    void showLeaderboard(const std::string& id) override;
};

// Advertisements "finish" at once, so a rewarded video's reward is granted immediately.
class WWinAdsManager : public WAdsManager {
public:
    bool hasAds(WAds::Type) override { return true; }
    void showAds(WAds::Type type, const std::string& placement) override;
};

// A social network that logs in and out on request and answers a group join.
class WWinSocialShare : public IWSocialShare {
public:
    void init() override { mLoggedIn = false; }
    void login() override { mLoggedIn = true; }
    bool isLoggedIn() override { return mLoggedIn; }
    void logout() override { mLoggedIn = false; }
    void share(const std::string&) override {}
    void sendEvent(const std::string& json) override;
    std::string getUserInformation() override;

private:
    bool mLoggedIn = false;
};

// Analytics records go to "stats.txt" in the writable directory, one record per event.
class WWinStatisticManage : public WStatisticManager {
public:
    void send(const std::string& event, const std::string& json) override;
    // Where the records go, fixed at the first record.
    const std::string& path();
    // A file that would grow past this is renamed to path() + ".1", replacing the older one.
    static constexpr std::uintmax_t kMaxFileSize = 1 << 20;

private:
    std::string mPath;
    bool mFailing = false;  // the last record could not be kept
};
