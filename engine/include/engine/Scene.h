#pragma once

#include "engine/Node.h"

namespace engine {

// The root of what is on screen; it covers the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-screen container node whose position places its bottom-left corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    bool init() override;
    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    // A dim: the layer is drawn over the whole frame as it is at each drawing, bars included, whatever its
    // own size, place and parents' transform, so a window reshaped to any shape stays covered.
    void setCoversWindow(bool covers);
    bool coversWindow() const { return mCoversWindow; }
    // A part left undrawn, in the layer's own coordinates (empty: none), so that what a dim is about stays
    // bright. With setCoversWindow the rest of the window is drawn around it.
    void setCutOut(const Rect& cutOut);
    const Rect& getCutOut() const { return mCutOut; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    bool mCoversWindow = false;
    Rect mCutOut;
};

}  // namespace engine
