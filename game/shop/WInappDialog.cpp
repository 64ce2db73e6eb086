/*
 * Fills an already loaded message layout with one reward and closes it on a button press. Both
 * init methods also record in mEnergy whether energy was given, which the button handler uses to
 * decide on refreshing the currency display.
 */
#include "shop/WInappDialog.h"

#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "progress/WProduct.h"
#include "screens/WScene.h"

#include "engine/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;

WInappDialog* WInappDialog::create() { return createObject<WInappDialog>(); }

void WInappDialog::initByProduct(WProduct* product, int amount) {
    // Without a product the layout keeps its own texts and mEnergy keeps its value.
    if (product == nullptr) return;
    mEnergy = dynamic_cast<WProductEnergy*>(product) != nullptr;
    WDataBase* data = WGame::getGame()->getDataBase();
    if (auto* name = WUtils::getChild<ui::Text>(this, "NAME", true))
        name->setString(data->localizate(product->getName()));
    if (auto* count = WUtils::getChild<ui::Text>(this, "AMOUNT", true)) {
        count->setVisible(amount >= 2);
        if (amount >= 2) count->setString(std::to_string(amount));
    }
    if (auto* icon = dynamic_cast<Sprite*>(WUtils::getChildByNameRecursevly(this, "ICON")))
        icon->setTexture(product->getIcon());
}

void WInappDialog::initByDaily(WProduct* product, int energy, int crown) {
    mEnergy = energy > 0;
    WDataBase* data = WGame::getGame()->getDataBase();
    // A missing product only leaves the name as it is; the energy and crown amounts are still
    // written.
    if (auto* name = WUtils::getChild<ui::Text>(this, "NAME", true); name && product)
        name->setString(data->localizate(product->getName()));
    if (auto* count = WUtils::getChild<ui::Text>(this, "AMOUNT", true)) count->setString("+" + std::to_string(energy));
    if (auto* crowns = WUtils::getChild<ui::Text>(this, "AMOUNT_CROWN", true))
        crowns->setString("+" + std::to_string(crown));
}

void WInappDialog::onButtonClicked(ui::Button*) {
    // Read before dismiss(), so that nothing after that call touches this dialog, which may be
    // gone by then.
    const bool energy = mEnergy;
    dismiss();
    if (energy) WScene::updateUserCurrency(true);
}
