/*
 * Brings the game up and passes the app's background and foreground changes on to it. Launch fits
 * the design area to the window first, then initGame makes the game object, hands it the platform
 * services and shows its first scene. The order inside initGame matters, because WGame::init works
 * on the services set before it.
 */
#include "core/WApplication.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "platform/desktop/WDesktopServices.h"
#include "screens/WScene.h"
#include "services/WServices.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"

#include <cmath>

using namespace engine;

// Only one side ever grows, so the base area still fits inside the result. A 1080 x 2400 frame has
// r = 0.45 against b = 0.5625 and gives 720 x 1600; a 1536 x 2048 frame has r = 0.75 and gives 960
// x 1280.
Size designResolutionFor(Size frame) {
    Size design = WConsts::baseResolution;
    const float r = frame.width / frame.height;
    const float b = design.width / design.height;
    if (std::abs(r - b) > 0.01f) {
        if (r > b)
            design.width = design.width * r / b;
        else
            design.height = design.height * b / r;
    }
    return design;
}

bool WApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    View* view = director->getView();
    view->setTitle("Orvello");
    director->setAnimationInterval(1.0 / 60);
    const Size design = designResolutionFor(view->getFrameSize());
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    director->setContentScaleFactor(1.0f);
    FileUtils::instance().setSearchPaths({"720x1280"});
    director->setClearColor({1, 1, 1, 1});
    initGame();
    return true;
}

void WApplication::initGame() {
    auto* game = new WGame();
    WGame::setGame(game);
    game->setSocialService(new WSocialService());
    game->setAdsManager(new WWinAdsManager());
    game->setStatisticManager(new WWinStatisticManage());
    // The shares belong to the start-up; they live as long as the process.
    static WWinSocialShare vk;
    static WWinSocialShare fb;
    game->setSocialShare(WConsts::SS_VK, &vk);
    game->setSocialShare(WConsts::SS_FACEBOOK, &fb);
    game->setDailyQuestsManager(new WDailyQuestsManager());
    game->init();
    Director::getInstance()->runWithScene(game->runGame());
}

void WApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    // There is no game object until initGame has run.
    if (WGame* game = WGame::getGame()) game->onLostFocus();
}

void WApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
