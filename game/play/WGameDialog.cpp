/*
 * Handles taps in a level's pause and win dialogs and in the rating dialog. One class serves both
 * level dialogs: the scene passes itself and its episode through initScene, setPause marks the
 * pause case, and the button handler branches on that mark and on whether the level is complete.
 * The rating dialog keeps its store button disabled until a star is tapped.
 */
#include "play/WGameDialog.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "play/WGameScene.h"
#include "progress/WAnalytics.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"
#include "services/WServices.h"

#include "engine/ui/Button.h"

using namespace engine;

WGameDialog* WGameDialog::create() { return createObject<WGameDialog>(); }

// Clears the pause mark, so setPause(true) has to come after this call, as in WGameScene::doBack.
void WGameDialog::initScene(WGameScene* scene, WEpisode* episode) {
    mScene = scene;
    mEpisode = episode;
    mPause = false;
}

void WGameDialog::setPause(bool pause) { mPause = pause; }

void WGameDialog::onButtonClicked(ui::Button* button) {
    // Keeps the dialog alive to the end of the handler, even if changing scene or dismissing drops
    // the other references.
    RefPtr<WGameDialog> keep(this);
    const std::string& name = button->getName();
    WGame* game = WGame::getGame();
    if (name == "BTN_MENU") {
        game->changeScene(WConsts::SEPISODES, "fade");
        // Only when leaving from pause: after a win, onWin has already sent its event and taken
        // its interstitial chance.
        if (mPause && mScene) {
            mScene->sendLevelExit();
            mScene->onInterstitialShow(false);
        }
    } else if (name == "BTN_RESET") {
        if (mPause && mScene) mScene->onInterstitialShow(false);
        if (mScene) mScene->restart();
    } else if (name == "BTN_CONTINUE") {
        // A paused level is not complete, so there the button only closes the dialog.
        if (mScene && mScene->isComplete()) game->openEpisodeMap(mEpisode, "fade");
    }
    dismiss();
}

WRateDialog* WRateDialog::create() { return createObject<WRateDialog>(); }

void WRateDialog::show() {
    WRateDialog* dialog = create();
    if (dialog == nullptr) return;
    dialog->loadFromFile("interface/episodes/msg_box/rate.csb");
    // After loading, because the button is found by name among the loaded nodes.
    dialog->setRateReady(false);
    if (WScene* scene = WGame::getGame()->getCurrentScene()) scene->showDialog(dialog);
}

void WRateDialog::setRateReady(bool ready) {
    // Faded while there is no rating to take to the store.
    if (auto* rate = WUtils::getChild<ui::Button>(this, "BTN_CONTINUE", true)) {
        rate->setEnabled(ready);
        rate->setOpacity(ready ? 255 : 120);
    }
}

void WRateDialog::onButtonClicked(ui::Button* button) {
    RefPtr<WRateDialog> keep(this);
    const std::string& name = button->getName();
    if (name.rfind("STAR", 0) == 0 && name.size() == 5 && name[4] >= '0' && name[4] <= '4') {
        // Tapping STAR2 gives 2: STAR0 to STAR2 light up, STAR3 and STAR4 go out. The dialog stays
        // open, so the choice can change.
        const int tapped = name[4] - '0';
        for (int i = 0; i <= 4; ++i) {
            auto* star = WUtils::getChild<ui::Button>(this, "STAR" + std::to_string(i), true);
            if (star == nullptr || star->getChildren().empty()) continue;
            // The first child widget is the star's lit picture.
            for (Node* child : star->getChildren()) {
                if (auto* widget = dynamic_cast<ui::Widget*>(child)) {
                    widget->setEnabled(i <= tapped);
                    break;
                }
            }
        }
        setRateReady(true);
        return;
    }
    if (name == "BTN_CONTINUE") {
        if (!button->isEnabled()) return;  // no star chosen yet: nothing to rate
        WGame* game = WGame::getGame();
        game->getUser()->setIntData(WSave::RateDialogLevel, 1000);
        if (WSocialService* social = game->getSocialService()) social->openStorePage();
        WJSONMaker record;
        WStatistic::send("rate_cliked", record);
    }
    dismiss();
}
