/*
 * These tests pin down the order in which the event dispatcher reaches its listeners, who hears
 * the rest of a touch, and what happens when listeners, nodes or the input switch change around or
 * during a delivery. The fixture's helpers build touch listeners that write into the log inherited
 * from EngineTest. A test registers them on nodes or under a fixed priority, feeds input through
 * the headless driver and compares the whole log with the expected one, so an extra, a missing or
 * a misplaced call fails alike. Delivery is synchronous, which is why results are read right after
 * the input.
 */
#include "test_support.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

using Log = std::vector<std::string>;

class EventTest : public EngineTest {
protected:
    EventDispatcher* events() const { return Director::getInstance()->getEventDispatcher(); }

    // A touch listener that logs "name:phase" and claims the touches `claims` says yes to.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims = false, bool swallow = false) {
        // The fixed answer is wrapped in a function that ignores the touch, so both helpers share
        // one set of callbacks.
        return touchListenerWith(
            name, [claims](Touch*) { return claims; }, swallow);
    }
    EventListenerTouchOneByOne* touchListenerWith(const std::string& name, const std::function<bool(Touch*)>& claims,
                                                  bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim function are copied because the listener outlives this call;
        // `this` is kept to reach the fixture's log.
        l->onTouchBegan = [this, name, claims](Touch* t, Event*) {
            // Logged before the claim is decided, so a listener that refuses the touch still shows
            // up. This entry has no touch id, while moved and ended append it, as in
            // "front:moved0".
            log.push_back(name + ":began");
            return claims(t);
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + ":moved" + std::to_string(t->getId()));
        };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            log.push_back(name + ":ended" + std::to_string(t->getId()));
        };
        return l;
    }
    // The place in the order comes from where the node is drawn, not from when the listener is
    // added.
    EventListenerTouchOneByOne* onNode(Node* node, const std::string& name, bool claims = false, bool swallow = false) {
        auto* l = touchListener(name, claims, swallow);
        events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Lower numbers hear first. Negative priorities come before all node listeners and positive
    // ones after them.
    EventListenerTouchOneByOne* fixed(int priority, const std::string& name, bool claims = false,
                                      bool swallow = false) {
        auto* l = touchListener(name, claims, swallow);
        events()->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    // Without a parent the node goes straight onto the running scene. The parent owns the node, so
    // the returned pointer is valid only as long as something holds it.
    Node* stageNode(Node* parent = nullptr, int z = 0) {
        Node* n = Node::create();
        (parent ? parent : scene)->addChild(n, z);
        return n;
    }
    // Clears the log first, so the result covers this one touch. Listeners built with the default
    // `claims = false` leave only "began" entries, because nobody who refused hears the end.
    Log touch() {
        log.clear();
        driver.touchDown({10, 10});
        driver.touchUp({10, 10});
        return log;
    }
};

TEST_F(EventTest, TouchesReachFixedBeforeThenFrontMostNodesThenFixedAfter) {
    // The listeners below are registered in a mixed order, so that the expected sequence cannot
    // come from registration order by accident.
    Node* a = stageNode();
    Node* b = stageNode(nullptr, 1);
    Node* aChild = stageNode(a);
    Node* bBehind = stageNode(b, -1);
    // Drawn a, aChild, bBehind, b: the last drawn is in front.
    fixed(3, "+3");
    onNode(a, "a");
    fixed(-1, "-1");
    onNode(b, "b");
    onNode(b, "b2");  // one node's listeners keep the order they were added in
    fixed(1, "+1");
    onNode(bBehind, "bBehind");
    onNode(aChild, "aChild");
    fixed(-5, "-5");
    EXPECT_EQ(touch(), (Log{"-5:began", "-1:began", "b:began", "b2:began", "bBehind:began", "aChild:began", "a:began",
                            "+1:began", "+3:began"}));

    // Order follows the tree as it is at the time of the touch.
    a->setLocalZOrder(2);
    // With z 2 the subtree of `a` is now drawn after `b` at z 1, so both of its listeners move
    // ahead of those of `b`, the child still before its parent.
    EXPECT_EQ(touch(), (Log{"-5:began", "-1:began", "aChild:began", "a:began", "b:began", "b2:began", "bBehind:began",
                            "+1:began", "+3:began"}));
    // z 3 beats the 2 that `a` was just given, so the new node is the front-most one.
    Node* front = stageNode(nullptr, 3);
    onNode(front, "front");
    aChild->removeFromParent();
    EXPECT_EQ(touch(), (Log{"-5:began", "-1:began", "front:began", "a:began", "b:began", "b2:began", "bBehind:began",
                            "+1:began", "+3:began"}));
}

struct ClaimCase {
    const char* name;
    bool frontClaims, frontSwallows, backClaims;
    // The complete log of one touch that goes down, moves and is lifted.
    Log expected;
};

TEST_F(EventTest, OnlyClaimersHearTheRestOfATouchAndSwallowingStopsTheBegin) {
    // Swallowing counts only together with a claim: in "back claims" the front listener has
    // swallowing on but refuses, so the touch still reaches the back one. In "front claims and
    // swallows" the back listener would claim but never hears the begin, and therefore nothing
    // later either.
    const ClaimCase cases[] = {
        {"front claims", true, false, false, {"front:began", "back:began", "front:moved0", "front:ended0"}},
        {"front claims and swallows", true, true, true, {"front:began", "front:moved0", "front:ended0"}},
        {"both claim",
         true,
         false,
         true,
         {"front:began", "back:began", "front:moved0", "back:moved0", "front:ended0", "back:ended0"}},
        {"back claims", false, true, true, {"front:began", "back:began", "back:moved0", "back:ended0"}},
        {"nobody claims", false, false, false, {"front:began", "back:began"}},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The nodes of earlier cases stay on the stage; dropping their listeners keeps them out of
        // this case's log.
        events()->removeAllEventListeners();
        // Both nodes have the same z, so the one added later is in front. The listeners are added
        // the other way round.
        Node* back = stageNode();
        Node* front = stageNode();
        onNode(front, "front", c.frontClaims, c.frontSwallows);
        onNode(back, "back", c.backClaims, false);
        log.clear();
        driver.touchDown({1, 1});
        driver.touchMove({2, 2});
        driver.touchUp({3, 3});
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(EventTest, ClaimsArePerTouch) {
    Node* back = stageNode();
    Node* front = stageNode();
    // Takes and swallows touch 0 only, so touch 1 passes through to the back listener, which
    // claims whatever reaches it.
    auto* frontListener = touchListenerWith(
        "front", [](Touch* t) { return t->getId() == 0; }, true);
    events()->addEventListenerWithSceneGraphPriority(frontListener, front);
    onNode(back, "back", true, true);
    driver.touchDown({1, 1}, 0);
    driver.touchDown({5, 5}, 1);
    // Only moves and ends are compared; the begins have done their work by setting up one claim
    // per listener.
    log.clear();
    // The two touches are interleaved to show that each follows its own claim: 1 goes to the back,
    // 0 to the front, whichever comes first.
    driver.touchMove({2, 2}, 1);
    driver.touchMove({2, 2}, 0);
    driver.touchUp({2, 2}, 0);
    driver.touchUp({2, 2}, 1);
    EXPECT_EQ(log, (Log{"back:moved1", "front:moved0", "front:ended0", "back:ended1"}));
    // The claim is given up when the touch ends, so a later touch with the same id starts afresh.
    EXPECT_FALSE(frontListener->claims(0));
}

TEST_F(EventTest, TouchCarriesItsPathInDesignCoordinates) {
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        // Without this claim the moves would not be delivered.
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getDelta());
    };
    events()->addEventListenerWithFixedPriority(l, -1);
    driver.touchDown({10, 20});
    driver.touchMove({15, 26});
    driver.touchMove({20, 30});
    // One location from the begin, then start, previous and delta for each move. The first move
    // goes from (10, 20) to (15, 26), a delta of (5, 6); the second starts at (15, 26) and adds
    // (5, 4), while the start stays (10, 20).
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {10, 20}, {10, 20}, {5, 6}, {10, 20}, {15, 26}, {5, 4}}));
}

TEST_F(EventTest, ListenersOfPausedOrOffStageNodesHearNothing) {
    Node* paused = stageNode();
    Node* removed = stageNode();
    // Holds the node while it has no parent, so that it can be put back on the stage below.
    RefPtr<Node> keep(removed);
    Node* elsewhere = Node::create();
    // This scene is never run, so its child is not on stage although it has a parent.
    Scene* other = Scene::create();
    other->addChild(elsewhere);
    Node* live = stageNode();
    onNode(paused, "paused");
    onNode(removed, "removed");
    onNode(elsewhere, "elsewhere");
    onNode(live, "live");
    paused->pause();
    // Without the cleanup the listener stays registered and is merely silent; it speaks again once
    // the node is back.
    removed->removeFromParentAndCleanup(false);
    EXPECT_EQ(touch(), (Log{"live:began"}));

    paused->resume();
    scene->addChild(removed);
    // Adding the node back puts it last among its equals in z and so in front, which is why it is
    // heard first now.
    EXPECT_EQ(touch(), (Log{"removed:began", "live:began", "paused:began"}));

    // Pausing a parent does not pause its children's listeners.
    Node* child = stageNode(live);
    onNode(child, "child");
    live->pause();
    // `live` itself is silent, and its child takes its place in the order.
    EXPECT_EQ(touch(), (Log{"removed:began", "child:began", "paused:began"}));
}

TEST_F(EventTest, FixedCustomListenersHearWhileTheirSceneIsPaused) {
    Node* node = stageNode();
    std::vector<std::string> heard;
    int payload = 42;
    events()->addCustomEventListener("score", [&](EventCustom* e) {
        heard.push_back("fixed " + std::to_string(*static_cast<int*>(e->getUserData())));
        // A listener with a fixed priority belongs to no node, so the event has no target for it.
        EXPECT_EQ(e->getCurrentTarget(), nullptr);
    });
    auto* bound = EventListenerCustom::create("score", [&](EventCustom* e) {
        heard.push_back("bound");
        EXPECT_EQ(e->getCurrentTarget(), node);
    });
    events()->addEventListenerWithSceneGraphPriority(bound, node);
    events()->addCustomEventListener("other", [&](EventCustom*) { heard.push_back("other"); });

    // The payload travels as an untyped pointer, so sender and receiver must agree on its type. A
    // local variable will do because the listeners run before this call returns.
    events()->dispatchCustomEvent("score", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"bound", "fixed 42"}));

    heard.clear();
    scene->pause();
    // The node is paused separately, since pausing a parent does not silence the listeners of its
    // children.
    node->pause();
    events()->dispatchCustomEvent("score", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed 42"}));
}

TEST_F(EventTest, StopPropagationKeepsLaterListenersOut) {
    std::vector<int> heard;
    for (int p : {-2, -1, 1, 2}) {
        // `p` is copied because it changes with each round of the loop, while the listener runs
        // later.
        auto* l = EventListenerCustom::create("e", [&heard, p](EventCustom* e) {
            heard.push_back(p);
            // The listener that stops the event has been heard itself, and so has -2 before it; 1
            // and 2 are left out.
            if (p == -1) e->stopPropagation();
        });
        events()->addEventListenerWithFixedPriority(l, p);
    }
    events()->dispatchCustomEvent("e");
    EXPECT_EQ(heard, (std::vector<int>{-2, -1}));
}

TEST_F(EventTest, ListenerChangesDuringDeliveryAreSafeAndDeferred) {
    EventListenerTouchOneByOne* later = nullptr;
    EventListenerTouchOneByOne* added = nullptr;
    int round = 0;
    auto* first = touchListener("first", false, false);
    // Captures by reference, because `later` gets its listener only after this function has been
    // made.
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        // Only the first call changes the listeners.
        if (round++ == 0) {
            events()->removeEventListener(later);  // not called again, not even now
            added = touchListener("added");
            events()->addEventListenerWithFixedPriority(added, -10);  // in front, but only from the next touch
            events()->removeEventListener(first);                     // itself
        }
        return false;
    };
    events()->addEventListenerWithFixedPriority(first, -1);
    later = fixed(1, "later");
    // Keeps both objects alive after the dispatcher has let go of them, so that `first` can still
    // be asked about its state.
    RefPtr<EventListener> keepFirst(first), keepLater(later);

    EXPECT_EQ(touch(), (Log{"first:began"}));
    EXPECT_FALSE(first->isRegistered());
    EXPECT_EQ(touch(), (Log{"added:began"}));
    EXPECT_EQ(events()->getListenerCount(), 1u);
}

TEST_F(EventTest, ListenerRemovedAndAddedBackDuringDeliveryHearsOncePerEvent) {
    EventListenerTouchOneByOne* second = fixed(2, "second");
    bool moved = false;
    auto* first = touchListener("first", false, false);
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first:began");
        if (!moved) {
            moved = true;
            // Moves the listener from priority 2 to 3 while the event is on its way. It counts as
            // newly added and waits for the next touch, though it was registered when this one
            // began.
            events()->removeEventListener(second);
            events()->addEventListenerWithFixedPriority(second, 3);
        }
        return false;
    };
    events()->addEventListenerWithFixedPriority(first, 1);
    EXPECT_EQ(touch(), (Log{"first:began"}));
    // A single "second:began" shows that the old registration did not survive beside the new one.
    EXPECT_EQ(touch(), (Log{"first:began", "second:began"}));
    EXPECT_EQ(events()->getListenerCount(), 2u);
}

TEST_F(EventTest, ListenerWhoseNodeIsFreedDuringDeliveryIsSkipped) {
    Node* back = stageNode();
    Node* front = stageNode();
    onNode(back, "back");
    auto* l = touchListener("front", false, false);
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front:began");
        // Destroys the node whose listener is next in line, in the middle of the delivery.
        back->removeFromParent();
        return false;
    };
    events()->addEventListenerWithSceneGraphPriority(l, front);
    driver.step();  // the scene alone holds `back` now
    EXPECT_EQ(touch(), (Log{"front:began"}));
    // The destroyed node took its listener along, so only the front one is left.
    EXPECT_EQ(events()->getListenerCount(), 1u);
}

TEST_F(EventTest, DisabledInputDropsTouchesAndKeysButNotCustomEvents) {
    // Claims the touch, since otherwise the end checked at the bottom would not be delivered to
    // it.
    fixed(-1, "touch", true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode, Event*) { log.push_back("key"); };
    events()->addEventListenerWithFixedPriority(keys, 1);
    events()->addCustomEventListener("c", [&](EventCustom*) { log.push_back("custom"); });

    events()->setInputEnabled(false);
    log.clear();
    driver.tap({1, 1});
    driver.pressKey(KeyCode::Enter);
    events()->dispatchCustomEvent("c");
    EXPECT_EQ(log, (Log{"custom"}));

    // A touch that began while input was on may still end.
    events()->setInputEnabled(true);
    log.clear();
    driver.touchDown({1, 1});
    // The switch is turned off between begin and end. The claimed touch is still completed, so a
    // listener is not left waiting for an end.
    events()->setInputEnabled(false);
    driver.touchUp({1, 1});
    EXPECT_EQ(log, (Log{"touch:began", "touch:ended0"}));
}

TEST_F(EventTest, KeyboardDeliversKeysAndTextAndBackIsEscape) {
    // Checked at compile time, so a shift in the key numbers stops the build. Back and Escape are
    // one value, and a listener cannot tell them apart.
    static_assert(static_cast<int>(KeyCode::Back) == 6);
    static_assert(KeyCode::Back == KeyCode::Escape);
    static_assert(digitKey(7) == static_cast<KeyCode>(37));
    static_assert(letterKey('C') == static_cast<KeyCode>(52));
    std::vector<std::string> heard;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode k, Event*) { heard.push_back("down " + std::to_string(static_cast<int>(k))); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { heard.push_back("up " + std::to_string(static_cast<int>(k))); };
    keys->onTextInput = [&](const std::string& text, Event*) { heard.push_back("text " + text); };
    events()->addEventListenerWithSceneGraphPriority(keys, stageNode());
    driver.strokeKey(KeyCode::Back);
    // A character outside ASCII arrives whole, in one call.
    driver.typeText("é");
    EXPECT_EQ(heard, (std::vector<std::string>{"down 6", "up 6", "text é"}));
}

}  // namespace
