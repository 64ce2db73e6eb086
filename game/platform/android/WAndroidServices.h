#pragma once

#include "services/WServices.h"

#include <string>

// The services of an Android build: each operation calls one static method of the app's Java part (class
// and method names and JNI signatures are the contract with it). A call whose class or method is missing is
// skipped: questions answer false or empty text.

class WGoogleAdsManager : public WAdsManager {
public:
    bool hasAds(WAds::Type type) override;
    void showAds(WAds::Type type, const std::string& placement) override;
    void hideAds(WAds::Type type) override;
    bool hasOffer(WAds::Offer) override { return true; }
    // Only the offer wall exists.
    void showOffer(WAds::Offer offer) override;
};

class WGoogleDailyQuestsManager : public WDailyQuestsManager {
public:
    bool isAvail() const override { return true; }
    void show() override;
    // Sends the game service's identifier of the event.
    void sendEvent(const std::string& event, int count) override;
};

// The phone's game service: sign-in, achievements, the "timeattack" leaderboard, local notifications.
class WGoogleSocialService : public WSocialService {
public:
    void signIn() override;
    void signOut() override;
    void openStorePage() override;
    void showAchievements() override;
    void clearAllNotifications() override;
    void notify(int delaySeconds, const std::string& message) override;
    void unlockAchievement(const std::string& id) override;
    // Both only for "timeattack"; any other leaderboard is ignored.
    void showLeaderboard(const std::string& id) override;
    void setLeaderboardScore(const std::string& id, int score) override;
};

// A social network whose Java class has the shares' common static methods.
class WJavaSocialShare : public IWSocialShare {
public:
    void init() override {}
    void login() override;
    bool isLoggedIn() override;
    void logout() override;
    void share(const std::string& message) override;
    void sendEvent(const std::string& json) override;
    std::string getUserInformation() override;

protected:
    explicit WJavaSocialShare(const char* javaClass) : mJavaClass(javaClass) {}

private:
    const char* mJavaClass;
};

class WFacebookSocialShare : public WJavaSocialShare {
public:
    WFacebookSocialShare() : WJavaSocialShare("FacebookShare") {}
};

class WVKSocialShare : public WJavaSocialShare {
public:
    WVKSocialShare() : WJavaSocialShare("VKShare") {}
};

class WGoogleStatisticManager : public WStatisticManager {
public:
    void send(const std::string& event, const std::string& json) override;
};
