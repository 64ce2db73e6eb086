#pragma once

#include "services/WServices.h"

#include <string>

class WProduct;

// What the callbacks grant through. The shop, above them, implements it; the game object holds it
// (WGame::getRewards), so the callbacks stay below the shop.
class IWRewards {
public:
    virtual ~IWRewards() = default;
    // Queues the grant of a reward item on the main thread; an amount below 1 means the item's own amount.
    virtual void applyInapp(const std::string& itemId, int amount) = 0;
    // Tells the player on the current screen what a daily quest brought.
    virtual void showDailyReward(WProduct* product, int energy, int crown) = 0;
};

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
