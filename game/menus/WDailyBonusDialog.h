#pragma once

#include "screens/WDialog.h"

// The daily energy gift: a seven-step ladder, one step a claim, offered once per UTC day.
class WDailyBonusDialog : public WDialog {
public:
    static WDailyBonusDialog* create();
    // Shows the dialog when today's gift is due (never before the first level's tutorial was seen).
    static void checkAndShow();
    static void show();

    void initDays();
    // "BTN_OK" claims the gift; any other button does nothing.
    void onButtonClicked(engine::ui::Button* button) override;

    // Whole days since 1970 in UTC (of WClock): days change at midnight UTC wherever the phone is.
    static int today();
};
