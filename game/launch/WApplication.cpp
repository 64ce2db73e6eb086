/*
 * Sets up the view, starts the game in it and passes on the platform's background and foreground
 * events. The design size and the search path are set before initGame, which creates the game and
 * runs its first scene.
 */
#include "core/WApplication.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"

#include <cmath>

using namespace engine;

// Stretches one side of the base size to the frame's proportions and shrinks neither, so the whole
// base area still fits. With a base of 720 by 1280, a frame of 1080 by 2400 (0.45 against 0.5625)
// gives 720 by 1600.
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

// Services are attached before init(), which sets up just those it finds.
void WApplication::initGame() {
    WGame::setGame(std::make_unique<WGame>());
    WGame* game = WGame::getGame();
    attachServices(*game);
    game->init();
    Director::getInstance()->runWithScene(game->runGame());
}

void WApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    if (WGame* game = WGame::getGame()) game->onLostFocus();
}

void WApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
