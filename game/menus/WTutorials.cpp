#include "menus/WTutorials.h"

#include "board/WGameCell.h"
#include "board/WGameLetter.h"
#include "board/WGamePlane.h"
#include "screens/WAnimationParser.h"

#include "engine/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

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
    const float edge = target->getContentSize().height / 2 - kTipInset;
    const Vec2 below = parent->convertToNodeSpace(target->convertToWorldSpace({0, -edge}));
    const Vec2 above = parent->convertToNodeSpace(target->convertToWorldSpace({0, edge}));
    const Size hand = mPointer->getContentSize();
    const Rect handBelow(below.x - hand.width / 2, below.y - hand.height, hand.width, hand.height);
    const Rect handAbove(above.x - hand.width / 2, above.y, hand.width, hand.height);
    // Both sides in one pass over the tiles, with nothing kept: this runs every frame.
    bool hidesBelow = false, hidesAbove = false;
    for (int i = 0; i < mPlane->letterCount(); ++i) {
        WGameLetter* tile = mPlane->getLetter(i);
        if (tile == target || tile->isInWord() || !tile->isVisible()) continue;
        const Rect r = box(tile);
        hidesBelow = hidesBelow || handBelow.intersectsRect(r);
        hidesAbove = hidesAbove || handAbove.intersectsRect(r);
    }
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
