/*
 * Tests how nodes in a tree are ordered, found, walked, drawn, removed and told about entering and
 * leaving the stage. Orders are compared as lists of names. The stage tests attach probe nodes to
 * the fixture's scene, and the probes write their hooks into a shared log; a hook must be set
 * before the attach or removal that triggers it. New nodes are also held by a pool until the
 * driver steps, so tests that look at a removed node keep a reference of their own.
 */
#include "test_support.h"

#include "engine/Actions.h"

#include <algorithm>

using namespace engine;
using enginetest::EngineTest;
using enginetest::makeNode;
using enginetest::NodeProbe;

namespace {

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (const Node* n : nodes) out.push_back(n->getName());
    return out;
}

Node* named(const std::string& name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

using TreeTest = EngineTest;

// Children stay sorted by z, and a node that is given a z goes behind those that already have it.
TEST_F(TreeTest, ChildrenSortByZAndKeepAddingOrderWithinEqualZ) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), -1);
    parent->addChild(named("e"), 0);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"d", "b", "e", "a", "c"}));

    // Setting the same z again still moves the node to the end of its z group.
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"d", "b", "e", "c", "a"}));
    // d leaves group -1 for group 0 and lands behind b and e, though it stood in front of them
    // before.
    parent->getChildByName("d")->setLocalZOrder(0);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    parent->getChildByName("c")->setLocalZOrder(-5);
    EXPECT_EQ(namesOf(parent->getChildren()), (std::vector<std::string>{"c", "b", "e", "d", "a"}));
}

// A node draws its children with negative z, then itself, then the rest, finishing each subtree
// before the next. A z ranks siblings only: front.behind has -3 yet comes after back with -1,
// since it counts inside front alone.
TEST_F(TreeTest, DrawOrderPutsNegativeZBehindTheParent) {
    Node* parent = named("p");
    Node* front = named("front");
    Node* back = named("back");
    Node* middle = named("middle");
    parent->addChild(front, 2);
    parent->addChild(back, -1);
    parent->addChild(middle, 0);
    front->addChild(named("front.behind"), -3);
    front->addChild(named("front.child"), 0);
    std::vector<Node*> order;
    parent->collectDrawOrder(order);
    EXPECT_EQ(namesOf(order),
              (std::vector<std::string>{"back", "p", "middle", "front.behind", "front", "front.child"}));
}

TEST_F(TreeTest, LookupByNameFindsTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* later = Node::create();
    Node* earlier = Node::create();
    parent->addChild(later, 5, "twin");
    parent->addChild(earlier, 0, "twin");  // added second but sorts first
    parent->addChild(Node::create(), 0, "other");
    // Child order goes by z and not by time of adding, so the twin at z 0 hides the one at z 5.
    EXPECT_EQ(parent->getChildByName("twin"), earlier);
    EXPECT_EQ(parent->getChildByName("other")->getName(), "other");
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    // Only direct children are searched.
    later->addChild(Node::create(), 0, "grandchild");
    EXPECT_EQ(parent->getChildByName("grandchild"), nullptr);
}

// root ─ a ─ a1
//      │   └ deep ─ x (the deeper "x")
//      └ b ─ x (sorted before b's other child by z)
//          └ b2
TEST_F(TreeTest, BreadthFirstWalksGoLevelByLevelInChildOrder) {
    Node* root = named("x");
    Node* a = named("a");
    Node* b = named("b");
    root->addChild(a, 0);
    root->addChild(b, 1);
    a->addChild(named("a1"));
    Node* deep = named("deep");
    a->addChild(deep);
    Node* deepX = named("x");
    deep->addChild(deepX);
    b->addChild(named("b2"), 1);
    Node* shallowX = named("x");
    b->addChild(shallowX, 0);

    std::vector<std::string> order;
    root->forEachBreadthFirst([&order](Node* node) { order.push_back(node->getName()); });
    // By level: x; a, b; a1, deep; the shallow x, b2; the deep x. Children of a come before those
    // of b, and the shallow x precedes b2 because of its lower z.
    EXPECT_EQ(order, (std::vector<std::string>{"x", "a", "b", "a1", "deep", "x", "b2", "x"}));

    // The shallower "x" in the later branch comes first, and the root's own name does not count.
    EXPECT_EQ(root->findDescendantByName("x"), shallowX);
    EXPECT_EQ(deep->findDescendantByName("x"), deepX);
    EXPECT_EQ(root->findDescendantByName("missing"), nullptr);
    // deepX has no children, and a match on the starting node's own name is not returned.
    EXPECT_EQ(deepX->findDescendantByName("x"), nullptr);

    // A search stops at its first match and includes the root.
    int looked = 0;
    EXPECT_EQ(root->findBreadthFirst([&looked](Node* node) {
                      ++looked;
                      return node->getName() == "a1";
                  })
                  ->getName(),
              "a1");
    // The root, a, b and a1 are looked at; deep and what follows it are not.
    EXPECT_EQ(looked, 4);
    EXPECT_EQ(root->findBreadthFirst([](Node* node) { return node->getName() == "x"; }), root);
}

TEST_F(TreeTest, RemovingDetachesAndCleansUp) {
    Node* parent = Node::create();
    // On the scene the nodes are running, so the isRunning checks after each removal show a real
    // change.
    scene->addChild(parent);
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    for (Node* n : {a, b, c}) {
        parent->addChild(n);
        n->runAction(MoveBy::create(1, {10, 0}));
    }
    // The test's own references keep the nodes valid after the parent lets go, whoever else still
    // holds them.
    RefPtr<Node> keepA(a), keepB(b), keepC(c);

    parent->removeChild(a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);  // cleanup stopped it

    b->removeFromParentAndCleanup(false);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);  // kept, paused off stage

    // Removing what is not a child, or an orphan, changes nothing.
    parent->removeChild(a);
    a->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 1u);

    parent->addChild(Node::create());
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_FALSE(c->isRunning());
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
}

// Each phase passes through the whole subtree before the next one starts: by the first enterDone
// all three nodes have entered, and no exit comes before the last exitStart.
TEST_F(TreeTest, StageHooksRunParentFirstInEachPhase) {
    NodeProbe* p = makeNode("P", &log);
    NodeProbe* c1 = makeNode("C1", &log);
    NodeProbe* c2 = makeNode("C2", &log);
    p->addChild(c1);
    p->addChild(c2);
    EXPECT_TRUE(log.empty());  // nothing is on stage yet

    scene->addChild(p);
    EXPECT_EQ(log, (std::vector<std::string>{"enter P", "enter C1", "enter C2", "enterDone P", "enterDone C1",
                                             "enterDone C2"}));
    EXPECT_TRUE(p->isRunning() && c1->isRunning() && c2->isRunning());

    log.clear();
    RefPtr<Node> keep(p);
    // Only p is taken off; c1 and c2 stay attached to it and leave the stage with it.
    p->removeFromParent();
    EXPECT_EQ(
        log, (std::vector<std::string>{"exitStart P", "exitStart C1", "exitStart C2", "exit P", "exit C1", "exit C2"}));
    EXPECT_FALSE(p->isRunning() || c1->isRunning() || c2->isRunning());
}

// A hook that takes a later sibling off the tree while its parent walks its children.
class SiblingRemovalTest : public EngineTest {
protected:
    // The container is left off the stage, because the enter walk runs inside addChild: an enter
    // hook has to be in place before a test attaches it.
    void SetUp() override {
        EngineTest::SetUp();
        container = Node::create();
        first = makeNode("A", &log);
        second = makeNode("B", &log, &secondDestroyed);
        third = makeNode("C", &log);
        for (Node* n : {static_cast<Node*>(first), static_cast<Node*>(second), static_cast<Node*>(third)})
            container->addChild(n);
    }

    int count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    // Set when B is destroyed. From then on second dangles, and this flag is what a test may still
    // read.
    bool secondDestroyed = false;
    Node* container = nullptr;
    NodeProbe* first = nullptr;
    NodeProbe* second = nullptr;
    NodeProbe* third = nullptr;
};

// A enters, and its hook removes B while the container's walk still has B ahead of it. The walk
// must pass over B and yet go on to C.
TEST_F(SiblingRemovalTest, RemovedBeforeItsTurnToEnterNeverEnters) {
    first->onEnterHook = [this] { second->removeFromParent(); };
    RefPtr<Node> keep(second);
    scene->addChild(container);
    EXPECT_EQ(count("enter B"), 0);
    EXPECT_EQ(count("exit B"), 0);  // no exit without an enter
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(third->isRunning());
}

// B is removed between A's exit and its own, so both the removal and the container's walk could
// take it off stage. The log must show exactly one exit: with none B would miss its hook, with two
// it would run twice.
TEST_F(SiblingRemovalTest, RemovedBeforeItsTurnToExitStillLeavesTheStage) {
    scene->addChild(container);
    second->runAction(MoveBy::create(1, {100, 0}));
    // Kept for later use, so its actions stay with it and must be paused off stage.
    first->onExitHook = [this] { second->removeFromParentAndCleanup(false); };
    RefPtr<Node> keep(second);
    container->removeFromParent();
    EXPECT_EQ(count("exit B"), 1);
    EXPECT_FALSE(second->isRunning());
    EXPECT_FALSE(third->isRunning());
    // Lets time pass, so that an action left unpaused would show up as a change in x.
    driver.step(10);
    EXPECT_EQ(second->getPositionX(), 0);
}

// Unlike the tests above this one holds no RefPtr to B, so B really is destroyed.
TEST_F(SiblingRemovalTest, SiblingFreedDuringTheWalkIsSafe) {
    first->onEnterHook = [this] { second->removeFromParent(); };
    scene->addChild(container);
    driver.step();  // drains the pool, which held the last reference
    EXPECT_TRUE(secondDestroyed);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(third->isRunning());
}

// The cascade flag sits on the node that passes its value down. Opacities multiply over 255: the
// parent alone gives 255 * 128 / 255 = 128, and with the grandparent 128 * 128 / 255 = 64.25,
// shown as 64.
TEST_F(TreeTest, DisplayedOpacityAndColourCascadeThroughUnbrokenChain) {
    Node* grand = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    grand->addChild(parent);
    parent->addChild(child);
    grand->setOpacity(128);
    parent->setOpacity(128);
    child->setOpacity(255);
    parent->setColor({255, 0, 128});

    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no parent cascades yet
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // the grandparent does not cascade
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    grand->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

}  // namespace
