/*
 * Grants rewards by kind name: a caller looks a product up in the manager and calls apply with an
 * amount, which changes the current user's profile. The manager owns the products and hands out
 * plain pointers, good until the next registerDef or its own end. Before init a lookup finds
 * nothing.
 */
#include "progress/WProduct.h"

#include "core/WGame.h"
#include "core/WUtils.h"
#include "progress/WSave.h"
#include "progress/WUser.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

void WProduct::setInfo(const std::string& name, const std::string& desc, const std::string& icon) {
    mName = name;
    mDesc = desc;
    mIcon = icon;
}

void WProductEnergy::apply(int amount) {
    WGame* game = WGame::getGame();
    if (game == nullptr || game->getUser() == nullptr) return;
    game->getUser()->addEnergy(amount);
}

void WProductStars::apply(int amount) {
    WGame* game = WGame::getGame();
    if (game == nullptr || game->getUser() == nullptr) return;
    WUser* user = game->getUser();
    user->setIntData(WSave::StarsCount, WUtils::addSaturated(user->getIntData(WSave::StarsCount), amount));
    // Sent after the new balance is stored, so a listener that reads the profile sees it.
    WUser::notifyCurrencyChanged(false);
    // The animation controllers waiting for "anim_star" compare the name, not the pointer.
    static char animation[] = "anim_star";
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("animation", animation);
}

WProductManager::~WProductManager() { clear(); }

void WProductManager::clear() {
    for (auto& [name, product] : mProducts) delete product;
    mProducts.clear();
}

void WProductManager::init() { registerDef(); }

void WProductManager::registerDef() {
    // Frees the products of an earlier call, which the assignments below would otherwise leak.
    clear();
    WProduct* energy = new WProductEnergy();
    energy->setInfo("LOC_ENERGY", "LOC_DESC_ENERGY", "graphics/shop/icons/energy_icon_big.png");
    mProducts["energy"] = energy;
    // Gets no setInfo, so its name stays empty and a grant of stars shows no dialog.
    mProducts["stars"] = new WProductStars();
}

WProduct* WProductManager::getProduct(const std::string& name) const {
    const auto product = mProducts.find(name);
    return product != mProducts.end() ? product->second : nullptr;
}
