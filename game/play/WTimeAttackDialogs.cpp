/*
 * Drives two dialogs of the time attack: one serves as both pause menu and result, the other sells
 * a full clock for energy. Each takes the running scene through initScene and works on it
 * directly, reading its score and round or setting its time, and skips those steps while it has no
 * scene. The pause flag decides what the first dialog's buttons mean, so setPause has to follow
 * initScene, which clears the flag and supplies the scene the result is read from. A click ends in
 * dismiss() unless its branch returns early to keep the dialog open.
 */
#include "play/WTimeAttackDialogs.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "data/WEpisode.h"
#include "play/WTimeAttack.h"
#include "play/WWordRound.h"
#include "progress/WAnalytics.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"
#include "services/WServices.h"
#include "shop/WShopDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

void setText(Node* root, const char* name, const std::string& text) {
    if (auto* widget = WUtils::getChild<ui::Text>(root, name, true)) widget->setString(text);
}

// The fields of a time-attack game in progress, for "level_exit" and "reset_time_used".
WJSONMaker gameRecord(const WTimeAttack* scene, bool withReset) {
    // Without an episode the id is an empty string, so the event still carries the field. When
    // withReset is false, addProgress gets nullopt and leaves "reset_time" out altogether instead
    // of writing false.
    WJSONMaker record;
    record.set("id", scene->getEpisode() ? scene->getEpisode()->getId() : std::string());
    record.set("difficult", scene->mLevel);
    WWordRound::addProgress(record, scene->mScore, withReset ? std::optional<bool>(scene->mResetOffered) : std::nullopt,
                            scene->mRound.getWord());
    return record;
}

}  // namespace

WTimeAttackDialog* WTimeAttackDialog::create() { return createObject<WTimeAttackDialog>(); }

void WTimeAttackDialog::initScene(WTimeAttack* scene, WEpisode* episode) {
    mScene = scene;
    mEpisode = episode;
    mPause = false;
}

void WTimeAttackDialog::setPause(bool pause) {
    mPause = pause;
    if (pause || mScene == nullptr) return;
    const int words = mScene->mScore;
    // The stored record has to be the one from before this game. With a record of 12 and 15 words,
    // saving the score first would compare 15 with 15 and show "NO_RECORD".
    const int record = WGame::getGame()->getUser()->getIntData(WSave::TimeAttackScore);
    Node* newRecord = WUtils::getChildByNameRecursevly(this, "NEW_RECORD");
    Node* noRecord = WUtils::getChildByNameRecursevly(this, "NO_RECORD");
    // Strictly less: equalling the record does not beat it, and the dialog then shows both
    // numbers.
    const bool beaten = record < words;
    if (newRecord) newRecord->setVisible(beaten);
    if (noRecord) noRecord->setVisible(!beaten);
    if (beaten && newRecord) setText(newRecord, "SCORE", std::to_string(words));
    if (!beaten && noRecord) {
        setText(noRecord, "SCORE", std::to_string(words));
        setText(noRecord, "RECORD", std::to_string(record));
    }
}

void WTimeAttackDialog::onButtonClicked(ui::Button* button) {
    // Holds a reference until the handler returns, because members are still read after the scene
    // change and dismiss() may let go of the dialog.
    RefPtr<WTimeAttackDialog> keep(this);
    const std::string& name = button->getName();
    WGame* game = WGame::getGame();
    if (name == "BTN_MENU") {
        // The list opens at its top, where the time attack is, however far it was scrolled before.
        if (WScene* list = game->changeScene(WConsts::SEPISODES, "fade")) {
            if (auto* scroll = dynamic_cast<ui::ScrollView*>(WUtils::findOptionalChild(list, "SCROLL")))
                scroll->jumpToTop();
        }
        // Only leaving from the pause abandons a game; from the result the game is already over,
        // so no "level_exit" is sent.
        if (mPause && mScene) {
            WJSONMaker record = gameRecord(mScene, true);
            WStatistic::send("level_exit", record);
            mScene->onInterstitialShow(false);
        }
    } else if (name == "BTN_RESET" || (name == "BTN_CONTINUE" && !mPause)) {
        // The pause dialog's "BTN_CONTINUE" resumes the game in progress; only a restart button, or a
        // continue on the result, starts a new one.
        if (mPause && mScene) mScene->onInterstitialShow(false);
        if (mScene) mScene->restart();
    } else if (name == "BTN_LEADER") {
        WJSONMaker record;
        record.set("id", "leader_time_attack");
        record.set("source", "record_menu");
        WStatistic::send("btn_click", record);
        if (WSocialService* social = game->getSocialService()) social->showLeaderboard(WConsts::LEADER_TIME_ATTACK);
        return;  // the dialog stays open
    }
    dismiss();
}

WTimeAttackResetTimeDialog* WTimeAttackResetTimeDialog::create() { return createObject<WTimeAttackResetTimeDialog>(); }

void WTimeAttackResetTimeDialog::initScene(WTimeAttack* scene) {
    mScene = scene;
    setText(this, "DESC", WGame::getGame()->getDataBase()->localizate("LOC_RESET_TIME_ATTACK"));
    setText(this, "ENERGY_COUNT", std::to_string(WConsts::hintTimeCost));
}

void WTimeAttackResetTimeDialog::onButtonClicked(ui::Button* button) {
    RefPtr<WTimeAttackResetTimeDialog> keep(this);
    WUser* user = WGame::getGame()->getUser();
    if (button->getName() == "BTN_CONTINUE") {
        // Energy equal to the cost is enough and leaves zero.
        if (user->getIntData(WSave::Energy) < WConsts::hintTimeCost) {
            // Not enough energy: the shop opens on top and this offer stays.
            WShopDialog::show();
            WJSONMaker record;
            record.set("source", "reset_time");
            WStatistic::send("shop_open", record);
            return;
        }
        if (mScene) mScene->mTime = WConsts::timeAttackGameTime;
        // Charged before the event is sent, since send() adds the energy of the moment: the record
        // shows what is left after paying.
        user->addEnergy(-WConsts::hintTimeCost);
        if (mScene) {
            WJSONMaker record = gameRecord(mScene, false);
            WStatistic::send("reset_time_used", record);
        }
    }
    // Reached by paying and by declining alike, as judge() ignores full rows while the round is
    // busy. The shop branch returned earlier, so there the busy state is left as it was.
    if (mScene) mScene->mRound.setBusy(false);
    dismiss();
}
