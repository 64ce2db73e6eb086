// The shop as a screen of its own, reached from the play menu.
#include "menus/WShopScene.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "progress/WAnalytics.h"
#include "screens/WAnimationParser.h"
#include "services/WServices.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayoutFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

using namespace engine;

// Defined here and not in the header, which only declares EventListenerCustom: mListener needs the
// full type to release it.
WShopScene::WShopScene() = default;
WShopScene::~WShopScene() = default;

bool WShopScene::init() {
    if (!WScene::init()) return false;
    mRoot = layout::load("interface/shop/shop.csb");
    if (mRoot == nullptr) mRoot = Node::create();
    addChild(mRoot, 1);
    WUtils::correctLayerPos(mRoot);
    auto* scroll = WUtils::getChild<ui::ScrollView>(mRoot, "SCROLL", true);
    for (const auto& [rowName, itemId] : WConsts::shopGameIdToProduct) {
        std::string file = rowName;
        // The row's file is its name in lower case, so ROW_A is read from
        // interface/shop/row_a.csb. Only A to Z are changed, whatever the locale.
        std::transform(file.begin(), file.end(), file.begin(),
                       [](char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; });
        ui::Widget* row = loadInappWidget("interface/shop/" + file + ".csb");
        if (row == nullptr || scroll == nullptr) continue;
        scroll->addChild(row);
        // loadInappWidget leaves its reference with the caller. It is dropped only after addChild,
        // when the scroll view holds the row.
        row->release();
    }
    // Refreshes the rows when a reward is applied while the shop is open.
    mListener = EventListenerCustom::create("inapp_applied", [this](EventCustom*) { updateShop(); });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mListener.get(), this);
    // Comes after the loop, so the rows' buttons are already in the scroll view.
    if (scroll) applyOnButtonClicked(scroll);
    initBack();
    WAnimationParser::loadAnimationFromFile("anims/shop.xml", this);
    return true;
}

ui::Widget* WShopScene::loadInappWidget(const std::string& file) const { return WUtils::loadAsWidget(file); }

void WShopScene::updateShop() {
    // Rows are refreshed before they are laid out, so the layout works on their current state.
    WShop::updateInapps(mRoot);
    WShop::layoutRows(WUtils::getChild<ui::ScrollView>(mRoot, "SCROLL", true), 0.8f);
    mCountdowns.watch(this, mRoot, WConsts::shopGameIdToProduct);
}

void WShopScene::onEnter() {
    WScene::onEnter();
    mAfterLogin.forget();  // a log-in of an earlier visit
    updateShop();
    WJSONMaker record;
    record.set("source", "scene");
    WStatistic::send("shop_open", record);
}

void WShopScene::update(float dt) {
    WScene::update(dt);
    // Row buttons are handed to mAfterLogin, which is polled here each frame for what still waits
    // on a log-in.
    mAfterLogin.update();
}

void WShopScene::onButtonClicked(ui::Button* button) { mAfterLogin.onRowButton(button); }

void WShopScene::doBack() { WGame::getGame()->changeScene(WConsts::SPLAY, "cross"); }
