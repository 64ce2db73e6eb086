// Frame-cost figures of the engine core: a full frame of a busy tree, the action pass, touch dispatch.

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/HeadlessDriver.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60;

// A node with a per-frame update that does a little work on itself, as game nodes do.
class Spinner : public Node {
public:
    bool init() override { return Node::init(); }
    void update(float dt) override { setRotation(getRotation() + 90 * dt); }
};

Texture2D* makeTexture() { return Texture2D::createWithPixels(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)); }

Scene* runScene(HeadlessDriver& driver) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    driver.step();
    return scene;
}

// 40 colour layers, each holding 24 sprites and 25 updating nodes with a sprite child: 2,000 nodes.
void BM_FrameOf2000NodeTree(benchmark::State& state) {
    HeadlessDriver driver;
    Scene* scene = runScene(driver);
    Texture2D* texture = makeTexture();
    int nodes = 1;
    for (int l = 0; l < 40; ++l) {
        LayerColor* layer = LayerColor::create(Color4B(20, 40, 60, 128), 720, 32);
        layer->setPosition(0, static_cast<float>(l * 32));
        scene->addChild(layer, l % 3);
        ++nodes;
        for (int i = 0; i < 24; ++i) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(static_cast<float>(i * 30), 16);
            layer->addChild(sprite, i % 2);
            ++nodes;
        }
        for (int i = 0; i < 12; ++i) {
            Node* spinner = createObject<Spinner>();
            spinner->setPosition(static_cast<float>(i * 60), 16);
            spinner->scheduleUpdate();
            layer->addChild(spinner);
            Sprite* child = Sprite::createWithTexture(texture);
            child->setScale(0.5f);
            spinner->addChild(child);
            nodes += 2;
        }
    }
    // Top up to exactly 2,000 with updating nodes on the scene itself.
    while (nodes < 2000) {
        Node* spinner = createObject<Spinner>();
        spinner->scheduleUpdate();
        scene->addChild(spinner);
        ++nodes;
    }
    driver.step();
    auto* renderer = static_cast<NullRenderer*>(Director::getInstance()->getRenderer());
    for (auto _ : state) Director::getInstance()->step(kFrame);
    state.counters["nodes"] = nodes;
    state.counters["triangles"] = static_cast<double>(renderer->getTrianglesLastFrame());
    state.SetItemsProcessed(state.iterations() * nodes);
}
BENCHMARK(BM_FrameOf2000NodeTree)->Unit(benchmark::kMicrosecond);

// 1,000 nodes with one running action each, of every common kind; the action pass of one frame.
void BM_Step1000Actions(benchmark::State& state) {
    HeadlessDriver driver;
    Scene* scene = runScene(driver);
    for (int i = 0; i < 1000; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        FiniteTimeAction* body = nullptr;
        switch (i % 5) {
            case 0: body = Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})}); break;
            case 1: body = RotateBy::create(0.7f, 90); break;
            case 2: body = Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1)}); break;
            case 3: body = Sequence::create({FadeOut::create(0.4f), FadeIn::create(0.4f)}); break;
            default:
                body = Spawn::create({MoveBy::create(0.25f, {1, 1}),
                                      Sequence::create({DelayTime::create(0.1f), CallFunc::create([] {})})});
        }
        node->runAction(RepeatForever::create(body));
    }
    driver.step();
    ActionManager* actions = Director::getInstance()->getActionManager();
    for (auto _ : state) actions->update(kFrame);
    state.counters["actions"] = 1000;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Step1000Actions)->Unit(benchmark::kMicrosecond);

// 500 nodes, each with a touch listener that looks at the touch and lets it pass: every touch begin
// is ordered by drawing order and offered to all of them.
void BM_TouchThrough500NodeListeners(benchmark::State& state) {
    HeadlessDriver driver;
    Scene* scene = runScene(driver);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    long heard = 0;
    for (int i = 0; i < 500; ++i) {
        Node* parent = (i % 10 == 0 || scene->getChildrenCount() == 0) ? scene : scene->getChildren().back();
        Node* node = Node::create();
        node->setContentSize({40, 40});
        const int column = i % 18, row = i / 18;
        node->setPosition(static_cast<float>(column) * 40, static_cast<float>(row) * 40);
        parent->addChild(node, i % 4);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&heard, node](Touch* touch, Event*) {
            ++heard;
            const Vec2 p = node->convertToNodeSpace(touch->getLocation());
            return p.x < 0 && p.y < 0 && p.x > 1;  // never: the touch goes on to the next listener
        };
        events->addEventListenerWithSceneGraphPriority(listener, node);
    }
    driver.step();
    for (auto _ : state) {
        events->dispatchTouch(EventTouch::Phase::Began, 0, {360, 640});
        events->dispatchTouch(EventTouch::Phase::Ended, 0, {360, 640});
    }
    state.counters["listeners_called_per_touch"] = static_cast<double>(heard) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_TouchThrough500NodeListeners)->Unit(benchmark::kMicrosecond);

// A screen's worth drawn offscreen at 720 × 1280: a full background, 30 tiles of 128 × 128, 10 rotated
// pictures, as a level with its board is.
void BM_OffscreenFrame(benchmark::State& state) {
    HeadlessDriver driver;
    Scene* scene = runScene(driver);
    scene->addChild(LayerColor::create(Color4B(222, 219, 204, 255)));
    Texture2D* tile = Texture2D::createWithPixels(128, 128, std::vector<std::uint8_t>(128 * 128 * 4, 230));
    for (int i = 0; i < 40; ++i) {
        Sprite* sprite = Sprite::createWithTexture(tile);
        const int column = i % 5, row = i / 5;
        sprite->setPosition(80.f + static_cast<float>(column) * 140, 200.f + static_cast<float>(row) * 130);
        if (i >= 30) sprite->setRotation(static_cast<float>(i) * 9);
        scene->addChild(sprite);
    }
    SoftwareRenderer renderer(*Director::getInstance()->getView());
    for (auto _ : state) Director::getInstance()->render(renderer);
    state.counters["pixels"] = static_cast<double>(renderer.getWidth() * renderer.getHeight());
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond);

// The play menu's rocking owl: a 340 x 390 picture, opaque inside and clear around its outline, turned
// by a few degrees and drawn at the window's 0.75 scale with linear filtering, over a background.
void BM_RotatedQuad(benchmark::State& state) {
    HeadlessDriver driver;
    Scene* scene = runScene(driver);
    scene->addChild(LayerColor::create(Color4B(222, 219, 204, 255)));
    const int w = 340, h = 390;
    std::vector<std::uint8_t> owl(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) - w / 2.f) / (w / 2.f),
                        dy = (static_cast<float>(y) - h / 2.f) / (h / 2.f);
            if (dx * dx + dy * dy >= 0.9f) continue;
            std::uint8_t* p = &owl[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x), p[1] = static_cast<std::uint8_t>(y), p[2] = 90, p[3] = 255;
        }
    }
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithPixels(w, h, owl));
    sprite->setPosition(360, 640);
    sprite->setScale(0.75f);
    sprite->setRotation(4);
    scene->addChild(sprite);
    SoftwareRenderer renderer(*Director::getInstance()->getView());
    Director::getInstance()->render(renderer);
    // The owl alone, as the window draws it again each frame it rocks (its box's background aside).
    for (auto _ : state) sprite->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
}
BENCHMARK(BM_RotatedQuad)->Unit(benchmark::kMicrosecond);

// An 8192 x 8192 avatar as it comes from the web, decoded and scaled to 512 a side as the HTTP worker
// does: the time is the worker's, the frame pays nothing; "kept" is what the texture keeps.
void BM_DecodeHugeAvatar(benchmark::State& state) {
    const int side = 8192;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i / 4 / side) % 256);
    const std::vector<std::uint8_t> png = encodePng(side, side, pixels);
    pixels = {};
    std::size_t kept = 0;
    for (auto _ : state) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        if (!decodeImage(png.data(), png.size(), 512, w, h, rgba)) state.SkipWithError("not decoded");
        kept = rgba.size();
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["png_KiB"] = static_cast<double>(png.size()) / 1024;
    state.counters["kept_KiB"] = static_cast<double>(kept) / 1024;
}
BENCHMARK(BM_DecodeHugeAvatar)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
