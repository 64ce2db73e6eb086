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

private:
    engine::Node* mRoot = nullptr;
    engine::RefPtr<engine::EventListenerCustom> mListener;
    WAfterLogin mAfterLogin;
    WRowCountdowns mCountdowns;
};
