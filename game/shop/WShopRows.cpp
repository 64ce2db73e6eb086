// The reward rows of the shop: what a tap on a row starts, which rows show, and how they are laid out.
#include "shop/WShop.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WSoundManager.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WDialog.h"
#include "services/WServices.h"
#include "shop/WShopDialog.h"

#include "engine/Actions.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <cmath>

using namespace engine;

namespace {

// Marks the running wiggle so that showStillCooling can find it on the node and not start a second
// one.
constexpr int kStillCoolingTag = 0x5110;

// The network a social row's offer goes through; null for the other rows.
IWSocialShare* networkOf(const std::string& itemId) {
    WGame* game = WGame::getGame();
    if (itemId == WConsts::inappFBInvite) return game->getSocialShare(WConsts::SS_FACEBOOK);
    if (itemId == WConsts::inappVkInvite || itemId == WConsts::inappVkJoin) return game->getSocialShare(WConsts::SS_VK);
    return nullptr;
}

// The item of the row a button sits in; empty when the parent is no reward row.
std::string itemOfRow(const ui::Button* button) {
    // The link from button to item is the parent's node name, looked up in shopGameIdToProduct, so
    // a button must be a direct child of its named row.
    const Node* row = button ? button->getParent() : nullptr;
    if (row == nullptr) return {};
    for (const auto& [rowName, itemId] : WConsts::shopGameIdToProduct)
        if (rowName == row->getName()) return itemId;
    return {};
}

}  // namespace

// Only starts the offer; nothing is granted here. An item that is still cooling, or one that no
// branch names, is ignored without a sign to the player.
void WShop::clickInapp(const std::string& itemId) {
    if (isInappTimed(itemId)) return;
    WGame* game = WGame::getGame();
    if (itemId == WConsts::inappSupersonic) {
        if (WAdsManager* ads = game->getAdsManager()) ads->showOffer(WAds::OfferWall);
    } else if (itemId == WConsts::inappShowAds) {
        if (WAdsManager* ads = game->getAdsManager()) ads->showAds(WAds::RewardedVideo, WConsts::inappShowAds);
    } else if (itemId == WConsts::inappFBInvite) {
        IWSocialShare* fb = game->getSocialShare(WConsts::SS_FACEBOOK);
        if (fb == nullptr) return;
        // A tap while logged out only opens the login. The invite itself needs another click,
        // which WAfterLogin::update makes once the login is through.
        if (!fb->isLoggedIn())
            fb->login();
        else
            fb->sendEvent(R"({"name":"invite"})");
    } else if (itemId == WConsts::inappVkInvite) {
        IWSocialShare* vk = game->getSocialShare(WConsts::SS_VK);
        if (vk == nullptr) return;
        if (vk->isLoggedIn())
            WInviteDialog::show();
        else
            vk->login();
    } else if (itemId == WConsts::inappVkJoin) {
        IWSocialShare* vk = game->getSocialShare(WConsts::SS_VK);
        if (vk == nullptr) return;
        if (!vk->isLoggedIn()) {
            vk->login();
            return;
        }
        // The answer may come long after this call returns, so the callback captures nothing and
        // looks the network up again, sending the join only if it is still registered.
        WDataBase* data = game->getDataBase();
        WDialog::showYesNoDialog(data->localizate("LOC_VK_GAMES"), data->localizate("LOC_VK_JOIN_DESC"), [](bool yes) {
            if (!yes) return;
            if (IWSocialShare* share = WGame::getGame()->getSocialShare(WConsts::SS_VK))
                share->sendEvent("{\"name\":\"join\", \"id\":\"" + WConsts::platformVkGroupId + "\"}");
        });
    }
}

// The cooldown is tested here as well as in clickInapp, because clickInapp would return silently
// and the player would get no wiggle or sound.
void WShop::onRowButton(ui::Button* button) {
    const std::string itemId = itemOfRow(button);
    if (itemId.empty()) return;
    if (isInappTimed(itemId))
        showStillCooling(button->getParent());
    else
        clickInapp(itemId);
}

void WAfterLogin::onRowButton(ui::Button* button) {
    const std::string itemId = itemOfRow(button);
    IWSocialShare* network = networkOf(itemId);
    // Must be read before the base call: that call may start the login, and afterwards the state
    // could no longer tell whether this tap did the offer or only logged in.
    const bool onlyLogsIn = network != nullptr && !network->isLoggedIn();
    WShop::onRowButton(button);
    if (onlyLogsIn) mItem = itemId;
}

// Meant to be called repeatedly: it does nothing until the login remembered by onRowButton
// succeeds, then repeats the click once. If the network is no longer registered, the remembered
// item is dropped without a click.
void WAfterLogin::update() {
    if (mItem.empty()) return;
    IWSocialShare* network = networkOf(mItem);
    if (network != nullptr && !network->isLoggedIn()) return;
    // The item is taken out before the click so that it cannot run twice. The explicit clear is
    // needed because a moved-from string has no guaranteed content, and the empty string is what
    // means nothing is pending.
    const std::string itemId = std::move(mItem);
    mItem.clear();
    if (network != nullptr) WShop::clickInapp(itemId);
}

void WShop::showStillCooling(Node* row) {
    Node* time = WUtils::getChildByNameRecursevly(row, "TIME");
    // While one wiggle runs, further taps add neither movement nor sound; overlapping moves would
    // add up and swing the text wider than 8 units.
    if (time == nullptr || time->getActionByTag(kStillCoolingTag) != nullptr) return;
    // A short "not yet" wiggle that ends where it began.
    Action* wiggle = Sequence::create({MoveBy::create(0.05f, {-8, 0}), MoveBy::create(0.1f, {16, 0}),
                                       MoveBy::create(0.1f, {-16, 0}), MoveBy::create(0.05f, {8, 0})});
    wiggle->setTag(kStillCoolingTag);
    time->runAction(wiggle);
    WGame::getGame()->getSoundManager()->playSound(WSound::click);
}

void WShop::updateInapps(Node* root) {
    WGame* game = WGame::getGame();
    WUser* user = game->getUser();
    IWSocialShare* active = game->getActiveSocialShare();
    // With no active network this stays empty, which matches neither id, so the invite and join
    // rows are all hidden.
    const std::string network = active ? active->getId() : std::string();
    for (const auto& [rowName, itemId] : WConsts::shopGameIdToProduct) {
        auto it = WConsts::inappsMap.find(itemId);
        if (it == WConsts::inappsMap.end()) continue;
        Node* row = WUtils::getChildByNameRecursevly(root, rowName);
        if (row == nullptr) continue;
        const WConsts::WInappInfo& info = it->second;
        bool visible = true;
        // A kind 4 row appears once its duration has passed since the first session: first seen at
        // 1000 with a duration of 3600, it shows from 4600 on. A kind 1 row shows until its
        // claimed flag is set, and other kinds start out visible.
        if (info.kind == 4)
            visible = WUtils::getTime() - user->getIntData(WSave::FirstSessionTime) >= static_cast<int>(info.duration);
        else if (info.kind == 1)
            visible = !user->getBoolData("INAPP_" + itemId);
        if (itemId == WConsts::inappVkInvite || itemId == WConsts::inappVkJoin)
            visible = visible && network == WConsts::SS_VK;
        if (itemId == WConsts::inappFBInvite) visible = visible && network == WConsts::SS_FACEBOOK;
        row->setVisible(visible);
        if (auto* desc = WUtils::getChild<ui::Text>(row, "DESC", true)) desc->setString(std::to_string(info.amount));
    }
}

// Places only the visible rows, so updateInapps has to set visibility first; hidden rows then
// leave no gaps.
void WShop::layoutRows(Node* node, float f, RowsAt at) {
    auto* scroll = dynamic_cast<ui::ScrollView*>(node);
    if (scroll == nullptr || scroll->getChildren().empty()) return;
    const float width = scroll->getContentSize().width;
    // The first child's height stands for every row, even if that child is hidden, so the rows are
    // expected to be equally tall.
    const float h = scroll->getChildren().front()->getContentSize().height;
    std::vector<Node*> visible;
    for (Node* row : scroll->getChildren()) {
        if (row->isVisible()) visible.push_back(row);
    }
    // Rounds up so that an odd last item gets a line of its own: 5 visible items make 3 lines. At
    // a height of 100, with a tenth added as spacing, they use 330.
    const int rows = static_cast<int>(std::ceil(static_cast<float>(visible.size()) / 2));
    const float used = static_cast<float>(rows) * 1.1f * h;
    scroll->setInnerContainerSize({width, used});
    // Counted from the top of the inner container, which is never lower than the view: a short list
    // starts at the top instead of sinking to the bottom, or sits in the middle when asked.
    float top = scroll->getInnerContainerSize().height;
    // Half of the spare height goes above the rows: an inner height of 500 with 330 used moves the
    // top from 500 to 415. With no spare height nothing moves.
    if (at == RowsAt::Middle) top -= (top - used) / 2;
    for (std::size_t k = 0; k < visible.size(); ++k) {
        const std::size_t row = k / 2, column = k % 2;  // two to a row
        // The two columns share the middle part f of the width. For a width of 1000 and f of 0.8
        // the margin is 100 and each column is 400 wide, giving centres at 300 and 700.
        const float x = width * (1 - f) * 0.5f + width * f * 0.5f * (static_cast<float>(column) + 0.5f);
        const float y = top - (static_cast<float>(row) + 0.5f) * 1.1f * h;
        visible[k]->setPosition(x, y);
    }
}
