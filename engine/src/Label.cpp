/*
 * Shows a string as one texture on one quad. The request holds text, font, size, box and
 * alignment; changing it leads to updateContent, which takes a prepared picture or has the
 * Director's rasterizer draw one, then sets the node's content size. Text colour is not in the
 * request: it is multiplied in at draw time, so changing it draws no new picture.
 */
#include "engine/Label.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

#include <algorithm>

namespace engine {

Label* Label::createWithTTF(const std::string& text, const std::string& fontPath, float fontSize, Size dimensions,
                            TextHAlignment hAlign, TextVAlignment vAlign) {
    return createObject<Label>(text, fontPath, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init() {
    // Anchored in the middle, the label keeps its centre in place when a new text changes its
    // size.
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Label::init(const std::string& text, const std::string& fontPath, float fontSize, Size dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!init()) return false;
    mRequest = {text, fontPath, fontSize, dimensions, hAlign, vAlign};
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == mRequest.text) return;
    mRequest.text = text;
    updateContent();
}

void Label::setFontPath(const std::string& path) {
    // Prepared pictures are looked up by text alone, so those drawn with the old font must go
    // before updateContent searches them. The setters for size, box and alignment do the same.
    mPrepared.clear();
    mRequest.fontPath = path;
    updateContent();
}

void Label::setFontSize(float size) {
    mPrepared.clear();
    mRequest.fontSize = size;
    updateContent();
}

void Label::setDimensions(Size dimensions) {
    mPrepared.clear();
    mRequest.dimensions = dimensions;
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    mPrepared.clear();
    mRequest.hAlign = hAlign;
    mRequest.vAlign = vAlign;
    updateContent();
}

void Label::setTextColor(Color4B color) {
    if (color == mTextColor) return;
    mTextColor = color;
    lookChanged();
}

// Draws texts ahead with the label's present settings, so that a later setString to one of them
// needs no rasterizing. Each call replaces the earlier batch, and the picture on show stays.
void Label::prepare(const std::vector<std::string>& texts) {
    mPrepared.clear();
    FontRasterizer* fonts = Director::getInstance()->getFontRasterizer();
    if (fonts == nullptr) return;
    TextRequest request = mRequest;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        request.text = text;
        if (RefPtr<Texture2D> picture = fonts->render(request)) mPrepared.push_back({text, std::move(picture)});
    }
}

void Label::updateContent() {
    lookChanged();
    FontRasterizer* fonts = Director::getInstance()->getFontRasterizer();
    auto prepared =
        std::find_if(mPrepared.begin(), mPrepared.end(), [this](const Prepared& p) { return p.text == mRequest.text; });
    if (prepared != mPrepared.end())
        mTexture = prepared->picture;
    else
        mTexture = (fonts && !mRequest.text.empty()) ? fonts->render(mRequest) : nullptr;
    // An empty text without a prepared picture, a missing rasterizer or a failed render leaves no
    // texture; the label then keeps the requested box as its size.
    if (mTexture)
        setContentSize(mTexture->getContentSize());
    else
        setContentSize(mRequest.dimensions);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color4B node = getDrawColor();
    if (!mTexture || node.a == 0) return;
    // Channels multiply as fractions of 255, rounded down: 200 under 128 gives 25600 / 255 = 100,
    // and 255 changes nothing.
    const Color4B color(
        static_cast<std::uint8_t>(mTextColor.r * node.r / 255), static_cast<std::uint8_t>(mTextColor.g * node.g / 255),
        static_cast<std::uint8_t>(mTextColor.b * node.b / 255), static_cast<std::uint8_t>(mTextColor.a * node.a / 255));
    const Size size = getContentSize();
    drawQuad(renderer, mTexture.get(), nodeToWorld, {0, 0, size.width, size.height}, {0, 0, 1, 1}, color);
}

}  // namespace engine
