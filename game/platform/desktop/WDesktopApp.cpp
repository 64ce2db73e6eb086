/*
 * Gives the game its desktop services, one for each slot that the Android app fills with a
 * Java-backed one.
 */
#include "platform/desktop/WDesktopApp.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "platform/desktop/WDesktopServices.h"

#include <memory>

void WDesktopApp::attachServices(WGame& game) {
    game.setSocialService(std::make_unique<WWinSocialService>());
    game.setAdsManager(std::make_unique<WWinAdsManager>());
    game.setStatisticManager(std::make_unique<WWinStatisticManage>());
    // One class serves both networks and asks getId() where their answers differ.
    game.setSocialShare(WConsts::SS_VK, std::make_unique<WWinSocialShare>());
    game.setSocialShare(WConsts::SS_FACEBOOK, std::make_unique<WWinSocialShare>());
    // The base class itself is enough here, as the desktop overrides nothing in it.
    game.setDailyQuestsManager(std::make_unique<WDailyQuestsManager>());
}
