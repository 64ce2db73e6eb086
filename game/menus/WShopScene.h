#pragma once

#include "screens/WScene.h"
#include "shop/WShop.h"

#include <string>

#include "engine/Ref.h"

namespace engine {
class EventListenerCustom;
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

// The shop screen: the reward rows (WShop) on a page of their own.
class WShopScene : public WScene {
public:
    WShopScene();
    ~WShopScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    // Back to the play menu.
    void doBack() override;
    // A row's button starts what its row offers.
    void onButtonClicked(engine::ui::Button* button) override;
    // Refreshes the rows and lays them out.
    void updateShop();
    // A row layout's widget, detached from its file; the caller keeps the reference it is given.
    engine::ui::Widget* loadInappWidget(const std::string& file) const;

    // The reward items' grants and rows (WShop), under the shop's name.
    static void applyInapp(const std::string& itemId, int amount) { WShop::applyInapp(itemId, amount); }
    static bool isInappTimed(const std::string& itemId) { return WShop::isInappTimed(itemId); }
    static int cooldownLeft(const std::string& itemId, int now) { return WShop::cooldownLeft(itemId, now); }
    static void updateTimer(const std::string& itemId, engine::Node* row) { WShop::updateTimer(itemId, row); }
    static void clickInapp(const std::string& itemId) { WShop::clickInapp(itemId); }
    static void onRowButton(engine::ui::Button* button) { WShop::onRowButton(button); }
    static void showStillCooling(engine::Node* row) { WShop::showStillCooling(row); }
    static void updateInapps(engine::Node* root) { WShop::updateInapps(root); }
    using RowsAt = WShop::RowsAt;
    static void layoutRows(engine::Node* scroll, float f, RowsAt at = RowsAt::Top) { WShop::layoutRows(scroll, f, at); }

private:
    engine::Node* mRoot = nullptr;
    engine::RefPtr<engine::EventListenerCustom> mListener;
    WAfterLogin mAfterLogin;
    WRowCountdowns mCountdowns;
};
