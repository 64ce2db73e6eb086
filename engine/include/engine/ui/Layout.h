#pragma once

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

// A container widget: an optional solid background and optional clipping of its children to its box.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setClippingEnabled(bool enabled);
    bool isClippingEnabled() const { return mClipping; }
    // Fills the box with a colour when its alpha is above 0.
    void setBackGroundColor(Color4B color);
    Color4B getBackGroundColor() const { return mBackground; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               Color3B parentColor) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    bool mClipping = false;
    Color4B mBackground{0, 0, 0, 0};
};

}  // namespace ui
}  // namespace engine
