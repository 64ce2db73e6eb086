#include "play/WLevelTutorials.h"

#include "core/WUtils.h"
#include "play/WGameScene.h"
#include "screens/WAnimationParser.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"

#include <functional>
#include <string>
#include <utility>

using namespace engine;

namespace {

constexpr float kTapDelay = 0.7f;

// A listener on a tap area that claims every touch and reports its end.
void onTap(Node* area, std::function<void(Touch*, Event*)> ended) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = std::move(ended);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, area);
}

Node* stageNode(Node* layout, int stage) {
    return WUtils::getChildByNameRecursevly(layout, "STAGE_" + std::to_string(stage));
}

// A stage's dimmed tap area is laid out for the base screen; a window of another shape shows more beside or
// above it, which the dim covers too (its listener takes taps anywhere).
void coverWholeWindow(Node* layout, int stages) {
    for (int i = 1; i <= stages; ++i) {
        if (auto* dim = dynamic_cast<LayerColor*>(WUtils::getChildByNameRecursevly(stageNode(layout, i), "BKG")))
            dim->setCoversWindow(true);
    }
}

}  // namespace

// --- Level tutorial ------------------------------------------------------------------------------

WMainGameTutorial::~WMainGameTutorial() {
    if (mLayout) mLayout->removeFromParent();
}

void WMainGameTutorial::init(WGameScene* scene) {
    mLayout = layout::load("interface/tutorial/main_game.csb");
    if (!mLayout) mLayout = Node::create();
    coverWholeWindow(mLayout.get(), 3);
    WAnimationParser::loadAnimationFromFile("anims/tutorial/main_game.xml", mLayout.get());
    if (Node* root = mManager->getRoot()) root->addChild(mLayout.get());
    mScene = scene;
    mDelay = 0;
    mWaitFirstWord = false;
    WScene::applyLocalization(mLayout.get());
    mStage = 2;
    endStage();
    mStage = 3;
    setStage(1);
}

void WMainGameTutorial::endStage() {
    if (mStage < 1) return;
    if (Node* stage = stageNode(mLayout.get(), mStage)) stage->setVisible(false);
}

void WMainGameTutorial::setStage(int stage) {
    endStage();
    mDelay = kTapDelay;
    if (stage < 0 || stage > 3) {
        mStage = -1;
        mScene->resumeBy(this);
        mLayout->removeFromParent();
        return;
    }
    mScene->pauseBy(this);
    mStage = stage;
    Node* node = stageNode(mLayout.get(), stage);
    if (node == nullptr) return;
    node->setVisible(true);
    if (Node* cloud = WUtils::getChildByNameRecursevly(node, "CLOUD")) cloud->setScale(0);
    WAnimationParser::loadAnimationFromFile("anims/tutorial/cloud.xml", node);
    Node* area = WUtils::getChildByNameRecursevly(node, "BKG");
    if (area && mWiredAreas.insert(area).second) {
        onTap(area, [this, stage](Touch* touch, Event* event) { onStageTapped(stage, touch, event); });
    }
}

void WMainGameTutorial::onStageTapped(int stage, Touch* touch, Event* event) {
    if (mDelay > 0 || mStage != stage) return;
    if (stage == 1)
        setSkipStage(touch, event);
    else
        setStage(stage + 1);
}

void WMainGameTutorial::setSkipStage(Touch* touch, Event* event) {
    mWaitFirstWord = true;
    endStage();
    mScene->resumeBy(this);
    mLayout->removeFromParent();
    if (mScene->onTouchBegin(touch, event)) mScene->onTouchEnded(touch, event);
}

void WMainGameTutorial::update(float dt) {
    if (mDelay > 0) mDelay -= dt;
    if (mWaitFirstWord && mScene->getCompleteWords() == 1) {
        mWaitFirstWord = false;
        mLayout->stopAllActions();
        mLayout->unscheduleAllCallbacks();
        mLayout->setOpacity(0);
        if (Node* root = mManager->getRoot(); root && mLayout->getParent() == nullptr) root->addChild(mLayout.get());
        setStage(mStage + 1);
    }
}

// --- Win-dialog tutorial -------------------------------------------------------------------------

WWinGameTutorial::~WWinGameTutorial() {
    if (mLayout) mLayout->removeFromParent();
}

void WWinGameTutorial::init() {
    mLayout = layout::load("interface/tutorial/win_dialog.csb");
    if (!mLayout) mLayout = Node::create();
    coverWholeWindow(mLayout.get(), 1);
    WAnimationParser::loadAnimationFromFile("anims/tutorial/main_game.xml", mLayout.get());
    if (Node* root = mManager->getRoot()) root->addChild(mLayout.get(), 5);
    mDelay = kTapDelay;
    Node* stage = stageNode(mLayout.get(), 1);
    if (stage == nullptr) return;
    stage->setVisible(true);
    if (Node* area = WUtils::getChildByNameRecursevly(stage, "BKG")) {
        onTap(area, [this](Touch*, Event*) {
            if (mDelay <= 0) skip();
        });
    }
}

void WWinGameTutorial::update(float dt) {
    if (mDelay > 0) mDelay -= dt;
}

void WWinGameTutorial::skip() { mLayout->removeFromParent(); }
