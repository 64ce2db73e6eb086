#pragma once

#include "screens/WDialog.h"

#include <string>

class WEpisode;
class WGameScene;

// The level's pause dialog and its win dialog.
class WGameDialog : public WDialog {
public:
    static WGameDialog* create();
    void initScene(WGameScene* scene, WEpisode* episode);
    // The pause dialog also resumes with the back key (Escape), the key that opened it.
    void setPause(bool pause);
    bool isPause() const { return mPause; }
    // "BTN_MENU" to the episodes, "BTN_RESET" plays the level again, "BTN_CONTINUE" resumes (pause) or
    // goes on to the level map (win); every button closes the dialog.
    void onButtonClicked(engine::ui::Button* button) override;

protected:
    // The pause dialog's way out is going on with the level; the win dialog's is the menu, its main button
    // the level map.
    std::string wayOutButton() override { return mPause ? "BTN_CONTINUE" : "BTN_MENU"; }
    std::string mainButton() override { return "BTN_CONTINUE"; }

private:
    WGameScene* mScene = nullptr;
    WEpisode* mEpisode = nullptr;
    bool mPause = false;
};

// Asks the player to rate the game: five stars to light, and a button to the store page.
class WRateDialog : public WDialog {
public:
    static WRateDialog* create();
    // The rating button takes the player to the store once a star is chosen.
    static void show();
    void onButtonClicked(engine::ui::Button* button) override;

private:
    void setRateReady(bool ready);
};
