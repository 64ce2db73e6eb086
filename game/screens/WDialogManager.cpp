/*
 * Keeps a screen's open dialogs as children of one modal layer and holds the screen while there
 * are any. The first showDialog() puts the layer up through show(), and the dismissDialog() that
 * empties the list takes it down through dismiss(). init() must run before either, as both use the
 * layer and the scene unchecked. The list holds plain pointers, so it has to change together with
 * the layer's children.
 */
#include "screens/WDialogManager.h"

#include "core/WGame.h"
#include "screens/WDialog.h"
#include "screens/WScene.h"
#include "services/WServices.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"

#include <algorithm>

using namespace engine;

WDialogManager::WDialogManager() = default;

WDialogManager::~WDialogManager() = default;

void WDialogManager::init(WScene* scene) {
    mScene = scene;
    // Held by reference, since the layer is outside the tree whenever no dialog is open.
    mModalLayer = LayerColor::create({43, 43, 43, 100});
    // A window reshaped after launch shows bars beside the screen; the dim lies over them too.
    mModalLayer->setCoversWindow(true);
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, mModalLayer.get());
    // The wheel stops at the dialogs too: a list of theirs hears it first, one behind them never.
    auto* wheel = EventListenerMouse::create();
    wheel->onScroll = [](EventMouse* event) { event->stopPropagation(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, mModalLayer.get());
}

void WDialogManager::show() {
    // 100 puts the dialogs above the screen's content but below the restart overlay, which WScene
    // adds at 1000.
    if (mModalLayer->getParent() == nullptr) mScene->addChild(mModalLayer.get(), 100);
    // The manager itself is the key of this hold; dismiss() must pass the same pointer to release
    // it.
    mScene->pauseBy(this);
    if (WAdsManager* ads = WGame::getGame() ? WGame::getGame()->getAdsManager() : nullptr)
        ads->showAds(WAds::Banner, "");
}

void WDialogManager::dismiss() {
    mScene->resumeBy(this);
    mModalLayer->removeFromParent();
    if (WAdsManager* ads = WGame::getGame() ? WGame::getGame()->getAdsManager() : nullptr) ads->hideAds(WAds::Banner);
}

void WDialogManager::showDialog(WDialog* dialog) {
    // A dialog already on the stack stays where it is: adding it twice would leave the stack uneven.
    if (dialog == nullptr || std::find(mDialogs.begin(), mDialogs.end(), dialog) != mDialogs.end()) return;
    // The list is tested before the new dialog joins it, so this runs for the first one only.
    if (mDialogs.empty()) show();
    mModalLayer->addChild(dialog);
    const Size visible = Director::getInstance()->getVisibleSize();
    dialog->setPosition(visible.width / 2, visible.height / 2);
    dialog->setScale(0);
    // Grows from 0 to 1.09, dips to 0.95 and settles at 1, in 0.16 + 0.12 + 0.12 = 0.4 seconds.
    dialog->runAction(Sequence::create({ScaleTo::create(0, 0), ScaleTo::create(0.16f, 1.09f),
                                        ScaleTo::create(0.12f, 0.95f), ScaleTo::create(0.12f, 1.0f)}));
    // The new dialog is not listed yet, so a non-empty list means another lies beneath. A lone
    // dialog relies on the modal layer's dim.
    if (!mDialogs.empty() && dialog->getBackgroundLayer()) {
        LayerColor* dim = dialog->getBackgroundLayer();
        // Waits out the first growth, then fades from 0 to 100, done at 0.36 seconds.
        dim->runAction(Sequence::create({DelayTime::create(0.16f), CallFunc::create([dim] {
                                             dim->setVisible(true);
                                             dim->setOpacity(0);
                                         }),
                                         FadeTo::create(0.2f, 100)}));
    }
    dialog->setManger(this);
    WScene::applyLocalization(dialog);
    // Listed before onShown(), so a dialog that dismisses itself there is found.
    mDialogs.push_back(dialog);
    dialog->onShown();
}

void WDialogManager::dismissDialog(WDialog* dialog) {
    auto it = std::find(mDialogs.begin(), mDialogs.end(), dialog);
    if (it == mDialogs.end()) return;
    // Leaves the list first: removeFromParent() may destroy the dialog, and the pointer is not
    // used after it.
    mDialogs.erase(it);
    dialog->removeFromParent();
    if (mDialogs.empty()) dismiss();
}

void WDialogManager::dismissAll() {
    mModalLayer->removeAllChildren();
    mDialogs.clear();
    // Runs even if no dialog was open; resumeBy() ignores a holder it does not know.
    dismiss();
}
