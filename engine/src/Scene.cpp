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

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color4B color = getDrawColor();
    if (color.a == 0) return;
    if (mCoversWindow) {
        // World coordinates are design coordinates.
        if (const View* view = Director::getInstance()->getView())
            drawQuad(renderer, nullptr, AffineTransform::identity(), view->getFrameInDesign(), {0, 0, 1, 1}, color);
        return;
    }
    const Size size = getContentSize();
    drawQuad(renderer, nullptr, nodeToWorld, {0, 0, size.width, size.height}, {0, 0, 1, 1}, color);
}

}  // namespace engine
