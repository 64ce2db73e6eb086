/*
 * Builds a button from three stacked sprites and a title, and shows one sprite according to the
 * press state that Widget works out from touches. The normal sprite gives the natural size, and
 * onSizeChanged stretches all three to the button's current size. A state without a texture of its
 * own falls back to the normal sprite. Zooming on press animates these children, and both it and
 * onSizeChanged derive the sprites' scale from the button's size.
 */
#include "engine/ui/Button.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace engine::ui {

namespace {

constexpr int kZoomTag = 0x200;
constexpr float kZoomDuration = 0.05f;

void loadInto(Sprite* sprite, const std::string& path) {
    // An empty path or a failed load clears the texture, and the press state methods read that
    // null as "no picture for this state".
    if (path.empty() || !sprite->setTexture(path)) sprite->setTexture(nullptr);
}

}  // namespace

Button* Button::create() { return createObject<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return createObject<Button>(normal, pressed, disabled);
}

bool Button::init() { return init("", "", ""); }

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!Widget::init()) return false;
    mNormal = Sprite::create();
    mPressed = Sprite::create();
    mDisabled = Sprite::create();
    mTitle = Label::createWithTTF("", "", 24, {}, TextHAlignment::Center, TextVAlignment::Center);
    // All four children must exist before ignoreContentAdaptWithSize below, because it measures
    // mNormal and calls onSizeChanged, which uses every one of them.
    if (!mNormal || !mPressed || !mDisabled || !mTitle) return false;
    addChild(mNormal, -2);
    addChild(mPressed, -2);
    addChild(mDisabled, -2);
    addChild(mTitle, -1);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(true);
    loadTextures(normal, pressed, disabled);
    return true;
}

// Sizes come before the press state, since zoomTo reads the content size. The state is applied
// again because a new texture can change which sprite should show.
void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    mNormalPath = normal;
    mPressedPath = pressed;
    mDisabledPath = disabled;
    loadInto(mNormal, normal);
    loadInto(mPressed, pressed);
    loadInto(mDisabled, disabled);
    updateContentSizeFromRenderer();
    refreshPressState();
}

// The single loaders pass the stored paths back in, so loadTextures assigns those strings to
// themselves, which leaves them unchanged.
void Button::loadTextureNormal(const std::string& path) { loadTextures(path, mPressedPath, mDisabledPath); }
void Button::loadTexturePressed(const std::string& path) { loadTextures(mNormalPath, path, mDisabledPath); }
void Button::loadTextureDisabled(const std::string& path) { loadTextures(mNormalPath, mPressedPath, path); }

void Button::setTitleText(const std::string& text) { mTitle->setString(text); }
std::string Button::getTitleText() const { return mTitle->getString(); }
void Button::setTitleFontName(const std::string& path) { mTitle->setFontPath(path); }
void Button::setTitleFontSize(float size) { mTitle->setFontSize(size); }
void Button::setTitleColor(Color4B color) { mTitle->setTextColor(color); }

// Goes by visibility, so a pressed button without a pressed texture reports the normal sprite.
Sprite* Button::getCurrentRenderer() const {
    if (mPressed->isVisible()) return mPressed;
    if (mDisabled->isVisible()) return mDisabled;
    return mNormal;
}

Size Button::getVirtualRendererSize() const { return mNormal->getContentSize(); }

void Button::onSizeChanged() {
    const Size size = getContentSize();
    for (Sprite* s : {mNormal, mPressed, mDisabled}) {
        s->setPosition(size.width / 2, size.height / 2);
        const Size natural = s->getContentSize();
        // A sprite without a texture can have no size, and dividing by it would give an infinite
        // scale. A 100 wide sprite in a 200 wide button gets 2.
        if (natural.width > 0 && natural.height > 0)
            s->setScale(size.width / natural.width, size.height / natural.height);
    }
    mTitle->setPosition(size.width / 2, size.height / 2);
}

void Button::zoomTo(float scale) {
    // The look zooms, not the button node, so layouts and scripts keep their own scale of the button.
    for (Node* n : {static_cast<Node*>(mNormal), static_cast<Node*>(mPressed), static_cast<Node*>(mDisabled),
                    static_cast<Node*>(mTitle)}) {
        // A quick press and release would otherwise leave two zooms pulling the same node towards
        // different scales.
        n->stopActionByTag(kZoomTag);
        // The zoom multiplies the fitted scale instead of replacing it: a 100 wide sprite in a 200
        // wide button has base 2, so a zoom to 1.1 ends at 2.2. The title is not stretched, so its
        // base is 1.
        const float baseX =
            n == mTitle ? 1.f
                        : (n->getContentSize().width > 0 ? getContentSize().width / n->getContentSize().width : 1.f);
        const float baseY =
            n == mTitle ? 1.f
                        : (n->getContentSize().height > 0 ? getContentSize().height / n->getContentSize().height : 1.f);
        Action* zoom = ScaleTo::create(kZoomDuration, baseX * scale, baseY * scale);
        zoom->setTag(kZoomTag);
        n->runAction(zoom);
    }
}

void Button::onPressStateChangedToNormal() {
    mNormal->setVisible(true);
    mPressed->setVisible(false);
    mDisabled->setVisible(false);
    if (mPressedAction) zoomTo(1);
}

// The normal sprite stays visible when there is no pressed texture, so the button does not vanish
// while held.
void Button::onPressStateChangedToPressed() {
    const bool hasPressed = mPressed->getTexture() != nullptr;
    mNormal->setVisible(!hasPressed);
    mPressed->setVisible(hasPressed);
    mDisabled->setVisible(false);
    if (mPressedAction) zoomTo(1 + mZoomScale);
}

void Button::onPressStateChangedToDisabled() {
    const bool hasDisabled = mDisabled->getTexture() != nullptr;
    mNormal->setVisible(!hasDisabled);
    mPressed->setVisible(false);
    mDisabled->setVisible(hasDisabled);
    for (Node* n : {static_cast<Node*>(mNormal), static_cast<Node*>(mPressed), static_cast<Node*>(mDisabled),
                    static_cast<Node*>(mTitle)})
        n->stopActionByTag(kZoomTag);
    // A zoom stopped midway leaves the sprites partly enlarged; this puts them back to their
    // fitted scale at once.
    onSizeChanged();
}

}  // namespace engine::ui
