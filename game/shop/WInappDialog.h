#pragma once

#include "screens/WDialog.h"

class WProduct;

// The message that tells the player what a reward brought. The caller loads its layout first
// ("interface/shop/msg_box_inapp.csb" or, for daily quests, "msg_box_daily.csb").
class WInappDialog : public WDialog {
public:
    static WInappDialog* create();

    // Name, amount (hidden below 2) and icon of a product.
    void initByProduct(WProduct* product, int amount);
    // Name, "+energy" and "+crowns" of a daily-quest reward.
    void initByDaily(WProduct* product, int energy, int crown);
    // Any button closes the message; a gift of energy then lands on the screen's energy counter, which
    // pulses again now that the message no longer hides it.
    void onButtonClicked(engine::ui::Button* button) override;

private:
    bool mEnergy = false;  // the reward shown is energy
};
