/*
 * Checks how a node's size, anchor, position, scale and rotation turn into coordinates, and how a
 * view fits its design area into a frame. Tables hold the inputs beside results worked out by
 * hand, and points are compared within kEps. The first tests map local points to parent and world
 * space and back again. The later ones rest on that same mapping: nested parents, refreshed
 * transforms, bounding boxes and widget hit tests.
 */
#include "test_support.h"

#include "engine/View.h"
#include "engine/ui/Widget.h"

#include <functional>

using namespace engine;
using enginetest::EngineTest;

namespace {

// Absolute tolerance: the sines and cosines of turns such as 90 degrees are not exact in float, so
// points cannot be compared bit for bit.
constexpr float kEps = 1e-3f;

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

// The anchor is a fraction of the size, so {0.5, 0.5} of 100 x 50 is the point (50, 25). Rotation
// is in degrees, positive clockwise, with y pointing up.
struct TransformCase {
    const char* name;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY;
    float rotation;
    bool ignoreAnchor;
    Vec2 local;
    Vec2 expectedInParent;  // worked out by hand
};

// Sets every input, so that no row depends on a node's defaults. A local point is taken relative
// to the anchor, scaled, turned and then moved: in scale_before_rotation (100, 50) becomes (50,
// 25), (100, 25), (25, -100) and last (225, 200).
void configure(Node* node, const TransformCase& c) {
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    // With the anchor ignored, position places the unscaled corner, but scaling still works about
    // the anchor. Halving 100 x 50 pulls the corner in to (25, 12.5), and position (10, 20) makes
    // that (35, 32.5).
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
}

// The case's name, so a test's name (which carries the printed parameter) is the same in every build.
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }

// EngineTest is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class TransformTable : public EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(TransformTable, MapsLocalPointsAndBack) {
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    configure(node, c);
    expectNear(node->getNodeToParentTransform().apply(c.local), c.expectedInParent);
    // Without a parent, world space is parent space; the inverse brings the point home.
    expectNear(node->convertToWorldSpace(c.local), c.expectedInParent);
    expectNear(node->convertToNodeSpace(c.expectedInParent), c.local);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Node, TransformTable,
    ::testing::Values(
        TransformCase{"identity", {100, 50}, {0, 0}, {0, 0}, 1, 1, 0, false, {10, 20}, {10, 20}},
        TransformCase{"anchor_centre_corner", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, false, {0, 0}, {150, 275}},
        TransformCase{"anchor_sits_at_position", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, false, {50, 25}, {200, 300}},
        TransformCase{"uneven_scale_about_anchor", {100, 50}, {0.5f, 0.5f}, {200, 300}, 2, 3, 0, false, {100, 50}, {300, 375}},
        TransformCase{"rotation_is_clockwise", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 90, false, {100, 25}, {200, 250}},
        TransformCase{"scale_before_rotation", {100, 50}, {0.5f, 0.5f}, {200, 300}, 2, 1, 90, false, {100, 50}, {225, 200}},
        TransformCase{"negative_scale_mirrors", {10, 10}, {0, 0}, {10, 10}, -1, 1, 0, false, {5, 5}, {5, 15}},
        TransformCase{"half_turn", {10, 10}, {0.5f, 0.5f}, {0, 0}, 1, 1, 180, false, {10, 10}, {-5, -5}},
        TransformCase{"negative_rotation_counter_clockwise", {40, 20}, {1, 1}, {0, 0}, 1, 1, -90, false, {0, 0}, {20, -40}},
        TransformCase{"ignore_anchor_places_corner", {100, 50}, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, true, {0, 0}, {10, 20}},
        TransformCase{"ignore_anchor_still_scales_about_anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, 0.5f, 0.5f, 0, true, {0, 0}, {35, 32.5f}}),
    [](const ::testing::TestParamInfo<TransformCase>& p) { return std::string(p.param.name); });
// clang-format on

using TransformTest = EngineTest;

TEST_F(TransformTest, NestedParentsComposeFromTheInside) {
    Node* root = Node::create();
    root->setPosition(5, 5);
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setPosition(10, 0);
    root->addChild(parent);
    parent->addChild(child);

    // (0,0) is (10,0) in the parent, doubled to (20,0), turned to (0,-20), moved to (100,80), then (105,85).
    expectNear(child->convertToWorldSpace({0, 0}), {105, 85});
    expectNear(child->convertToNodeSpace({105, 85}), {0, 0});
    // Points need not lie in the child's 10 x 10 box, as conversion does not clip: (-250, 1000)
    // goes to (2105, 585) in the world and must come back.
    for (Vec2 p : {Vec2{0, 0}, Vec2{3.5f, -7}, Vec2{10, 10}, Vec2{-250, 1000}})
        expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);

    // Moving an ancestor moves the world picture of the child.
    root->setPosition(0, 0);
    // The child itself was not touched, so a world result remembered from the calls above would
    // still give (105, 85).
    expectNear(child->convertToWorldSpace({0, 0}), {100, 80});
}

TEST_F(TransformTest, EverySetterRefreshesTheCachedTransform) {
    // clang-format off
    const std::vector<std::pair<const char*, std::function<void(Node*)>>> changes = {
        {"position", [](Node* n) { n->setPosition(7, 9); }},
        {"anchor", [](Node* n) { n->setAnchorPoint({1, 1}); }},
        {"content size", [](Node* n) { n->setContentSize({30, 30}); }},
        {"scale", [](Node* n) { n->setScale(3, 2); }},
        {"rotation", [](Node* n) { n->setRotation(33); }},
        {"ignore anchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
    };
    // clang-format on
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A fresh node keeps the changes from adding up. The centred anchor and the non-zero size
        // matter: at anchor (0, 0) a new content size would leave the transform as it was, and
        // ignoring the anchor would shift nothing.
        Node* node = Node::create();
        node->setContentSize({20, 10});
        node->setAnchorPoint({0.5f, 0.5f});
        // Held by value: a reference into the node could change along with it and then compare
        // equal to itself.
        const AffineTransform before = node->getNodeToParentTransform();  // caches it
        change(node);
        EXPECT_FALSE(node->getNodeToParentTransform() == before);
    }
}

struct BoxCase {
    const char* name;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    Rect expected;
};

TEST_F(TransformTest, BoundingBoxCoversTheTransformedContent) {
    // Half the diagonal of a 10 x 10 square, about 7.07: turned by 45 degrees, its corners lie
    // straight above, below, left and right of the centre.
    const float half = 10 * std::sqrt(2.f) / 2;
    const BoxCase cases[] = {
        {"plain", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
        {"anchored", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 0, {150, 275, 100, 50}},
        {"uneven scale", {100, 50}, {0.5f, 0.5f}, {200, 300}, 2, 1, 0, {100, 275, 200, 50}},
        {"quarter turn swaps sides", {100, 50}, {0.5f, 0.5f}, {200, 300}, 1, 1, 90, {175, 250, 50, 100}},
        {"eighth turn", {10, 10}, {0.5f, 0.5f}, {0, 0}, 1, 1, 45, {-half, -half, 2 * half, 2 * half}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        // In the quarter turn the centre stays at (200, 300) while 100 x 50 becomes 50 x 100, so
        // the origin is (200 - 25, 300 - 50) = (175, 250).
        const Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, kEps);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, kEps);
        EXPECT_NEAR(box.size.width, c.expected.size.width, kEps);
        EXPECT_NEAR(box.size.height, c.expected.size.height, kEps);
    }
}

TEST_F(TransformTest, LayersAndScenesCoverTheDesignAreaFromTheirCorner) {
    // The casts give both elements the type Node*; without them the braced list has no single type
    // to deduce.
    for (Node* node : {static_cast<Node*>(Layer::create()), static_cast<Node*>(Scene::create())}) {
        EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(node->getContentSize(), Director::getInstance()->getWinSize());
        node->setPosition(10, 20);
        expectNear(node->convertToWorldSpace({0, 0}), {10, 20});
        EXPECT_EQ(node->getBoundingBox().origin, Vec2(10, 20));
    }
}

struct HitCase {
    const char* name;
    Vec2 world;
    bool hit;
};

TEST_F(TransformTest, HitTestFollowsRotationScaleAndParents) {
    // A 100 x 50 box centred on (200, 300), turned a quarter: it spans x 175..225 and y 250..350.
    Node* parent = Node::create();
    parent->setPosition(50, 0);
    parent->setScale(2);
    ui::Widget* widget = ui::Widget::create();
    widget->setContentSize({100, 50});
    widget->setPosition(75, 150);  // (200, 300) in the world after the parent's move and scale
    // Cancels the parent's scale of 2, so the box keeps its 100 x 50 size although the point
    // passes through both transforms. No anchor is set, because a widget starts out centred on its
    // position.
    widget->setScale(0.5f);
    widget->setRotation(90);
    parent->addChild(widget);

    // (240, 300) would hit if rotation were left out, as the unturned box spans x 150..250. The
    // last two points miss the turned box by 2 each.
    const HitCase cases[] = {
        {"centre", {200, 300}, true},
        {"near top of turned box", {210, 345}, true},
        {"inside the unturned box only", {240, 300}, false},
        {"above", {200, 352}, false},
        {"left of it", {173, 300}, false},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widget->hitTest(c.world), c.hit);
    }
}

// The box spans x 10..110 and y 10..60: two opposite corners hit, and half a point beyond a side
// misses.
TEST_F(TransformTest, HitTestCountsEdgesAsInside) {
    ui::Widget* widget = ui::Widget::create();
    widget->setContentSize({100, 50});
    widget->setAnchorPoint({0, 0});
    widget->setPosition(10, 10);
    EXPECT_TRUE(widget->hitTest({10, 10}));
    EXPECT_TRUE(widget->hitTest({110, 60}));
    EXPECT_FALSE(widget->hitTest({110.5f, 60}));
    EXPECT_FALSE(widget->hitTest({9.5f, 30}));
}

}  // namespace

namespace {

struct ViewCase {
    const char* name;
    Size frame;
    float scale;
    Rect viewport;
    Vec2 framePoint;
    Vec2 designPoint;
};

// ShowAll takes the smaller of the two side ratios, so nothing is cut off, and splits the space
// left over evenly. The square frame gives min(1000 / 720, 1000 / 1280) = 0.78125, a width of 720
// * 0.78125 = 562.5 and bars of (1000 - 562.5) / 2 = 218.75.
TEST(ViewTest, DesignAreaIsFittedWholeAndCentred) {
    // Design area 720 x 1280; frame y grows downwards, design y upwards.
    // clang-format off
    const ViewCase cases[] = {
        {"same size", {720, 1280}, 1, {0, 0, 720, 1280}, {0, 0}, {0, 1280}},
        {"double size", {1440, 2560}, 2, {0, 0, 1440, 2560}, {720, 1280}, {360, 640}},
        {"square frame: bars left and right", {1000, 1000}, 0.78125f, {218.75f, 0, 562.5f, 1000}, {218.75f, 1000}, {0, 0}},
        {"landscape frame", {2560, 1440}, 1.125f, {875, 0, 810, 1440}, {1280, 720}, {360, 640}},
        {"tall frame: bars above and below", {720, 1680}, 1, {0, 200, 720, 1280}, {0, 200}, {0, 1280}},
    };
    // clang-format on
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        View view;
        view.setFrameSize(c.frame);
        view.setDesignResolutionSize(720, 1280, ResolutionPolicy::ShowAll);
        EXPECT_FLOAT_EQ(view.getScale(), c.scale);
        EXPECT_EQ(view.getViewport(), c.viewport);
        expectNear(view.frameToDesign(c.framePoint), c.designPoint);
        expectNear(view.designToFrame(c.designPoint), c.framePoint);
    }
}

}  // namespace
