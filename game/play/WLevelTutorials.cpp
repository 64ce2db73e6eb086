#include "play/WLevelTutorials.h"

#include "board/WGameCell.h"
#include "board/WGameGrid.h"
#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "core/WUtils.h"
#include "play/WGameScene.h"
#include "play/WKeyboardPlay.h"
#include "screens/WAnimationParser.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/LayoutFile.h"
#include "engine/Scene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

using namespace engine;

namespace {

constexpr float kTapDelay = 0.7f;
// Room left around the tiles stage 1 asks for, and between them and its cloud.
constexpr float kBoardMargin = 12;
constexpr float kCloudGap = 10;

// A listener on a tap area that claims every touch and reports its end.
void onTap(Node* area, std::function<void(Touch*, Event*)> ended) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = std::move(ended);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, area);
}

// Keys on a guide, heard before anything under it: a typed letter (its text) and Enter or Escape (empty text)
// go to pressed, which answers whether it took them. What it takes goes no further.
void onKeys(Node* layout, const std::function<bool(const std::string&)>& pressed) {
    EventListenerKeyboard* keys = EventListenerKeyboard::create();
    keys->onTextInput = [pressed](const std::string& text, Event* event) {
        if (pressed(text)) event->stopPropagation();
    };
    // On release, as the dialogs under a guide take their keys.
    keys->onKeyReleased = [pressed](KeyCode key, Event* event) {
        if ((key == KeyCode::Back || key == KeyCode::Enter) && pressed({})) event->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layout);
}

// A board piece's box in the world: its picture is centred on its origin.
Rect worldBox(const Node* piece) {
    const Size s = piece->getContentSize();
    return piece->getNodeToWorldTransform().apply(Rect{-s.width / 2, -s.height / 2, s.width, s.height});
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.size.width <= 0 || a.size.height <= 0) return b;
    const float minX = std::min(a.getMinX(), b.getMinX()), minY = std::min(a.getMinY(), b.getMinY());
    return {minX, minY, std::max(a.getMaxX(), b.getMaxX()) - minX, std::max(a.getMaxY(), b.getMaxY()) - minY};
}

// What stage 1 asks the player to tap, in the world: the tiles dealt and the answer cells they go to.
Rect boardBox(const WGamePlane* plane) {
    Rect box;
    const WGameGrid* row = plane->getWordGrid();
    for (int i = 0; i < row->getCount(); ++i) box = unite(box, worldBox(row->getCell(i)));
    for (int i = 0; i < plane->letterCount(); ++i) {
        if (plane->getLetter(i)->isVisible()) box = unite(box, worldBox(plane->getLetter(i)));
    }
    return box;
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
    // The tap listeners on the layout capture this tutorial, so the layout must leave the tree
    // with it.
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
    onKeys(mLayout.get(), [this](const std::string& text) { return onStageKey(text); });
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
    if (stage == 1) showBoard(node);
    WAnimationParser::loadAnimationFromFile("anims/tutorial/cloud.xml", node);
    Node* area = WUtils::getChildByNameRecursevly(node, "BKG");
    if (area && mWiredAreas.insert(area).second) {
        onTap(area, [this, stage](Touch* touch, Event* event) { onStageTapped(stage, touch, event); });
    }
}

// Stage 1 asks for the board's tiles: they and the answer row stand bright in the dim, and the cloud goes
// under them, inside the screen, whatever its shape and however many rows the tiles take.
void WMainGameTutorial::showBoard(Node* stage) {
    const Rect board = boardBox(mScene->getPlane());
    if (board.size.width <= 0) return;
    const Rect bright{board.getMinX() - kBoardMargin, board.getMinY() - kBoardMargin,
                      board.size.width + 2 * kBoardMargin, board.size.height + 2 * kBoardMargin};
    if (auto* dim = dynamic_cast<LayerColor*>(WUtils::getChildByNameRecursevly(stage, "BKG")))
        dim->setCutOut(dim->getWorldToNodeTransform().apply(bright));
    Node* cloud = WUtils::getChildByNameRecursevly(stage, "CLOUD");
    if (cloud == nullptr || cloud->getParent() == nullptr) return;
    const Size size = cloud->getContentSize();
    const Size screen = Director::getInstance()->getWinSize();
    // The cloud's picture is anchored at its centre.
    const float top = std::min(bright.getMinY() - kCloudGap, screen.height);
    const float y = std::max(top - size.height / 2, size.height / 2);
    const float x = std::clamp(bright.getMidX(), size.width / 2, screen.width - size.width / 2);
    cloud->setPosition(cloud->getParent()->convertToNodeSpace({x, y}));
}

// A typed letter, Enter or Escape does what a tap does: after the stage's delay it moves the guide on, and the
// letter that closes stage 1 is typed on the board as the tap there acts on it. On the later stages the player
// is typing the next word: a letter ends the guide at once and is typed, so no key of that word is lost.
bool WMainGameTutorial::onStageKey(const std::string& text) {
    if (mStage < 1 || mLayout->getParent() == nullptr) return false;
    const bool letter = !text.empty();
    if (letter && mStage > 1) {
        setStage(-1);
        typeOnBoard(mScene->getPlane(), text);
        return true;
    }
    if (mDelay > 0) return true;
    if (mStage == 1) {
        leaveFirstStage();
        if (letter) typeOnBoard(mScene->getPlane(), text);
    } else {
        setStage(mStage + 1);
    }
    return true;
}

void WMainGameTutorial::onStageTapped(int stage, Touch* touch, Event* event) {
    // Each listener keeps the number of the stage it was made for, so a tap that reaches the area
    // of a stage no longer current does nothing.
    if (mDelay > 0 || mStage != stage) return;
    if (stage == 1)
        setSkipStage(touch, event);
    else
        setStage(stage + 1);
}

void WMainGameTutorial::setSkipStage(Touch* touch, Event* event) {
    leaveFirstStage();
    if (mScene->onTouchBegin(touch, event)) mScene->onTouchEnded(touch, event);
}

void WMainGameTutorial::leaveFirstStage() {
    mWaitFirstWord = true;
    endStage();
    mScene->resumeBy(this);
    mLayout->removeFromParent();
}

void WMainGameTutorial::update(float dt) {
    if (mDelay > 0) mDelay -= dt;
    // The flag makes this a one-time step; without it the guide would advance on every frame while
    // the count stands at 1.
    if (mWaitFirstWord && mScene->getCompleteWords() == 1) {
        mWaitFirstWord = false;
        mLayout->stopAllActions();
        mLayout->unscheduleAllCallbacks();
        mLayout->setOpacity(0);
        // setSkipStage took the layout out of the tree, but mLayout still holds it, so the same
        // node can be put back.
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
    // Enter and Escape move the cloud on as a tap does; the dialog under it hears them only once it is gone.
    onKeys(mLayout.get(), [this](const std::string& text) {
        if (!text.empty() || mLayout->getParent() == nullptr) return false;
        if (mDelay <= 0) skip();
        return true;
    });
}

void WWinGameTutorial::update(float dt) {
    if (mDelay > 0) mDelay -= dt;
}

// Only detaches the layout; mLayout keeps it until the tutorial itself is destroyed.
void WWinGameTutorial::skip() { mLayout->removeFromParent(); }
