#pragma once

#include "services/WServices.h"

#include <string>

// The game's answers to what the platform reports. They hold no data; reward grants and dialogs are
// queued to the main thread, since platforms may call from threads of their own.

class WAdsCallback : public IWAdsCallback {
public:
    // A rewarded video watched to the end earns its reward.
    void onAdsShown(bool done, const std::string& placement) override;
    // Offer-wall credits are granted as energy.
    void onOfferCompleted(WAds::Offer offer, int credits) override;
};

class WFBCallback : public IWSocialShareCallback {
public:
    void onShare(bool) override {}
    // Rewards each newly invited friend once.
    void onEvent(const std::string& json) override;
};

class WVKCallback : public IWSocialShareCallback {
public:
    void onShare(bool) override {}
    // Keeps the friend list, rewards invitations and the one group join.
    void onEvent(const std::string& json) override;

    // The last friend-list reply, read by the invite dialog.
    static std::string mFriends;
};

class WDailyQuestsCallback : public IWDailyQuestsCallback {
public:
    void onQuestCompleted(const std::string& json) override;
};
