/*
 * Offers a daily energy gift and pays it out when the player accepts. Two saved values drive it:
 * the day number of the last gift, which decides whether to show the dialog, and the ladder index,
 * which decides what the days look like and how much is paid. A claim adds the energy, moves both
 * values on, and then replaces this dialog with one that shows the reward.
 */
#include "menus/WDailyBonusDialog.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "progress/WAnalytics.h"
#include "progress/WProduct.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"
#include "services/WServices.h"
#include "shop/WInappDialog.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

WDailyBonusDialog* WDailyBonusDialog::create() { return createObject<WDailyBonusDialog>(); }

// Integer division drops the time of day: 172799 seconds gives day 1, 172800 gives day 2.
int WDailyBonusDialog::today() { return static_cast<int>(WClock::now() / 86400); }

void WDailyBonusDialog::checkAndShow() {
    WUser* user = WGame::getGame()->getUser();
    const int now = today();
    const int last = user->getIntData(WSave::DailyBonusLastDate);
    // Zero means no date is stored yet. Otherwise a stored day equal to today, or later than it
    // after the clock went back, shows nothing.
    if (last != 0) {
        if (last < now) show();
        return;
    }
    if (!user->getBoolData(WSave::TutorialComplete)) return;
    // The very first offer stores its day before any claim, so it is not repeated that day even if
    // left unclaimed. Later offers store the day on the claim and come back until then.
    user->setIntData(WSave::DailyBonusLastDate, now);
    show();
}

void WDailyBonusDialog::show() {
    WDailyBonusDialog* dialog = create();
    if (dialog == nullptr) return;
    dialog->loadFromFile("interface/play_menu/daily_bonus.csb");
    dialog->initDays();
    if (WScene* scene = WGame::getGame()->getCurrentScene()) scene->showDialog(dialog);
}

void WDailyBonusDialog::initDays() {
    const int index = WGame::getGame()->getUser()->getIntData(WSave::DailyBonusIndex);
    for (int i = 0; i < static_cast<int>(WConsts::dailyBonusEnergy.size()); ++i) {
        Node* day = WUtils::getChildByNameRecursevly(this, "D" + std::to_string(i));
        if (day == nullptr) continue;
        Node* done = WUtils::getChildByNameRecursevly(day, "DONE");
        Node* notDone = WUtils::getChildByNameRecursevly(day, "NOT_DONE");
        if (done) done->setVisible(i < index);
        if (notDone) notDone->setVisible(i >= index);
        // With index 2, D0 and D1 show DONE and need no more, D2 is selected, and the later days
        // show their energy unselected.
        if (i < index || notDone == nullptr) continue;
        if (Node* selected = WUtils::getChildByNameRecursevly(notDone, "SELECTED")) selected->setVisible(i == index);
        if (auto* energy = WUtils::getChild<ui::Text>(notDone, "ENERGY", true))
            energy->setString(std::to_string(WConsts::dailyBonusEnergy[static_cast<std::size_t>(i)]));
    }
}

void WDailyBonusDialog::onButtonClicked(ui::Button* button) {
    if (button->getName() != "BTN_OK") return;
    // Keeps the dialog alive until this method returns, as dismiss may drop the last other
    // reference to it.
    RefPtr<WDailyBonusDialog> keep(this);
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    const auto& ladder = WConsts::dailyBonusEnergy;
    const int step = user->getIntData(WSave::DailyBonusIndex);
    // A stored step outside the ladder (an edited profile) starts the ladder over.
    const int safe = (step >= 0 && step < static_cast<int>(ladder.size())) ? step : 0;
    const int energy = ladder[static_cast<std::size_t>(safe)];
    user->addEnergy(energy);
    // The ladder wraps: with seven steps, step 6 is followed by (6 + 1) % 7 = 0.
    user->setIntData(WSave::DailyBonusIndex, (safe + 1) % static_cast<int>(ladder.size()));
    user->setIntData(WSave::DailyBonusLastDate, today());
    WJSONMaker record;
    record.set("day", safe);
    WStatistic::send("daily_click", record);
    dismiss();
    if (WInappDialog* reward = WInappDialog::create()) {
        reward->loadFromFile("interface/shop/msg_box_inapp.csb");
        reward->initByProduct(game->getProductManager()->getProduct("energy"), energy);
        if (WScene* scene = game->getCurrentScene()) scene->showDialog(reward);
    }
}
