// The grant side of the shop: reward items granted, timed and announced.
#include "shop/WShop.h"

#include "core/WClock.h"
#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WTaskManager.h"
#include "core/WUtils.h"
#include "progress/WAnalytics.h"
#include "progress/WProduct.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WScene.h"
#include "services/WCallbacks.h"
#include "services/WServices.h"
#include "shop/WInappDialog.h"

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

// Grants shop items and runs their cooldowns. A grant is queued as a task that applies the
// product, sends the event "inapp_applied" and may show a dialog. An item of kind 3 also has the
// time of its grant saved under "INAPPTIME_" plus its id; that stamp and the item's duration are
// all the countdown code needs, so the time left is worked out afresh at each look instead of
// being counted down. Rows on screen are found once by watch() and redrawn by refresh(), which
// keeps a timer on the owner node only while some row is still cooling.
void WShop::applyInapp(const std::string& itemId, int amount) {
    // The id is captured by value because the caller's string may be gone by the time the task
    // runs.
    WGame::getGame()->getTaskManager()->addSyncTask([itemId, amount] {
        WGame* game = WGame::getGame();
        auto it = WConsts::inappsMap.find(itemId);
        if (it == WConsts::inappsMap.end()) return;
        const WConsts::WInappInfo& info = it->second;
        WUser* user = game->getUser();
        if (info.kind == 3) user->setIntData("INAPPTIME_" + itemId, WUtils::getTime());
        WProduct* product = game->getProductManager()->getProduct(info.product);
        if (product == nullptr) return;
        // An amount below 1 stands for the item's own: with info.amount at 5, passing 0 grants 5
        // and passing 7 grants 7.
        const int granted = amount < 1 ? info.amount : amount;

        WJSONMaker record;
        record.set("id", itemId);
        record.set("action", false);
        WStatistic::send("inapp_applied", record);

        product->apply(granted);
        if (info.kind == 1) user->setBoolData("INAPP_" + itemId, true);
        // Sent after the product is applied and the kind 1 flag is set, so listeners already see
        // the new state.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("inapp_applied", product);

        // A product with an empty name is granted without a dialog.
        if (!product->getName().empty()) {
            WInappDialog* dialog = WInappDialog::create();
            if (dialog == nullptr || game->getCurrentScene() == nullptr) return;
            dialog->loadFromFile("interface/shop/msg_box_inapp.csb");
            dialog->initByProduct(product, granted);
            game->getCurrentScene()->showDialog(dialog);
        }
    });
}

// With no crowns (crown below 1) the reward looks like an ordinary item grant; otherwise the daily
// box shows both amounts.
void WShop::showDailyReward(WProduct* product, int energy, int crown) {
    WInappDialog* dialog = WInappDialog::create();
    if (dialog == nullptr) return;
    if (crown < 1) {
        dialog->loadFromFile("interface/shop/msg_box_inapp.csb");
        dialog->initByProduct(product, energy);
    } else {
        dialog->loadFromFile("interface/shop/msg_box_daily.csb");
        dialog->initByDaily(product, energy, crown);
    }
    if (WScene* scene = WGame::getGame()->getCurrentScene()) scene->showDialog(dialog);
}

namespace {

// Holds no state: it only passes the interface's calls on to the static functions of WShop.
class WShopRewards : public IWRewards {
public:
    void applyInapp(const std::string& itemId, int amount) override { WShop::applyInapp(itemId, amount); }
    void showDailyReward(WProduct* product, int energy, int crown) override {
        WShop::showDailyReward(product, energy, crown);
    }
};

}  // namespace

std::unique_ptr<IWRewards> WShop::makeRewards() { return std::make_unique<WShopRewards>(); }

bool WShop::isInappTimed(const std::string& itemId) { return cooldownLeft(itemId, WUtils::getTime()) > 0; }

int WShop::cooldownLeft(const std::string& itemId, int now) {
    auto it = WConsts::inappsMap.find(itemId);
    if (it == WConsts::inappsMap.end() || it->second.kind != 3) return 0;
    // Whole seconds: the game clock is near 3e8, where a float steps by 32 s.
    const long long stamp = WGame::getGame()->getUser()->getIntData("INAPPTIME_" + itemId);
    // Summed as long long so that a large stamp plus duration cannot overflow an int. With a stamp
    // of 1000 and a duration of 300, 200 seconds are left at 1100 and none from 1300 on.
    const long long left = stamp + static_cast<long long>(it->second.duration) - now;
    return left > 0 ? static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())) : 0;
}

// Draws the row once and starts no timer; rows that must keep counting go through watch().
void WShop::updateTimer(const std::string& itemId, engine::Node* row) {
    WRowCountdowns::Row::find(itemId, row).show(WUtils::getTime());
}

// An empty stampKey marks a row without a countdown: show() does nothing for it and watch() drops
// it.
WRowCountdowns::Row WRowCountdowns::Row::find(const std::string& itemId, engine::Node* row) {
    Row found;
    auto it = WConsts::inappsMap.find(itemId);
    if (row == nullptr || it == WConsts::inappsMap.end() || it->second.kind != 3) return found;
    found.stampKey = "INAPPTIME_" + itemId;
    found.duration = it->second.duration;
    found.time = WUtils::getChild<engine::ui::Text>(row, "TIME", true);
    found.idle = WUtils::getChildByNameRecursevly(row, "NO_TIME");
    // The waiting look of the button, which stays still while a tap shakes the countdown.
    found.wait = WUtils::getChildByNameRecursevly(row, "WAIT");
    // Only direct children of the row are taken as buttons.
    for (engine::Node* child : row->getChildren())
        if (dynamic_cast<engine::ui::Button*>(child)) found.buttons.push_back(child);
    return found;
}

bool WRowCountdowns::Row::show(int now) {
    if (stampKey.empty()) return false;
    // Whole seconds, as cooldownLeft counts them.
    const long long stamp = WGame::getGame()->getUser()->getIntData(stampKey);
    const long long rest = stamp + static_cast<long long>(duration) - now;
    const int left = rest > 0 ? static_cast<int>(std::min<long long>(rest, std::numeric_limits<int>::max())) : 0;
    const bool cooling = left > 0;
    if (time) {
        time->setVisible(cooling);
        // The text is set only when the second shown changes. While idle, shown is -1, which no
        // time left can equal, so a new cooldown always writes its first text.
        if (cooling && left != shown) time->setString(WUtils::timeToString(left));
    }
    shown = cooling ? left : -1;
    if (idle) idle->setVisible(!cooling);
    if (wait) wait->setVisible(cooling);
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    for (engine::Node* button : buttons) {
        if (!cooling) {
            // Resumed on every idle pass, which also covers a button paused during an earlier
            // cooldown.
            actions->resumeTarget(button);
        } else if (button->getNumberOfRunningActions() > 0 && !actions->isTargetPaused(button)) {
            actions->pauseTarget(button);
            // An action paused midway would leave the button at whatever size it had reached.
            button->setScale(1);
        }
    }
    return cooling;
}

// Replaces the rows watched before. Items not of kind 3 and row names not found under root are
// left out.
void WRowCountdowns::watch(engine::Node* owner, engine::Node* root,
                           const std::vector<std::pair<std::string, std::string>>& rows) {
    mOwner = owner;
    mRows.clear();
    for (const auto& [rowName, itemId] : rows) {
        Row row = Row::find(itemId, WUtils::getChildByNameRecursevly(root, rowName));
        if (!row.stampKey.empty()) mRows.push_back(std::move(row));
    }
    refresh();
}

namespace {

const std::string kCountdownKey = "countdown";
// How long after the clock's second begins the rows are shown: past the moment every countdown shows one
// second less, however the clock is read.
constexpr double kAfterTheSecond = 0.02;

}  // namespace

void WRowCountdowns::refresh() {
    const int now = WUtils::getTime();
    bool cooling = false;
    // show() stands on the left of the || so that it runs for each row; the other way round, rows
    // after the first cooling one would not be redrawn.
    for (Row& row : mRows) cooling = row.show(now) || cooling;
    if (mOwner == nullptr) return;
    if (!cooling) {
        mOwner->unschedule(kCountdownKey);
        return;
    }
    // The check leaves a running timer alone, since refresh() is itself called from each tick.
    if (!engine::Director::getInstance()->getScheduler()->isScheduled(mOwner, kCountdownKey)) tickFromNextSecond();
}

void WRowCountdowns::tickFromNextSecond() {
    // Once just after the clock's next second begins, then every second from there: one timer for the whole
    // cooldown, so the seconds between cost nothing.
    mOwner->scheduleOnce(
        [this](float) {
            // The repeating timer is set before tick(), so that if the last cooldown ends right
            // here, refresh() can remove it again.
            mOwner->schedule([this](float) { tick(); }, 1.0f, kCountdownKey);
            tick();
        },
        static_cast<float>(WClock::untilNextSecond() + kAfterTheSecond), kCountdownKey);
}

void WRowCountdowns::tick() {
    refresh();
    // Frame times add up to the clock's time only roughly: a tick that has drifted off the start of the
    // second is set on it again.
    const double late = 1.0 - WClock::untilNextSecond();
    // Just after a second begins late is near 0.02. At 0.2 the next tick is set 0.82 s ahead; a
    // tick that came early, with 0.01 s to go, has late at 0.99 and is set 0.03 s ahead. The
    // isScheduled check keeps a timer that refresh() has just stopped from starting again.
    if (late > 0.15 && engine::Director::getInstance()->getScheduler()->isScheduled(mOwner, kCountdownKey))
        tickFromNextSecond();
}
