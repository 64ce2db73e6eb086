/*
 * Shows a bar by cutting its picture to the filled percentage and pinning that piece to the
 * starting edge. Changes of picture, percentage, direction or size all end in onSizeChanged, which
 * works out the piece again from the whole texture.
 */
#include "engine/ui/LoadingBar.h"

#include "engine/Sprite.h"
#include "engine/Texture2D.h"

#include <algorithm>

namespace engine::ui {

LoadingBar* LoadingBar::create() { return createObject<LoadingBar>(); }
LoadingBar* LoadingBar::create(const std::string& path, float percent) {
    return createObject<LoadingBar>(path, percent);
}

bool LoadingBar::init() { return init("", 100); }

bool LoadingBar::init(const std::string& path, float percent) {
    if (!Widget::init()) return false;
    mSprite = Sprite::create();
    if (mSprite == nullptr) return false;
    addChild(mSprite, -1);
    ignoreContentAdaptWithSize(true);
    // Set before loadTexture, whose layout step already reads the percentage.
    mPercent = std::clamp(percent, 0.f, 100.f);
    loadTexture(path);
    return true;
}

void LoadingBar::loadTexture(const std::string& path) {
    mPath = path;
    if (path.empty() || !mSprite->setTexture(path)) mSprite->setTexture(nullptr);
    updateContentSizeFromRenderer();
}

void LoadingBar::setPercent(float percent) {
    mPercent = std::clamp(percent, 0.f, 100.f);
    onSizeChanged();
}

void LoadingBar::setDirection(Direction direction) {
    mDirection = direction;
    onSizeChanged();
}

// Measures the texture, not the sprite, because the sprite is cut to the filled part and would
// make the widget shrink with the percentage.
Size LoadingBar::getVirtualRendererSize() const {
    Texture2D* texture = mSprite->getTexture();
    return texture ? texture->getContentSize() : Size{};
}

void LoadingBar::onSizeChanged() {
    Texture2D* texture = mSprite->getTexture();
    if (texture == nullptr) return;
    // Shows the filled share of the picture, from the chosen edge, fitted to the widget's size.
    const Size natural = texture->getContentSize();
    const Size size = getContentSize();
    // For a 200 wide picture at 25 percent, shown is 50. Filling from the right then starts the
    // cut at 150, and the anchor and position hold its right end at the widget's right edge.
    const float shown = natural.width * mPercent / 100.f;
    const bool fromLeft = mDirection == Direction::Left;
    mSprite->setTextureRect({fromLeft ? 0.f : natural.width - shown, 0, shown, natural.height});
    mSprite->setAnchorPoint({fromLeft ? 0.f : 1.f, 0.5f});
    mSprite->setPosition(fromLeft ? 0.f : size.width, size.height / 2);
    // The scale uses the full picture width, not the cut one: in a 400 wide widget it is 2, so the
    // 50 wide piece covers 100, a quarter of the bar.
    mSprite->setScale(size.width / natural.width, size.height / natural.height);
}

}  // namespace engine::ui
