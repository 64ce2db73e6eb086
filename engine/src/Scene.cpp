/*
 * Sets up scenes and layers that cover the design area, and draws the colour layer. LayerColor
 * stores its colour as node colour and opacity, and draw fills a rectangle with the resulting
 * colour, leaving out the cut-out. That rectangle is the layer's content size or, with
 * mCoversWindow, the view's whole frame.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/View.h"

namespace engine {

namespace {

// Scenes and layers cover the design area, with their corner at their position.
void coverDesignArea(Node& node) {
    node.setIgnoreAnchorPointForPosition(true);
    node.setAnchorPoint({0.5f, 0.5f});
    node.setContentSize(Director::getInstance()->getWinSize());
}

// Fills area but the part of it inside hole: the bands above and below the hole and the two beside it, which
// share their edges and so cover each pixel once.
void drawAround(Renderer& renderer, const AffineTransform& transform, const Rect& area, const Rect& hole,
                Color4B color) {
    // Clipped first, so that a hole reaching past the area gives no band beyond it; a hole that
    // misses the area leaves it to be filled as one quad.
    const Rect h = area.intersection(hole);
    if (h.size.width <= 0 || h.size.height <= 0) {
        drawQuad(renderer, nullptr, transform, area, {0, 0, 1, 1}, color);
        return;
    }
    // An area of 100 by 50 at the origin with a hole of 30 by 20 at (20, 10) gives 100 by 20
    // above, 100 by 10 below, 20 by 20 to the left and 50 by 20 to the right. Overlapping bands
    // would blend a translucent colour twice.
    const Rect bands[] = {
        {area.getMinX(), h.getMaxY(), area.size.width, area.getMaxY() - h.getMaxY()},
        {area.getMinX(), area.getMinY(), area.size.width, h.getMinY() - area.getMinY()},
        {area.getMinX(), h.getMinY(), h.getMinX() - area.getMinX(), h.size.height},
        {h.getMaxX(), h.getMinY(), area.getMaxX() - h.getMaxX(), h.size.height},
    };
    for (const Rect& band : bands) {
        if (band.size.width > 0 && band.size.height > 0)
            drawQuad(renderer, nullptr, transform, band, {0, 0, 1, 1}, color);
    }
}

}  // namespace

Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
    coverDesignArea(*this);
    return Node::init();
}

Layer* Layer::create() { return createObject<Layer>(); }

bool Layer::init() {
    coverDesignArea(*this);
    return Node::init();
}

LayerColor* LayerColor::create() { return createObject<LayerColor>(); }

LayerColor* LayerColor::create(Color4B color) {
    LayerColor* layer = create();
    if (layer) layer->initWithColor(color);
    return layer;
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    LayerColor* layer = create();
    if (layer) layer->initWithColor(color, width, height);
    return layer;
}

bool LayerColor::init() { return initWithColor({0, 0, 0, 0}); }

bool LayerColor::initWithColor(Color4B color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    // Layer::init sets the content size to the design area, so the size asked for has to be set
    // after it.
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::setCoversWindow(bool covers) {
    if (covers == mCoversWindow) return;
    mCoversWindow = covers;
    lookChanged();
}

void LayerColor::setCutOut(const Rect& cutOut) {
    if (cutOut == mCutOut) return;
    mCutOut = cutOut;
    lookChanged();
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color4B color = getDrawColor();
    if (color.a == 0) return;
    // The layer's own size plays no part here, but the cut-out is still in its coordinates, so it
    // is taken to world space to match the identity transform. Without a view nothing is drawn.
    if (mCoversWindow) {
        // World coordinates are design coordinates.
        if (const View* view = Director::getInstance()->getView())
            drawAround(renderer, AffineTransform::identity(), view->getFrameInDesign(), nodeToWorld.apply(mCutOut),
                       color);
        return;
    }
    const Size size = getContentSize();
    drawAround(renderer, nodeToWorld, {0, 0, size.width, size.height}, mCutOut, color);
}

}  // namespace engine
