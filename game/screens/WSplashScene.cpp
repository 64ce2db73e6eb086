#include "screens/WSplashScene.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "screens/WAnimationParser.h"

#include "engine/LayoutFile.h"

float WSplashScene::sCountdown = 0.5f;
bool WSplashScene::sScenesLoaded = false;

WSplashScene::WSplashScene() {
    mBackgroundColor = {255, 255, 255, 255};
    mPattern = false;
    sCountdown = 0.5f;
    sScenesLoaded = false;
}

bool WSplashScene::init() {
    if (!WScene::init()) return false;
    if (engine::Node* layout = engine::layout::load("interface/splash/splash.csb")) {
        addChild(layout, 0);
        WUtils::correctLayerPos(layout);
    }
    // The splash's half of the "cross" change: it fades away over the play menu, whose entrance shows
    // through it.
    WAnimationParser::loadAnimationFromFile("anims/splash.xml", this);
    return true;
}

void WSplashScene::countLaunchTime(float seconds) {
    if (seconds > 0) sCountdown -= seconds;
}

void WSplashScene::update(float dt) {
    WScene::update(dt);
    sCountdown -= dt;
    if (!sScenesLoaded) {
        // Loading happens inside the first frame, with the splash already on screen.
        sScenesLoaded = true;
        WGame::getGame()->loadAllScenes();
        applyLocalization(this);  // the tables have just been read: the tagline in the player's language
        return;
    }
    if (sCountdown < 0) {
        WGame::getGame()->changeScene(WConsts::SPLAY, "cross");
        pause();
    }
}
