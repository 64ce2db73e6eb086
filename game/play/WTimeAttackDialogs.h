#pragma once

#include "screens/WDialog.h"

#include <string>

class WEpisode;
class WTimeAttack;

// The time attack's pause dialog and its result dialog (score, and whether it beat the record).
class WTimeAttackDialog : public WDialog {
public:
    static WTimeAttackDialog* create();
    void initScene(WTimeAttack* scene, WEpisode* episode);
    // Pause or result; the result fills the score and the record as it stood before this game.
    void setPause(bool pause);
    bool isPause() const { return mPause; }
    void onButtonClicked(engine::ui::Button* button) override;

protected:
    // The pause dialog's way out and main button are going on with the game; the result's way out is the
    // menu and its main button another game.
    std::string wayOutButton() override { return mPause ? "BTN_CONTINUE" : "BTN_MENU"; }
    std::string mainButton() override { return mPause ? "BTN_CONTINUE" : "BTN_RESET"; }

private:
    bool mPause = false;
    WTimeAttack* mScene = nullptr;
    WEpisode* mEpisode = nullptr;
};

// The one offer of a full clock for energy when the time first runs out.
class WTimeAttackResetTimeDialog : public WDialog {
public:
    static WTimeAttackResetTimeDialog* create();
    void initScene(WTimeAttack* scene);
    void onButtonClicked(engine::ui::Button* button) override;

private:
    WTimeAttack* mScene = nullptr;
};
