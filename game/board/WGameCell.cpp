/*
 * Builds a board cell from one frame sprite and keeps the cell's content size equal to the
 * picture's, which the grid divides by to scale it.
 */
#include "board/WGameCell.h"

#include "engine/Sprite.h"

namespace {

const char* const kDefaultBorder = "graphics/episodes/shared/game/dotted_border.png";

}  // namespace

WGameCell* WGameCell::create() { return engine::createObject<WGameCell>(); }

bool WGameCell::init() {
    if (!WNode::init()) return false;
    setCascadeOpacityEnabled(true);
    mBorder = engine::Sprite::create(kDefaultBorder);
    if (mBorder == nullptr) return false;
    addChild(mBorder, 0);
    setContentSize(mBorder->getContentSize());
    return true;
}

// A picture that fails to load leaves the size alone; the scale is never adjusted here, so the
// caller must redo it.
void WGameCell::setTexture(const std::string& path) {
    if (mBorder && mBorder->setTexture(path)) setContentSize(mBorder->getContentSize());
}

bool WGameCell::isTouched(const engine::Vec2& p) {
    if (mBorder == nullptr) return false;
    const engine::Size size = mBorder->getContentSize();
    return mBorder->getNodeToWorldTransform().apply(engine::Rect{0, 0, size.width, size.height}).containsPoint(p);
}
