/*
 * These tests check how long engine objects live: who holds a reference, when the last one goes,
 * and what disappears with the object. New objects start with one reference owned by the
 * autorelease pool, which the pool gives up when it drains at the end of a step. Probe nodes set a
 * flag in their destructor, so a test can tell that a node is gone without touching it. The order
 * of steps and checks therefore matters, since each step may destroy whatever only the pool held.
 */
#include "test_support.h"

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scheduler.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::makeNode;

namespace {

using RefTest = EngineTest;

TEST_F(RefTest, CreatedObjectsLiveUntilTheEndOfTheFrameUnlessKept) {
    bool droppedGone = false, keptGone = false;
    Node* dropped = makeNode("dropped", nullptr, &droppedGone);
    Node* kept = makeNode("kept", nullptr, &keptGone);
    EXPECT_EQ(dropped->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::instance().contains(dropped));
    // Two references now. The drain takes the pool's away, which leaves `kept` with one and
    // `dropped` with none.
    kept->retain();

    driver.step();
    EXPECT_TRUE(droppedGone);
    EXPECT_FALSE(keptGone);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_FALSE(AutoreleasePool::instance().contains(kept));
    kept->release();
    EXPECT_TRUE(keptGone);
}

TEST_F(RefTest, ParentKeepsChildrenAliveAndReleasesThemWhenTheyLeave) {
    bool childGone = false, parentGone = false, grandchildGone = false;
    Node* parent = makeNode("parent", nullptr, &parentGone);
    Node* child = makeNode("child", nullptr, &childGone);
    child->addChild(makeNode("grandchild", nullptr, &grandchildGone));
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool's and the parent's

    driver.step();
    EXPECT_FALSE(childGone);
    EXPECT_EQ(child->getReferenceCount(), 1u);

    // The drain has left the parent as the only holder, so the child goes at once and takes the
    // grandchild, which it alone held, along.
    child->removeFromParent();
    EXPECT_TRUE(childGone);  // at once: nothing else held it
    EXPECT_TRUE(grandchildGone);
    EXPECT_FALSE(parentGone);
    scene->removeAllChildren();
    EXPECT_TRUE(parentGone);
}

TEST_F(RefTest, RefPtrCountsCopiesMovesAndReassignments) {
    bool gone = false;
    Node* raw = makeNode("n", nullptr, &gone);
    driver.step();  // only a RefPtr would have kept it; it is gone
    ASSERT_TRUE(gone);

    gone = false;
    raw = makeNode("n", nullptr, &gone);
    {
        RefPtr<Node> a(raw);
        driver.step();
        // The pool's reference is gone; the one left belongs to `a`.
        EXPECT_EQ(raw->getReferenceCount(), 1u);
        // A copy takes a reference of its own, while the move below hands one over and leaves the
        // count at 2.
        RefPtr<Node> b = a;
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        RefPtr<Node> c = std::move(b);
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        EXPECT_FALSE(b);               // NOLINT(bugprone-use-after-move): a moved-from pointer is empty
        const RefPtr<Node>& same = c;  // through a reference, so that compilers do not flag it as a slip
        c = same;                      // self-assignment must neither free nor drop it
        EXPECT_TRUE(c == raw);
        c = raw;  // the same raw pointer again
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        // `a` gives up its own reference and takes over the one of `c`, so the count falls from 2
        // to 1.
        a = std::move(c);
        EXPECT_EQ(raw->getReferenceCount(), 1u);
        EXPECT_TRUE(a == raw);
        // Starts out holding a different node, so the assignment has to let go of one and retain
        // the other.
        RefPtr<Node> other(Node::create());
        other = a;
        EXPECT_EQ(raw->getReferenceCount(), 2u);
        other.reset();
        EXPECT_EQ(raw->getReferenceCount(), 1u);
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);
}

// Autoreleases a fresh node when it is destroyed, i.e. while the pool drains.
class Recycler : public Node {
public:
    // Gives createObject an init without arguments to call.
    bool init() override { return true; }
    ~Recycler() override { Node::create(); }
};

TEST_F(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    // Empties the pool of leftovers, so that the sizes below count only this test's objects.
    AutoreleasePool::instance().drain();
    createObject<Recycler>();
    // Destroys the Recycler, whose destructor puts a new node into the pool. That node must
    // outlast this drain, hence size 1, and goes with the next.
    AutoreleasePool::instance().drain();
    EXPECT_EQ(AutoreleasePool::instance().size(), 1u);
    AutoreleasePool::instance().drain();
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
}

TEST_F(RefTest, DestroyedNodeTakesItsActionsTimersAndListenersAlong) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    bool gone = false;
    Node* node = makeNode("n", nullptr, &gone);
    scene->addChild(node);
    int calls = 0;
    // An interval of 0 fires in every frame, so a timer left behind would show up in `calls`
    // quickly.
    node->schedule([&](float) { ++calls; }, 0, "tick");
    node->scheduleUpdate();
    node->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++calls;
        return true;
    };
    events->addEventListenerWithSceneGraphPriority(listener, node);
    const std::size_t listeners = events->getListenerCount();
    // Drains the pool, so that the scene alone holds the node and removing it destroys it.
    driver.step();
    const int callsWhileAlive = calls;

    node->removeFromParent();
    ASSERT_TRUE(gone);
    EXPECT_EQ(events->getListenerCount(), listeners - 1);
    // The object is gone by now, so the pointer serves only as a key for looking up what might be
    // left.
    EXPECT_FALSE(scheduler->isScheduled(node, "tick"));
    EXPECT_FALSE(scheduler->isUpdateScheduled(node));
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(node), 0u);
    // Gives a forgotten timer three frames and a forgotten listener one tap to raise the count.
    driver.step(3);
    driver.tap({360, 640});
    EXPECT_EQ(calls, callsWhileAlive);
}

}  // namespace
