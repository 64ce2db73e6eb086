/*
 * Checks the action system in two ways: on nodes in a scene, where driver.step moves time on in
 * frames of 1/8 s, and by calling startWithTarget, step and stop on an action directly. Tables of
 * cases feed shared test bodies for single intervals, for composites and for the hand-over of
 * leftover time to the next action. A recording action shows the starts, updates and stops
 * themselves. The later tests cover calls that free their own node, pausing, leaving the stage,
 * stopping, and the order of work within a frame.
 */
#include "test_support.h"

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;
using enginetest::ExactFrameTest;
using enginetest::makeNode;

namespace {

// Slack for values that come from times such as 0.3 s, which a float cannot hold exactly. Times
// built from 1/8 s frames are exact, so some tests below use plain equality.
constexpr float kEps = 1e-4f;

// An interval action that only writes down what the engine does to it.
class RecordingAction : public ActionInterval {
public:
    static RecordingAction* create(float duration) { return createObject<RecordingAction>(duration); }
    bool init(float duration) { return initWithDuration(duration); }

    // The base still does the real start. Starts go into a list rather than a flag because Repeat
    // starts the same object once per round.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        starts.push_back(target);
    }
    // t is the share of the duration that has passed, not seconds: a 0.5 s action on 1/8 s frames
    // sees 0.25, 0.5, 0.75 and 1.
    void update(float t) override { updates.push_back(t); }
    void stop() override {
        ++stops;
        ActionInterval::stop();
    }

    std::vector<Node*> starts;
    std::vector<float> updates;
    int stops = 0;
};

// --- One action at a time, through the engine's frames (1/8 s each) -----------------------------

struct IntervalCase {
    // Also used as the end of the test's name, so it must be unique in the table and valid in a
    // googletest name.
    const char* name;
    std::function<FiniteTimeAction*()> make;  // 1 s long
    // Runs before the action is made. A start value other than zero tells To from By: from x = 20,
    // MoveTo 100 ends at 100 but MoveBy 100 ends at 120.
    std::function<void(Node*)> setup;
    // Checked at 0.5 s. ScaleBy multiplies, so a scale of 2 by 2 heads for 4 and is at 3 here.
    // FadeIn and FadeOut are both at 127.5, which has to come out as 128 whichever way the opacity
    // is going.
    std::function<void(const Node*)> expectHalfway;
    std::function<void(const Node*)> expectEnd;
};

void expectPosition(const Node* n, Vec2 p) {
    EXPECT_NEAR(n->getPositionX(), p.x, kEps);
    EXPECT_NEAR(n->getPositionY(), p.y, kEps);
}

void expectScale(const Node* n, float x, float y) {
    EXPECT_NEAR(n->getScaleX(), x, kEps);
    EXPECT_NEAR(n->getScaleY(), y, kEps);
}

// clang-format off
const IntervalCase kIntervalCases[] = {
    {"MoveTo", [] { return MoveTo::create(1, {100, 50}); }, [](Node* n) { n->setPosition(20, 10); },
     [](const Node* n) { expectPosition(n, {60, 30}); }, [](const Node* n) { expectPosition(n, {100, 50}); }},
    {"MoveBy", [] { return MoveBy::create(1, {100, -50}); }, [](Node* n) { n->setPosition(20, 10); },
     [](const Node* n) { expectPosition(n, {70, -15}); }, [](const Node* n) { expectPosition(n, {120, -40}); }},
    {"RotateTo", [] { return RotateTo::create(1, 90); }, [](Node* n) { n->setRotation(30); },
     [](const Node* n) { EXPECT_NEAR(n->getRotation(), 60, kEps); },
     [](const Node* n) { EXPECT_NEAR(n->getRotation(), 90, kEps); }},
    {"RotateBy", [] { return RotateBy::create(1, -90); }, [](Node* n) { n->setRotation(30); },
     [](const Node* n) { EXPECT_NEAR(n->getRotation(), -15, kEps); },
     [](const Node* n) { EXPECT_NEAR(n->getRotation(), -60, kEps); }},
    {"ScaleTo", [] { return ScaleTo::create(1, 3, 0.5f); }, [](Node*) {},
     [](const Node* n) { expectScale(n, 2, 0.75f); }, [](const Node* n) { expectScale(n, 3, 0.5f); }},
    {"ScaleBy", [] { return ScaleBy::create(1, 2, 3); }, [](Node* n) { n->setScale(2, 0.5f); },
     [](const Node* n) { expectScale(n, 3, 1); }, [](const Node* n) { expectScale(n, 4, 1.5f); }},
    {"FadeIn", [] { return FadeIn::create(1); }, [](Node* n) { n->setOpacity(0); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 128); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
    {"FadeOut", [] { return FadeOut::create(1); }, [](Node*) {},
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 128); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
    {"FadeTo", [] { return FadeTo::create(1, 100); }, [](Node* n) { n->setOpacity(200); },
     [](const Node* n) { EXPECT_EQ(n->getOpacity(), 150); }, [](const Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
    {"DelayTime", [] { return DelayTime::create(1); }, [](Node* n) { n->setPosition(5, 5); },
     [](const Node* n) { expectPosition(n, {5, 5}); }, [](const Node* n) { expectPosition(n, {5, 5}); }},
};
// clang-format on

// The case's name, so a test's name (which carries the printed parameter) is the same in every build.
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class IntervalActions : public ExactFrameTest, public ::testing::WithParamInterface<IntervalCase> {};

// A case lasts 1 s, which is eight frames, so the checks fall at 4/8, 7/8 and 8/8 of it.
TEST_P(IntervalActions, ReachTheirEndStateExactlyAfterTheirDuration) {
    const IntervalCase& c = GetParam();
    Node* node = Node::create();
    scene->addChild(node);
    c.setup(node);
    FiniteTimeAction* action = c.make();
    EXPECT_FLOAT_EQ(action->getDuration(), 1);
    node->runAction(action);

    driver.step(4);
    c.expectHalfway(node);
    // One frame short of the end. The action must still be listed, so one that finishes early is
    // caught even if its end value is right.
    driver.step(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "done before its duration";
    driver.step(1);
    c.expectEnd(node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    driver.step(2);  // and stays there
    c.expectEnd(node);
}

INSTANTIATE_TEST_SUITE_P(Actions, IntervalActions, ::testing::ValuesIn(kIntervalCases),
                         [](const ::testing::TestParamInfo<IntervalCase>& p) { return std::string(p.param.name); });

// --- Composites stepped by hand with frame times that do not divide their durations ---------------

struct CompositeCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    // What getDuration must report and also the time really used up. A sequence adds its parts, a
    // spawn takes its longest and a repeat multiplies: (0.2 + 0.15) * 4 = 1.4.
    float duration;
    // Does not go evenly into the duration, or is longer than all of it, so the last step has time
    // left over.
    float dt;
};

// clang-format off
const CompositeCase kCompositeCases[] = {
    {"sequence", [] { return Sequence::create({MoveBy::create(0.3f, {1, 0}), MoveBy::create(0.3f, {1, 0})}); }, 0.6f, 0.25f},
    {"sequence in one long frame",
     [] { return Sequence::create({MoveBy::create(0.3f, {1, 0}), MoveBy::create(0.3f, {1, 0})}); }, 0.6f, 2},
    {"sequence with calls",
     [] { return Sequence::create({CallFunc::create({}), DelayTime::create(0.35f), CallFunc::create({})}); }, 0.35f, 0.1f},
    {"spawn ends with the longest", [] { return Spawn::create({MoveBy::create(0.5f, {1, 0}), RotateBy::create(1, 9)}); }, 1, 0.3f},
    {"repeat", [] { return Repeat::create(MoveBy::create(0.3f, {1, 0}), 3); }, 0.9f, 0.25f},
    {"repeat in one long frame", [] { return Repeat::create(MoveBy::create(0.1f, {1, 0}), 5); }, 0.5f, 1},
    {"repeat of a sequence",
     [] { return Repeat::create(Sequence::create({DelayTime::create(0.2f), MoveBy::create(0.15f, {1, 0})}), 4); }, 1.4f, 0.4f},
    {"sequence of spawn and repeat",
     [] {
         // The spawn lasts 0.35 s, its longer part, and the repeat 2 * 0.1 s, which makes 0.55 s.
         // Five steps of 0.125 s are 0.625 s, so 0.075 s must come back.
         return Sequence::create({Spawn::create({MoveBy::create(0.2f, {1, 0}), DelayTime::create(0.35f)}),
                                  Repeat::create(DelayTime::create(0.1f), 2)});
     },
     0.55f, 0.125f},
    {"empty sequence", [] { return Sequence::create({}); }, 0, 0.1f},
};
// clang-format on

// The case's name, so a test's name (which carries the printed parameter) is the same in every build.
void PrintTo(const CompositeCase& c, std::ostream* os) { *os << c.name; }

class CompositeActions : public ExactFrameTest, public ::testing::WithParamInterface<CompositeCase> {};

// Checks the time accounting: how many steps an action takes and how much of the last one it
// returns unused. The first sequence takes three steps of 0.25 s, 0.75 s in all, and must return
// 0.15 s to match its 0.6 s.
TEST_P(CompositeActions, TakeTheirDurationAndHandBackTheRest) {
    const CompositeCase& c = GetParam();
    FiniteTimeAction* action = c.make();
    EXPECT_NEAR(action->getDuration(), c.duration, kEps);
    Node* node = Node::create();
    // The node is in no scene and no frames run, so the test has to start, step and stop the
    // action itself, in that order.
    action->startWithTarget(node);
    // Rounds up to whole steps: 0.6 / 0.25 = 2.4 gives 3. The small subtraction keeps a quotient
    // that float error lifts just above a whole number from adding a step. The empty sequence
    // gives 0, so it must be done as soon as it starts.
    const int expectedSteps = static_cast<int>(std::ceil(c.duration / c.dt - 1e-4f));
    float stepped = 0, leftover = 0;
    int steps = 0;
    // The cap turns an action that never finishes into a failed check instead of a hung test run.
    while (!action->isDone() && steps < 1000) {
        leftover = action->step(c.dt);
        stepped += c.dt;
        ++steps;
        // A composite passes returned time on to its next part, so a running action must return
        // exactly 0.
        if (!action->isDone()) {
            EXPECT_EQ(leftover, 0) << "time handed back while still running";
        }
    }
    EXPECT_EQ(steps, expectedSteps);
    EXPECT_NEAR(stepped - leftover, c.duration, kEps);
    action->stop();
}

INSTANTIATE_TEST_SUITE_P(Actions, CompositeActions, ::testing::ValuesIn(kCompositeCases),
                         [](const ::testing::TestParamInfo<CompositeCase>& p) {
                             std::string name = p.param.name;
                             // googletest accepts only letters, digits and underscores in a test
                             // name, and these case names hold spaces.
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

struct HandOverCase {
    const char* name;
    std::function<Action*()> make;
    float dt;
    // A fixed count that may run past the end: nine steps of 0.25 s are 2.25 s for a repeat that
    // lasts 0.9 s, and the node must stay at 90.
    int steps;
    Vec2 expected;  // where an exact hand-over of leftover time puts the node
};

using ActionTest = ExactFrameTest;

// Time left when a part or round ends has to flow into the next, or the node falls behind. The
// repeat gets 0.5 s at 100 points a second, so 50; losing the 0.2 s left after the first round
// would give 30. In the one long frame, 2.05 s holds twenty whole rounds and half of another, all
// within a single step.
TEST_F(ActionTest, NextActionStartsWhereThePreviousEnded) {
    // clang-format off
    const HandOverCase cases[] = {
        // At 0.5 s the first move is done and the second has run 0.2 s of 0.3 s.
        {"sequence", [] { return Sequence::create({MoveBy::create(0.3f, {30, 0}), MoveBy::create(0.3f, {0, 30})}); },
         0.25f, 2, {30, 20}},
        // A steady 100 points a second however the rounds fall on frames.
        {"repeat", [] { return Repeat::create(MoveBy::create(0.3f, {30, 0}), 3); }, 0.25f, 2, {50, 0}},
        {"repeat to the end", [] { return Repeat::create(MoveBy::create(0.3f, {30, 0}), 3); }, 0.25f, 9, {90, 0}},
        {"repeat forever", [] { return RepeatForever::create(MoveBy::create(0.3f, {30, 0})); }, 0.25f, 10, {250, 0}},
        {"repeat forever in one long frame", [] { return RepeatForever::create(MoveBy::create(0.1f, {1, 0})); }, 2.05f, 1, {20.5f, 0}},
        // The spawn ends at 1 s; the move after it has had 0.2 s of 0.5 s by 1.2 s.
        {"spawn then move",
         [] {
             return Sequence::create({Spawn::create({MoveBy::create(0.5f, {10, 0}), DelayTime::create(1)}),
                                      MoveBy::create(0.5f, {0, 10})});
         },
         0.3f, 4, {10, 4}},
    };
    // clang-format on
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        Action* action = c.make();
        action->startWithTarget(node);
        for (int i = 0; i < c.steps; ++i) action->step(c.dt);
        expectPosition(node, c.expected);
        if (action->getTarget()) action->stop();
    }
}

TEST_F(ActionTest, RepeatForeverIsNeverDone) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.25f), CallFunc::create({})})));
    // 12.5 s, which is fifty rounds of the 0.25 s body, and the action must still be listed.
    driver.step(100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // A zero-length body runs once a frame instead of hanging the frame.
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    driver.step(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, CustomIntervalActionSeesStartUpdatesAndOneStop) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* action = RecordingAction::create(0.5f);
    // Keeps the action alive after the engine lets go of it, so its records can still be read.
    RefPtr<RecordingAction> keep(action);
    node->runAction(action);
    // Six frames for an action of four: the two extra ones must bring no more updates and no
    // second stop.
    driver.step(6);
    EXPECT_EQ(action->starts, std::vector<Node*>{node});
    EXPECT_EQ(action->updates, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(action->stops, 1);
    EXPECT_EQ(action->getTarget(), nullptr);

    // Zero length: one step, straight to the end.
    auto* instant = RecordingAction::create(0);
    RefPtr<RecordingAction> keepInstant(instant);
    node->runAction(instant);
    // With no duration to divide by, progress has to be given as 1 at once, and the second frame
    // must add nothing.
    driver.step(2);
    EXPECT_EQ(instant->updates, std::vector<float>{1});
}

TEST_F(ActionTest, RepeatRestartsItsBodyEveryRound) {
    Node* node = Node::create();
    auto* body = RecordingAction::create(0.25f);
    RefPtr<RecordingAction> keep(body);
    Repeat* repeat = Repeat::create(body, 3);
    // The body lasts two steps of 0.125 s, so three rounds take six. Each round is a full start,
    // run to 1 and stop of the same object, the last round included.
    repeat->startWithTarget(node);
    while (!repeat->isDone()) repeat->step(0.125f);
    EXPECT_EQ(body->starts.size(), 3u);
    EXPECT_EQ(body->stops, 3);
    EXPECT_EQ(std::count(body->updates.begin(), body->updates.end(), 1.f), 3);
}

TEST_F(ActionTest, CallsRunInSequenceOrder) {
    Node* node = Node::create();
    scene->addChild(node);
    auto note = [this](const char* s) { return CallFunc::create([this, s] { log.push_back(s); }); };
    node->runAction(Sequence::create(
        {note("a"), note("b"), DelayTime::create(0.2f), note("c"), Spawn::create({note("d"), note("e")}), note("f")}));
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    // The delay ends 0.05 s before this frame does. What follows takes no time, so all of it runs
    // in this frame, in list order.
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(ActionTest, CallMayRemoveAndFreeItsOwnNode) {
    bool gone = false;
    Node* node = makeNode("n", nullptr, &gone);
    scene->addChild(node);
    driver.step();  // only the scene holds it now
    int after = 0;
    // The first move lasts exactly one frame, so the removing call runs in that frame. Its lambda
    // holds a plain pointer: a counted one would let the node's own action keep the node alive.
    node->runAction(
        Sequence::create({MoveBy::create(0.125f, {10, 0}), CallFunc::create([node] { node->removeFromParent(); }),
                          CallFunc::create([&] { ++after; }), MoveBy::create(1, {10, 0})}));
    driver.step();
    EXPECT_TRUE(gone);
    EXPECT_EQ(after, 0);  // the removal's cleanup stopped the rest of the sequence
    driver.step(3);
}

TEST_F(ActionTest, CallMayDropTheLastOwnerWhileTheSequenceGoesOn) {
    bool gone = false;
    Node* node = makeNode("n", nullptr, &gone);
    scene->addChild(node);
    driver.step();
    // Without cleanup the removal does not stop the sequence, so the last owner goes in the middle
    // of a step, with a 1 s move still to come. The node must be freed by the end of that frame
    // all the same.
    node->runAction(Sequence::create(
        {CallFunc::create([node] { node->removeFromParentAndCleanup(false); }), MoveBy::create(1, {10, 0})}));
    driver.step();
    EXPECT_TRUE(gone);
    driver.step(3);
}

TEST_F(ActionTest, RemoveSelfTakesTheTargetOffItsParent) {
    bool gone = false;
    Node* node = makeNode("n", nullptr, &gone);
    scene->addChild(node);
    // The delay is two frames long. Hide and RemoveSelf take no time, so both run in the frame in
    // which it ends.
    node->runAction(Sequence::create({DelayTime::create(0.25f), Hide::create(), RemoveSelf::create()}));
    driver.step();
    EXPECT_EQ(node->getParent(), scene);
    EXPECT_TRUE(node->isVisible());
    driver.step();
    // The node is freed by now, so only the flag and the scene can be asked from here on.
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, PausedNodeHoldsItsActions) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1, {80, 0}));
    driver.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    node->pause();
    driver.step(4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    node->resume();
    // The move covers 10 points a frame, so two more frames lead from 20 to 40. The four paused
    // frames are not made up.
    driver.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
}

TEST_F(ActionTest, ActionStartedOnAPausedNodeWaitsForResume) {
    Node* node = Node::create();
    scene->addChild(node);
    node->pause();
    // Time spent waiting is not counted: two frames after resume give 20, where all six would have
    // given 60.
    node->runAction(MoveBy::create(1, {80, 0}));
    driver.step(4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    node->resume();
    driver.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffStage) {
    Node* node = Node::create();
    // The node has no parent at first and again later on, and this reference keeps it alive
    // through both.
    RefPtr<Node> keep(node);
    node->runAction(MoveBy::create(1, {80, 0}));
    driver.step(4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    driver.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    // False leaves the actions with the node. A removal with cleanup would stop them, and the last
    // check could not reach 40.
    node->removeFromParentAndCleanup(false);
    driver.step(4);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    scene->addChild(node);
    driver.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 40);
}

TEST_F(ActionTest, StoppingEndsTheActionAtOnce) {
    Node* node = Node::create();
    scene->addChild(node);
    const std::vector<std::pair<const char*, std::function<void(Action*)>>> stoppers = {
        {"stopAction", [node](Action* a) { node->stopAction(a); }},
        {"stopActionByTag", [node](Action*) { node->stopActionByTag(7); }},
        {"stopAllActions", [node](Action*) { node->stopAllActions(); }},
        {"cleanup", [node](Action*) { node->cleanup(); }},
    };
    // The ways to stop share one node, so each must leave it clean for the next round to find its
    // own action under the same tag.
    for (const auto& [how, stop] : stoppers) {
        SCOPED_TRACE(how);
        auto* action = RecordingAction::create(1);
        RefPtr<RecordingAction> keep(action);
        action->setTag(7);
        node->runAction(action);
        EXPECT_EQ(node->getActionByTag(7), action);
        driver.step(2);
        stop(action);
        EXPECT_EQ(action->stops, 1);
        EXPECT_EQ(action->getTarget(), nullptr);
        EXPECT_EQ(node->getActionByTag(7), nullptr);
        driver.step(3);
        EXPECT_EQ(action->updates.size(), 2u);
        EXPECT_EQ(action->stops, 1);
    }
}

TEST_F(ActionTest, ActionsStartedDuringAPassRunFromTheNextFrame) {
    // `early` is stepped before `starter` in a pass and `late` after it.
    Node* early = Node::create();
    Node* starter = Node::create();
    Node* late = Node::create();
    for (Node* n : {early, starter, late}) scene->addChild(n);
    early->runAction(RepeatForever::create(DelayTime::create(1)));
    auto* onEarly = RecordingAction::create(1);
    auto* onLate = RecordingAction::create(1);
    auto* onStarter = RecordingAction::create(1);
    RefPtr<RecordingAction> k1(onEarly), k2(onLate), k3(onStarter);
    // Starts actions in the middle of a pass on three nodes: one already stepped, one still to
    // come and the one being stepped now.
    starter->runAction(CallFunc::create([=] {
        early->runAction(onEarly);
        late->runAction(onLate);
        starter->runAction(onStarter);
    }));
    driver.step();
    for (RecordingAction* a : {onEarly, onLate, onStarter}) {
        // runAction starts an action at once, but the frame under way must not count towards its
        // time.
        EXPECT_EQ(a->starts.size(), 1u);
        EXPECT_TRUE(a->updates.empty());
    }
    driver.step();
    for (RecordingAction* a : {onEarly, onLate, onStarter}) EXPECT_EQ(a->updates, std::vector<float>{0.125f});
}

TEST_F(ActionTest, ActionRunsOnOneNodeAtATime) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    Action* move = MoveBy::create(1, {80, 0});
    a->runAction(move);
    // The action already runs on the first node, so this call must leave it there, log one line
    // and give the second node nothing.
    b->runAction(move);
    // The sink writes to a local vector, so it has to be taken out before that vector goes.
    setLogSink({});
    EXPECT_EQ(lines.size(), 1u);
    driver.step(2);
    EXPECT_FLOAT_EQ(a->getPositionX(), 20);
    EXPECT_FLOAT_EQ(b->getPositionX(), 0);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsRunBeforeScheduledUpdates) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> seen;
    // Interval 0 asks for a call on each frame. The callback must see x after the action has moved
    // it, 10 and then 20; the other order would give 0 and then 10.
    node->schedule([&](float) { seen.push_back(node->getPositionX()); }, 0, "watch");
    node->runAction(MoveBy::create(1, {80, 0}));
    driver.step(2);
    EXPECT_EQ(seen, (std::vector<float>{10, 20}));
}

}  // namespace
