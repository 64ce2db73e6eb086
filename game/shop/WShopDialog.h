#pragma once

#include "screens/WDialog.h"
#include "shop/WShop.h"

#include "engine/Ref.h"

namespace engine {
class EventListenerCustom;
}

// The reward rows of the shop in a dialog, opened over a level when the player runs short of energy.
class WShopDialog : public WDialog {
public:
    static WShopDialog* create();
    bool init() override;
    // Creates the dialog, fills it and shows it on the current scene.
    static void show();

    // Rebuilds the rows; also whenever a reward is applied.
    void fiilWithInapps();
    void update(float dt) override;
    void onButtonClicked(engine::ui::Button* button) override;

private:
    engine::RefPtr<engine::EventListenerCustom> mListener;
    WAfterLogin mAfterLogin;
    WRowCountdowns mCountdowns;
};

// The VK friends the player can invite, filled once the network sends the list.
class WInviteDialog : public WDialog {
public:
    static WInviteDialog* create();
    bool init() override;
    static void show();

    // Builds the list from the network's answer; until it comes a wait line shows, and an answer without
    // friends says so.
    void fillFriendList();
    void update(float dt) override;
    void onButtonClicked(engine::ui::Button* button) override;

private:
    // One row per friend of the answer; false when there is none.
    bool addFriendRows();

    bool mFilled = false;
};
