// The grant side of the shop: reward items granted, timed and announced.
#include "shop/WShop.h"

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

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <limits>

// The whole grant runs in a queued task, so a caller sees no change until the task manager gets to
// it. The id and amount are captured by value because the caller's string may be gone by then.
void WShop::applyInapp(const std::string& itemId, int amount) {
    WGame::getGame()->getTaskManager()->addSyncTask([itemId, amount] {
        WGame* game = WGame::getGame();
        auto it = WConsts::inappsMap.find(itemId);
        if (it == WConsts::inappsMap.end()) return;
        const WConsts::WInappInfo& info = it->second;
        WUser* user = game->getUser();
        // Stamps the start of the cooldown that cooldownLeft measures. It is written before the
        // product lookup, so a kind 3 item starts to cool even when its product is missing.
        if (info.kind == 3) user->setIntData("INAPPTIME_" + itemId, WUtils::getTime());
        WProduct* product = game->getProductManager()->getProduct(info.product);
        if (product == nullptr) return;
        // An amount below 1 asks for the configured one: 0 with a configured 5 grants 5, while 30
        // grants 30.
        const int granted = amount < 1 ? info.amount : amount;

        WJSONMaker record;
        record.set("id", itemId);
        record.set("action", false);
        WStatistic::send("inapp_applied", record);

        product->apply(granted);
        // updateInapps hides a kind 1 row by this flag. It is set before the event goes out, so a
        // listener that refreshes the rows already finds it.
        if (info.kind == 1) user->setBoolData("INAPP_" + itemId, true);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("inapp_applied", product);

        // A product without a name is granted with no message. The grant is complete by here, so a
        // missing dialog or scene costs only the announcement.
        if (!product->getName().empty()) {
            WInappDialog* dialog = WInappDialog::create();
            if (dialog == nullptr || game->getCurrentScene() == nullptr) return;
            dialog->loadFromFile("interface/shop/msg_box_inapp.csb");
            dialog->initByProduct(product, granted);
            game->getCurrentScene()->showDialog(dialog);
        }
    });
}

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

class WShopRewards : public IWRewards {
public:
    // The WShop:: qualifier is needed: the bare name would find this override and call itself
    // without end.
    void applyInapp(const std::string& itemId, int amount) override { WShop::applyInapp(itemId, amount); }
    void showDailyReward(WProduct* product, int energy, int crown) override {
        WShop::showDailyReward(product, energy, crown);
    }
};

}  // namespace

std::unique_ptr<IWRewards> WShop::makeRewards() { return std::make_unique<WShopRewards>(); }

bool WShop::isInappTimed(const std::string& itemId) { return cooldownLeft(itemId, WUtils::getTime()) > 0; }

// Returns 0 for unknown items and for kinds other than 3. Stamped at 1000 with a duration of 600,
// an item has 400 left at 1200 and 0 from 1600 on.
int WShop::cooldownLeft(const std::string& itemId, int now) {
    auto it = WConsts::inappsMap.find(itemId);
    if (it == WConsts::inappsMap.end() || it->second.kind != 3) return 0;
    // Whole seconds: the game clock is near 3e8, where a float steps by 32 s.
    const long long stamp = WGame::getGame()->getUser()->getIntData("INAPPTIME_" + itemId);
    // Summed in 64 bits because stamp plus duration could overflow an int.
    const long long left = stamp + static_cast<long long>(it->second.duration) - now;
    return left > 0 ? static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max())) : 0;
}

// One reading of the cooldown drives all three children, so they cannot disagree within a call.
// Each child is optional.
void WShop::updateTimer(const std::string& itemId, engine::Node* row) {
    auto it = WConsts::inappsMap.find(itemId);
    if (row == nullptr || it == WConsts::inappsMap.end() || it->second.kind != 3) return;
    const int left = cooldownLeft(itemId, WUtils::getTime());
    auto* time = WUtils::getChild<engine::ui::Text>(row, "TIME", true);
    engine::Node* idle = WUtils::getChildByNameRecursevly(row, "NO_TIME");
    // The waiting look of the button, which stays still while a tap shakes the countdown.
    engine::Node* wait = WUtils::getChildByNameRecursevly(row, "WAIT");
    const bool cooling = left > 0;
    if (time) {
        time->setVisible(cooling);
        if (cooling) time->setString(WUtils::timeToString(left));
    }
    if (idle) idle->setVisible(!cooling);
    if (wait) wait->setVisible(cooling);
}
