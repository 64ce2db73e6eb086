/*
 * Shows one picture in a sprite child stretched to the widget's size, which follows the picture
 * while content size is ignored.
 */
#include "engine/ui/ImageView.h"

#include "engine/Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() { return createObject<ImageView>(); }
ImageView* ImageView::create(const std::string& path) { return createObject<ImageView>(path); }

bool ImageView::init() {
    if (!Widget::init()) return false;
    mSprite = Sprite::create();
    if (mSprite == nullptr) return false;
    addChild(mSprite, -1);
    // Needs mSprite in place, since it measures the sprite and then lays it out.
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::init(const std::string& path) {
    if (!init()) return false;
    loadTexture(path);
    return true;
}

void ImageView::loadTexture(const std::string& path) {
    mPath = path;
    // On failure the picture is cleared, but mPath keeps the requested path.
    if (path.empty() || !mSprite->setTexture(path)) mSprite->setTexture(nullptr);
    updateContentSizeFromRenderer();
}

Size ImageView::getVirtualRendererSize() const { return mSprite->getContentSize(); }

void ImageView::onSizeChanged() {
    const Size size = getContentSize();
    const Size natural = mSprite->getContentSize();
    mSprite->setPosition(size.width / 2, size.height / 2);
    // Each axis scales alone, so proportions can change: a 64x64 picture in a 200x100 widget gets
    // 3.125 and 1.5625.
    if (natural.width > 0 && natural.height > 0)
        mSprite->setScale(size.width / natural.width, size.height / natural.height);
}

}  // namespace engine::ui
