/*
 * Wraps a label as a widget that either takes the text's natural size or wraps and aligns the text
 * in a fixed area. Setters that can change the text's extent measure it again through
 * updateContentSizeFromRenderer, while colour and alignment go straight to the label. The label's
 * dimensions hold the fixed area and are zero in natural mode.
 */
#include "engine/ui/Text.h"

#include "engine/Label.h"

namespace engine::ui {

Text* Text::create() { return createObject<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontPath, float fontSize) {
    return createObject<Text>(text, fontPath, fontSize);
}

bool Text::init() { return init("", "", 24); }

bool Text::init(const std::string& text, const std::string& fontPath, float fontSize) {
    if (!Widget::init()) return false;
    mLabel = Label::createWithTTF(text, fontPath, fontSize);
    if (mLabel == nullptr) return false;
    addChild(mLabel);
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    mLabel->setString(text);
    // Resizes the widget only in natural mode; with a fixed area it just lays the label out again.
    updateContentSizeFromRenderer();
}

const std::string& Text::getString() const { return mLabel->getString(); }

void Text::setFontName(const std::string& path) {
    mLabel->setFontPath(path);
    updateContentSizeFromRenderer();
}

const std::string& Text::getFontName() const { return mLabel->getFontPath(); }

void Text::setFontSize(float size) {
    mLabel->setFontSize(size);
    updateContentSizeFromRenderer();
}

float Text::getFontSize() const { return mLabel->getFontSize(); }

void Text::setTextColor(Color4B color) { mLabel->setTextColor(color); }
Color4B Text::getTextColor() const { return mLabel->getTextColor(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    // The label takes both alignments together, so the other one is read back and passed
    // unchanged.
    mLabel->setAlignment(alignment, mLabel->getVerticalAlignment());
}

TextHAlignment Text::getTextHorizontalAlignment() const { return mLabel->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    mLabel->setAlignment(mLabel->getHorizontalAlignment(), alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const { return mLabel->getVerticalAlignment(); }

void Text::setTextAreaSize(Size size) {
    // One missing side is enough to choose natural size: 200x0 does not mean a fixed width with
    // free height.
    const bool natural = size.width <= 0 || size.height <= 0;
    ignoreContentAdaptWithSize(natural);
    // Also needed in natural mode. The call above measures the label while it still has the old
    // area and only then clears that area, so this second pass picks up the true natural size.
    setContentSize(size);
}

Size Text::getTextAreaSize() const { return mLabel->getDimensions(); }

Size Text::getVirtualRendererSize() const { return mLabel->getContentSize(); }

void Text::onSizeChanged() {
    // A fixed area wraps and aligns the text in it; otherwise the text takes its natural size.
    const Size area = isIgnoreContentAdaptWithSize() ? Size{} : getContentSize();
    // Skips the label when the area is unchanged, as on every text change in natural mode, where
    // both are zero.
    if (!(mLabel->getDimensions() == area)) mLabel->setDimensions(area);
    const Size size = getContentSize();
    mLabel->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine::ui
