/*
 * Adds an optional background colour and optional clipping to a widget that holds others. The clip
 * is set around the whole visit, so it bounds the background and the children alike.
 */
#include "engine/ui/Layout.h"

#include "engine/Renderer.h"

namespace engine::ui {

Layout* Layout::create() { return createObject<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // Replaces the centred anchor from Widget::init, so a layout is placed by its lower left
    // corner.
    setAnchorPoint({0, 0});
    return true;
}

void Layout::setClippingEnabled(bool enabled) {
    if (enabled == mClipping) return;
    mClipping = enabled;
    lookChanged();
}

void Layout::setBackGroundColor(Color4B color) {
    if (color == mBackground) return;
    mBackground = color;
    lookChanged();
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
                   Color3B parentColor) {
    if (!isVisible()) return;
    if (!mClipping) {
        Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const Size size = getContentSize();
    // Needed here only to place the clip in world space. Widget::visit below still gets
    // parentToWorld, as passing toWorld would apply this node's transform twice.
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(toWorld.apply(Rect{0, 0, size.width, size.height}));
    Widget::visit(renderer, parentToWorld, parentOpacity, parentColor);
    // Must pair with the push above, or the clip would also cut whatever is drawn after this
    // layout.
    renderer.popClip();
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (mBackground.a == 0) return;
    const Color4B tint = getDrawColor();
    // Each channel is scaled by the tint over 255: 200 under a tint of 128 gives 25600 / 255, cut
    // to 100. A full tint of 255 leaves the colour as it is.
    const Color4B color(static_cast<std::uint8_t>(mBackground.r * tint.r / 255),
                        static_cast<std::uint8_t>(mBackground.g * tint.g / 255),
                        static_cast<std::uint8_t>(mBackground.b * tint.b / 255),
                        static_cast<std::uint8_t>(mBackground.a * tint.a / 255));
    const Size size = getContentSize();
    drawQuad(renderer, nullptr, nodeToWorld, {0, 0, size.width, size.height}, {0, 0, 1, 1}, color);
}

}  // namespace engine::ui
