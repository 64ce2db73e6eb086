#include "menus/WTutorials.h"

#include "board/WGameCell.h"
#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "core/WUtils.h"
#include "play/WGameScene.h"
#include "screens/WAnimationParser.h"
#include "screens/WScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayoutFile.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

// --- Level tutorial ------------------------------------------------------------------------------

WMainGameTutorial::~WMainGameTutorial() {
    if (mLayout) mLayout->removeFromParent();
}

void WMainGameTutorial::init(WGameScene* scene) {
    mLayout = layout::load("interface/tutorial/main_game.csb");
    if (!mLayout) mLayout = Node::create();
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

// --- Board pointer -------------------------------------------------------------------------------

namespace {

// How far the fingertip reaches up into the tile it points at.
constexpr float kTipInset = 14;

}  // namespace

WGamePlaneTutorial::WGamePlaneTutorial() {
    mPointer = Sprite::create("graphics/tutorial/point.png");
    if (!mPointer) mPointer = Sprite::create();
    mPointer->setName("POINT");
    // Held by the fingertip, the top centre of the picture, so the hand hangs below what it points at
    // and its pulse keeps the tip in place.
    mPointer->setAnchorPoint({0.5f, 0.985f});
    WAnimationParser::loadAnimationFromFile("anims/tutorial/point.xml", mPointer.get());
}

WGamePlaneTutorial::~WGamePlaneTutorial() { mPointer->removeFromParent(); }

void WGamePlaneTutorial::init(WGamePlane* plane, const std::u16string& word) {
    mPlane = plane;
    mWord = word;
    if (Node* root = mManager->getRoot()) root->addChild(mPointer.get(), 10);
}

void WGamePlaneTutorial::update(float) {
    if (mPlane == nullptr) return;
    const std::u16string row = mPlane->getWord();
    if (row == mWord) return;
    std::size_t j = 0;
    while (j < row.size() && j < mWord.size() && row[j] == mWord[j]) ++j;
    WGameLetter* target = nullptr;
    if (j < row.size() && j < mWord.size()) {
        for (int i = 0; i < mPlane->letterCount() && target == nullptr; ++i) {
            WGameLetter* tile = mPlane->getLetter(i);
            if (row[j] == u'_') {
                if (!tile->isInWord() && tile->getLetter() == mWord[j]) target = tile;
            } else if (tile->isInWord() && tile->getCurrentIndex() == static_cast<int>(j)) {
                target = tile;
            }
        }
    }
    if (target == nullptr) {
        // Nothing free to tap: point at the tile in the first cell that holds a wrong letter.
        for (std::size_t k = 0; k < row.size() && k < mWord.size() && target == nullptr; ++k) {
            if (row[k] == u'_' || row[k] == mWord[k]) continue;
            for (int i = 0; i < mPlane->letterCount(); ++i) {
                WGameLetter* tile = mPlane->getLetter(i);
                if (tile->isInWord() && tile->getCurrentIndex() == static_cast<int>(k)) target = tile;
            }
        }
    }
    Node* parent = mPointer->getParent();
    if (target == nullptr || parent == nullptr) return;
    // The fingertip touches the tile's lower edge (or, coming down, its upper edge): the letter itself stays
    // in sight. A tile of the first row is pointed at from below, so the answer row stays in sight; a tile
    // of a lower row from above, so the line of help under the board does. The other way round when the
    // hand would hide another free tile there and not on the other side.
    auto box = [parent](WGameLetter* tile) {
        const Size t = tile->getContentSize();
        const Vec2 a = parent->convertToNodeSpace(tile->convertToWorldSpace({-t.width / 2, -t.height / 2}));
        const Vec2 b = parent->convertToNodeSpace(tile->convertToWorldSpace({t.width / 2, t.height / 2}));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    std::vector<Rect> others;
    for (int i = 0; i < mPlane->letterCount(); ++i) {
        WGameLetter* tile = mPlane->getLetter(i);
        if (tile != target && !tile->isInWord() && tile->isVisible()) others.push_back(box(tile));
    }
    const float edge = target->getContentSize().height / 2 - kTipInset;
    const Vec2 below = parent->convertToNodeSpace(target->convertToWorldSpace({0, -edge}));
    const Vec2 above = parent->convertToNodeSpace(target->convertToWorldSpace({0, edge}));
    const Size hand = mPointer->getContentSize();
    auto hides = [&others](const Rect& r) {
        return std::any_of(others.begin(), others.end(), [&r](const Rect& o) { return r.intersectsRect(o); });
    };
    const bool hidesBelow = hides({below.x - hand.width / 2, below.y - hand.height, hand.width, hand.height});
    const bool hidesAbove = hides({above.x - hand.width / 2, above.y, hand.width, hand.height});
    // A lower row: some tile of this word has its home slot above the target's, wherever it is now.
    bool lowerRow = false;
    if (WGameCell* home = target->getDefCell()) {
        const float homeY = home->convertToWorldSpace({0, 0}).y;
        for (int i = 0; i < mPlane->letterCount() && !lowerRow; ++i) {
            WGameLetter* tile = mPlane->getLetter(i);
            if (tile->isVisible() && tile->getDefCell())
                lowerRow =
                    tile->getDefCell()->convertToWorldSpace({0, 0}).y > homeY + target->getContentSize().height / 2;
        }
    }
    bool fromAbove = lowerRow;
    if (fromAbove ? (hidesAbove && !hidesBelow) : (hidesBelow && !hidesAbove)) fromAbove = !fromAbove;
    mPointer->setRotation(fromAbove ? 180 : 0);
    mPointer->setPosition(fromAbove ? above : below);
}
