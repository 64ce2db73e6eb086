#pragma once

#include "screens/WDialog.h"

// The twelve achievements with the player's progress, for a platform without an achievements window of
// its own (the desktop): a lit star for each one earned, and the count so far for the word goals.
class WAchievementsDialog : public WDialog {
public:
    static WAchievementsDialog* create();
    // Creates the dialog, fills it and shows it on the current scene.
    static void show();

    void fillList();
    // "BTN_CLOSE" closes it.
    void onButtonClicked(engine::ui::Button* button) override;
};
