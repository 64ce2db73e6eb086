#pragma once

#include <memory>
#include <mutex>
#include <string>

// The platform services the game talks to. Each base class is a complete service that does nothing, so a
// platform fills only the slots it has; results come back through callback interfaces that the game
// implements. A service owns the callback it holds.

namespace WAds {
// Plain integers that travel to and from the platform, which may send any value: a fixed type holds them all.
enum Type : int { Interstitial = 1, VideoInterstitial = 2, Banner = 8, RewardedVideo = 128 };
enum Offer : int { OfferWall = 0 };
}  // namespace WAds

class IWAdsCallback {
public:
    virtual ~IWAdsCallback() = default;
    virtual void onAdsShown(bool done, const std::string& placement) = 0;
    virtual void onOfferCompleted(WAds::Offer offer, int credits) = 0;
};

class WAdsManager {
public:
    virtual ~WAdsManager() = default;
    virtual void init() {}
    virtual bool hasAds(WAds::Type) { return true; }
    // Remembers the placement, which the result callback reports back. A banner has no result, so it
    // leaves the placement of a video still playing alone.
    virtual void showAds(WAds::Type type, const std::string& placement);
    virtual void hideAds(WAds::Type) {}
    virtual bool hasOffer(WAds::Offer) { return false; }
    virtual void showOffer(WAds::Offer) {}

    void setCallback(std::unique_ptr<IWAdsCallback> callback) { mCallback = std::move(callback); }
    void onAdsShown(bool done);
    void onOfferCompleted(WAds::Offer offer, int credits);
    std::string getPlacement() const;

private:
    mutable std::mutex mPlacementLock;  // results may come on a platform thread
    std::string mPlacement;
    std::unique_ptr<IWAdsCallback> mCallback;
};

// The phone's game service: sign-in, achievements, the leaderboard and local notifications.
class WSocialService {
public:
    virtual ~WSocialService() = default;
    virtual void init() {}
    virtual void signIn() {}
    virtual void signOut() {}
    // Opens the maker's web page (a setting of the build) in the browser.
    virtual void openStorePage();
    virtual void showAchievements() {}
    virtual void unlockAchievement(const std::string&) {}
    virtual void showLeaderboard(const std::string&) {}
    virtual void setLeaderboardScore(const std::string&, int) {}
    virtual void clearAllNotifications() {}
    // A reminder delaySeconds from now.
    virtual void notify(int, const std::string&) {}
};

class IWSocialShareCallback {
public:
    virtual ~IWSocialShareCallback() = default;
    virtual void onShare(bool success) = 0;
    virtual void onEvent(const std::string& json) = 0;
};

// One social network.
class IWSocialShare {
public:
    virtual ~IWSocialShare() = default;
    virtual void init() = 0;
    virtual void login() = 0;
    virtual bool isLoggedIn() = 0;
    virtual void logout() = 0;
    virtual void share(const std::string& message) = 0;
    virtual void sendEvent(const std::string&) {}
    // {"name":…, "avatar":…} of the logged-in player, or empty text.
    virtual std::string getUserInformation() = 0;

    void setId(const std::string& id) { mId = id; }
    const std::string& getId() const { return mId; }
    void setCallback(std::unique_ptr<IWSocialShareCallback> callback) { mCallback = std::move(callback); }
    void onShare(bool success);
    void onEvent(const std::string& json);

private:
    std::unique_ptr<IWSocialShareCallback> mCallback;
    std::string mId;
};

class WStatisticManager {
public:
    virtual ~WStatisticManager() = default;
    virtual void init() {}
    virtual void send(const std::string&, const std::string&) {}
};

class IWDailyQuestsCallback {
public:
    virtual ~IWDailyQuestsCallback() = default;
    virtual void onQuestCompleted(const std::string& json) = 0;
};

class WDailyQuestsManager {
public:
    virtual ~WDailyQuestsManager() = default;
    virtual void init() {}
    virtual bool isAvail() const { return false; }
    virtual void show() {}
    virtual void sendEvent(const std::string&, int) {}

    void setCallback(std::unique_ptr<IWDailyQuestsCallback> callback) { mCallback = std::move(callback); }
    void onQuestCompleted(const std::string& json);

private:
    std::unique_ptr<IWDailyQuestsCallback> mCallback;
};
