/*
 * Builds a letter tile from a picture and a text, and carries it between its slot and an answer
 * cell. A move first changes the links, so the grid reads the new word at once, while the picture
 * follows when updatePos runs, directly or halfway through fadeToCell. The picture also sets the
 * content size that updatePos scales by, so a tile given a new look needs another updatePos to
 * keep its side.
 */
#include "board/WGameLetter.h"

#include "board/WGameCell.h"
#include "core/WUtils.h"

#include "engine/Actions.h"
#include "engine/Sprite.h"
#include "engine/ui/Text.h"

#include <new>

namespace {

const char* const kDefaultBackground = "graphics/episodes/shared/game/letter_bg.png";
const char* const kFont = "fonts/firasans.ttf";
constexpr float kFontSize = 110;
constexpr engine::Color4B kTextColor{73, 73, 73, 255};

}  // namespace

WGameLetter* WGameLetter::create(char16_t letter, const std::string& backgroundPath) {
    auto* tile = new (std::nothrow) WGameLetter();
    if (tile == nullptr) return nullptr;
    if (!tile->init(letter, backgroundPath)) {
        tile->release();
        return nullptr;
    }
    tile->autorelease();
    return tile;
}

WGameLetter* WGameLetter::createWithLayout(char16_t letter, const std::string& layoutPath) {
    auto* tile = new (std::nothrow) WGameLetter();
    if (tile == nullptr) return nullptr;
    if (!tile->WNode::init()) {
        tile->release();
        return nullptr;
    }
    tile->setCascadeOpacityEnabled(true);
    tile->mLetter = letter;
    // The letter must be set by now, because loadFromFile writes it into the layout's text.
    tile->loadFromFile(layoutPath);
    tile->autorelease();
    return tile;
}

bool WGameLetter::init(char16_t letter, const std::string& backgroundPath) {
    if (!WNode::init()) return false;
    // Fading the tile has to fade its picture and its letter.
    setCascadeOpacityEnabled(true);
    mLetter = letter;
    mBackground = engine::Sprite::create(backgroundPath.empty() ? kDefaultBackground : backgroundPath);
    if (mBackground == nullptr) return false;
    mText = engine::ui::Text::create(WUtils::toU8String(std::u16string(1, letter)), kFont, kFontSize);
    if (mText == nullptr) return false;
    mText->setPosition(0, -10);
    mText->setTextColor(kTextColor);
    setContentSize(mBackground->getContentSize());
    // Both keep their centred anchor: the picture is centred on the tile's position.
    addChild(mBackground, 0);
    addChild(mText, 1);
    return true;
}

void WGameLetter::loadFromFile(const std::string& layoutPath) {
    WNode::loadFromFile(layoutPath);
    mBackground = dynamic_cast<engine::Sprite*>(WUtils::getChildByNameRecursevly(this, "BACKGROUND"));
    if (mBackground) setContentSize(mBackground->getContentSize());
    mText = dynamic_cast<engine::ui::Text*>(WUtils::getChildByNameRecursevly(this, "TEXT"));
    if (mText) mText->setString(WUtils::toU8String(std::u16string(1, mLetter)));
    mGivenMark = WUtils::findOptionalChild(this, "GIVEN");
    // The new picture and mark know nothing of the lock, so its look is applied again.
    setLocked(mLocked);
}

void WGameLetter::setLocked(bool locked) {
    mLocked = locked;
    // White leaves the picture's own colours, and so also wipes the tint that
    // WGamePlane::showFound gives a found word.
    if (mBackground) mBackground->setColor(locked ? kGivenTint : engine::Color3B{255, 255, 255});
    if (mGivenMark) mGivenMark->setVisible(locked);
}

void WGameLetter::setTexture(const std::string& path) {
    if (mBackground && mBackground->setTexture(path)) setContentSize(mBackground->getContentSize());
}

bool WGameLetter::isTouched(const engine::Vec2& p) {
    if (mBackground == nullptr) return false;
    const engine::Size size = mBackground->getContentSize();
    return mBackground->getNodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height}).containsPoint(p);
}

void WGameLetter::setParent(WGameCell* cell) {
    // Only clear a link that is really ours: a tile left over from an earlier word may still name a
    // cell that another tile holds now.
    if (mCell && mCell->getLetter() == this) mCell->setLetter(nullptr);
    mCell = cell;
    if (mCell) mCell->setLetter(this);
}

void WGameLetter::setDefCell(WGameCell* cell) {
    mDefCell = cell;
    setParent(cell);
    updatePos();
}

// The slot is free to return to: setParent emptied it when the tile left, and WGamePlane::select
// fills only answer cells.
void WGameLetter::resetToDef() { setParent(mDefCell); }

void WGameLetter::fadeToCell(float fade) {
    // The stored action is run again below, so an earlier run of it has to end first.
    stopAllActions();
    // The callback reads mCell when it runs, so a tile relinked during the fade out lands on its
    // latest cell.
    if (!mFadeToCell || mFadeToCellTime != fade) {
        // Held by the tile, which the call's raw pointer back to it therefore outlives.
        mFadeToCell =
            engine::Sequence::create({engine::FadeOut::create(fade), engine::CallFunc::create([this] { updatePos(); }),
                                      engine::FadeIn::create(fade)});
        mFadeToCellTime = fade;
    }
    runAction(mFadeToCell.get());
}

void WGameLetter::updatePos() {
    if (mCell == nullptr) return;
    mCell->setLetter(this);
    setPosition(mCell->getPosition());
    const float width = getContentSize().width;
    // A picture 160 wide on a cell of side 120 is scaled by 0.75; a width of zero keeps the old
    // scale.
    if (width > 0) setScale(mCell->getSize() / width);
}

// updatePos copies the cell's position unchanged, so comparing for equality is enough.
bool WGameLetter::isPlaced() const { return mCell != nullptr && getPosition() == mCell->getPosition(); }

// Both grids count from 0, so the index alone does not tell a slot from an answer cell.
int WGameLetter::getCurrentIndex() const { return mCell ? mCell->getIndex() : -1; }

void WGameLetter::reset() {
    mCell = nullptr;
    mDefCell = nullptr;
    stopAllActions();
    // A tile stopped in the middle of a fade would otherwise stay partly transparent.
    setOpacity(255);
    setLocked(false);  // plain again: a found word's tint and a hint's look go with their word
}
