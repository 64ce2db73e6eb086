/*
 * Sets up the view, then builds one scene by hand: a background that fades in and a layout read
 * from a file, whose button is wired to spin a star. The scene runs even when the layout, the
 * button or the star is absent, with just that part left out. The two other callbacks stop and
 * restart the director's animation.
 */
#include "DemoApp.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"
#include "engine/View.h"
#include "engine/ui/Button.h"

using namespace engine;

bool DemoApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    director->getView()->setTitle("Orvello");
    director->getView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
    director->setAnimationInterval(1.0 / 60);
    FileUtils::instance().setSearchPaths({"720x1280"});
    director->setClearColor({1, 1, 1, 1});

    Scene* scene = Scene::create();
    LayerColor* background = LayerColor::create({222, 219, 204, 255});
    // Starts clear so that the fade has something to raise; order -1 then keeps the layer behind
    // the layout.
    background->setOpacity(0);
    background->runAction(FadeIn::create(0.8f));
    scene->addChild(background, -1);
    if (Node* layout = layout::load("interface/demo/demo.csb")) {
        const Size win = director->getWinSize();
        // Centres a 720 by 1280 layout: a design width of 800 would give an x of 40.
        layout->setPosition((win.width - 720) / 2, (win.height - 1280) / 2);
        scene->addChild(layout);
        if (auto* play = dynamic_cast<ui::Button*>(layout->getChildByName("BTN_PLAY"))) {
            play->setPressedActionEnabled(true);
            Node* star = layout->getChildByName("STAR");
            play->addClickEventListener([star](Ref*) {
                if (star) star->runAction(RotateBy::create(0.4f, 360));
            });
        }
    }
    director->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void DemoApp::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
