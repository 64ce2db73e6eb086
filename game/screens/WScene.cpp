/*
 * Carries what screens have in common: init() builds the background, overlay and touch listener
 * once, and onEnter() refreshes counters, texts and updates at each entry. A derived screen sets
 * mBackgroundColor and mPattern before init() reads them, and calls initBack() and
 * applyOnButtonClicked() itself once its layout is in the tree. Whatever needs the screen to stand
 * still registers in mPauseHolders through pauseBy() and resumeBy(); onEnter() consults the same
 * set.
 */
#include "screens/WScene.h"

#include "core/WConsts.h"
#include "core/WGame.h"
#include "core/WUtils.h"
#include "data/WDataBase.h"
#include "progress/WSave.h"
#include "progress/WUser.h"
#include "screens/WAnimationParser.h"
#include "screens/WDialogManager.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <tinyxml2.h>

#include <algorithm>
#include <vector>

using namespace engine;

void WScene::addPatternMargins() {
    // The pattern tiles the whole design area, but the opaque background covers the base area: only the
    // strips beside or above and below it, which a window of another shape shows, are drawn. Each strip
    // shows the part of the tiling it would have shown under one sprite of the design area's size.
    const Size design = Director::getInstance()->getWinSize();
    const Size base = WConsts::baseResolution;
    // Half of the surplus on each axis. With a design area of 1000 by 1600 and a base of 800 by
    // 1600, sideW is 100 and capH 0: two strips 100 wide and no caps. A negative value means the
    // base is the larger one, and that axis gets no strips.
    const float sideW = (design.width - base.width) / 2;
    const float capH = (design.height - base.height) / 2;
    std::vector<Rect> strips;  // in design coordinates
    // The side strips run the full height and take the corners; the caps below fill only the width
    // between them, so no two strips overlap.
    if (sideW > 0) {
        strips.push_back({0, 0, sideW, design.height});
        strips.push_back({design.width - sideW, 0, sideW, design.height});
    }
    if (capH > 0) {
        // When the design area is narrower than the base, sideW is negative; clamping it to 0
        // keeps the caps exactly as wide as the design area.
        const float x = std::max(0.f, sideW);
        const float w = design.width - 2 * x;
        strips.push_back({x, 0, w, capH});
        strips.push_back({x, design.height - capH, w, capH});
    }
    for (const Rect& strip : strips) {
        // Texture rows count down from the design area's top edge.
        const Rect rect{strip.getMinX(), design.height - strip.getMaxY(), strip.size.width, strip.size.height};
        // The rect is measured from the top: in a design area 1600 high, the bottom cap of height
        // 100 spans 0 to 100 in design coordinates and starts at row 1600 - 100 = 1500.
        Sprite* pattern = Sprite::create("graphics/pattern_bg.png", rect);
        if (pattern == nullptr) return;
        // A strip may reach past the edges of the image; repeat wrapping turns that into tiles.
        pattern->getTexture()->setTexParameters(
            {Texture2D::Filter::Nearest, Texture2D::Filter::Nearest, Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat});
        pattern->setAnchorPoint({0, 0});
        pattern->setPosition(strip.origin);
        // One step behind the background colour, which init() adds at -1.
        addChild(pattern, -2);
    }
}

WScene::WScene() : mBackgroundColor(WConsts::backgroundColor), mDialogManager(new WDialogManager()) {}

WScene::~WScene() { delete mDialogManager; }

bool WScene::init() {
    if (!Scene::init()) return false;
    // The manager has no modal layer before this, so no dialog can be shown earlier.
    mDialogManager->init(this);

    mTouchListener = EventListenerTouchOneByOne::create();
    // The listeners forward to virtual methods, so a derived screen only overrides the hooks. The
    // base onTouchBegin returns false, which leaves the touch to others.
    mTouchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegin(t, e); };
    mTouchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    mTouchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mTouchListener.get(), this);

    if (mPattern) addPatternMargins();
    LayerColor* background = LayerColor::create(mBackgroundColor);
    if (background) {
        background->setName("SCENE_BACKGROUND");  // so a screen's scripts can animate it with the rest
        if (mPattern) {
            background->setContentSize(WConsts::baseResolution);
            WUtils::correctLayerPos(background);
        }
        addChild(background, -1);
    }
    mOverlay = LayerColor::create({255, 255, 255, 255});
    if (mOverlay) {
        mOverlay->setOpacity(0);
        mOverlay->setCoversWindow(true);  // the bars of a reshaped window flash too
        // Above everything init() and the dialogs add, and transparent until restart() fades it
        // in.
        addChild(mOverlay, 1000);
    }
    return true;
}

void WScene::onEnter() {
    Scene::onEnter();
    if (needsEveryFrame())
        scheduleUpdate();
    else
        scheduleLazyUpdate();
    updateUserCurrency(false);
    applyLocalization(this);
    // Clears any white that a flash cut short has left behind.
    if (mOverlay) mOverlay->setOpacity(0);
    Director::getInstance()->setClearColor(Color4F::from(mBackgroundColor));
    // Entering the stage resumes a node; a dialog or tutorial left open still holds it.
    if (isHeld()) {
        pause();
        // Reported again at every entry while held, so an override must cope with several true
        // calls in a row.
        onHoldChanged(true);
    }
}

void WScene::initBack() {
    if (!mBackListener) {
        mBackListener = EventListenerKeyboard::create();
        mBackListener->onKeyReleased = [this](KeyCode key, Event* event) {
            if (key != KeyCode::Back) return;
            doBack();
            // The key ends here whatever doBack() did, even if it is the empty base version.
            event->stopPropagation();
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mBackListener.get(),
                                                                                              this);
    }
    if (auto* back = dynamic_cast<ui::Button*>(WUtils::getChildByNameRecursevly(this, "BTN_BACK"))) {
        back->setPressedActionEnabled(true);
        back->addClickEventListener([this](Ref*) { doBack(); });
    }
}

void WScene::applyOnButtonClicked(Node* root) {
    if (root == nullptr) return;
    root->forEachBreadthFirst([this](Node* node) {
        if (auto* button = dynamic_cast<ui::Button*>(node)) {
            button->setPressedActionEnabled(true);
            button->addClickEventListener([this, button](Ref*) { onButtonClicked(button); });
        }
    });
}

void WScene::applyLocalization(Node* root) {
    WGame* game = WGame::getGame();
    if (root == nullptr || game == nullptr || game->getDataBase() == nullptr) return;
    root->forEachBreadthFirst([game](Node* node) {
        if (auto* text = dynamic_cast<ui::Text*>(node)) {
            // The node's name is the translation key. An empty answer leaves the text as it is, so
            // widgets whose names have no translation keep what the code wrote.
            const std::string localized = game->getDataBase()->localizate(text->getName());
            if (!localized.empty()) text->setString(localized);
        }
    });
}

void WScene::updateUserCurrency(bool animate) {
    WGame* game = WGame::getGame();
    if (game == nullptr || game->getCurrentScene() == nullptr) return;
    // Works on the game's current scene, not on the screen that made the call.
    WScene* scene = game->getCurrentScene();
    WUser* user = game->getUser();
    // Not every screen shows the counters.
    if (auto* energy = dynamic_cast<ui::Text*>(WUtils::findOptionalChild(scene, "ENERGY_COUNT")))
        energy->setString(std::to_string(user->getIntData(WSave::Energy)));
    if (auto* stars = dynamic_cast<ui::Text*>(WUtils::findOptionalChild(scene, "STARS_COUNT")))
        stars->setString(user->getStringData(WSave::StarsCount));
    if (!animate) return;
    const std::string script = "anims/energy_update.xml";
    tinyxml2::XMLDocument doc;
    if (!WAnimationParser::readScript(script, doc)) return;
    WAnimationParser::report(doc.FirstChildElement(), script);
    // Only the first top-level element of the script is played.
    Action* action = WAnimationParser::parse(doc.FirstChildElement());
    Node* target = WUtils::findOptionalChild(scene, "ENERGY_NODE");
    if (action && target) target->runAction(action);
}

void WScene::pauseBy(const void* holder) {
    // Taken before the insert, so only the first holder pauses the screen. The set counts a holder
    // once however often it calls, and a single resumeBy() then releases it.
    const bool wasHeld = isHeld();
    mPauseHolders.insert(holder);
    if (wasHeld) return;
    pause();
    onHoldChanged(true);
}

void WScene::resumeBy(const void* holder) {
    // An unknown holder changes nothing. With a dialog stack and a tutorial both holding, the
    // first release stops at isHeld() and the second resumes the screen.
    if (mPauseHolders.erase(holder) == 0 || isHeld()) return;
    resume();
    onHoldChanged(false);
}

void WScene::restart() {
    if (mOverlay == nullptr) return;
    // onRestart() runs after 0.3 seconds, at full white, and the whole flash takes 0.6. The
    // overlay that runs the action is the scene's child.
    mOverlay->runAction(
        Sequence::create({FadeIn::create(0.3f), CallFunc::create([this] { onRestart(); }), FadeOut::create(0.3f)}));
}

void WScene::showDialog(WDialog* dialog) { mDialogManager->showDialog(dialog); }
