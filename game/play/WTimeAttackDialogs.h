#pragma once

#include "screens/WDialog.h"

class WEpisode;
class WTimeAttack;

// The time attack's pause dialog and its result dialog (score, and whether it beat the record).
class WTimeAttackDialog : public WDialog {
public:
    static WTimeAttackDialog* create();
    void initScene(WTimeAttack* scene, WEpisode* episode);
    // Pause or result; the result fills the score and the record as it stood before this game.
    void setPause(bool pause);
    void onButtonClicked(engine::ui::Button* button) override;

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
