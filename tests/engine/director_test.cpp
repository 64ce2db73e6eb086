/*
 * Checks how the director changes scenes, directly and through transitions. Probe scenes and nodes
 * write their enter and exit hooks to a shared log, so a test can ask for a scene, step the driver
 * and compare the exact order of events. Asking only notes the scene; the change comes within a
 * step. A transition is itself a scene that runs between the old one and the new one, and must
 * leave both in place with input back on.
 */
#include "test_support.h"

#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Transition.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace engine;
using enginetest::makeNode;
using enginetest::NodeProbe;
using enginetest::RecordingRenderer;
using enginetest::SceneProbe;

namespace {

using Log = std::vector<std::string>;

// Runs the probe scene "A" with a child "a"; scene "B" waits to come on.
class DirectorTest : public ::testing::Test {
protected:
    // A scene comes on in a step, not in the call that asks for it, hence the step here. Clearing
    // the log then drops A's own enter entries, so tests start from an empty one.
    void SetUp() override {
        a = createObject<SceneProbe>("A", &log);
        a->addChild(makeNode("a", &log));
        b = createObject<SceneProbe>("B", &log);
        director()->runWithScene(a.get());
        driver.step();
        log.clear();
    }

    static Director* director() { return Director::getInstance(); }
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    Log log;  // before the driver: scenes still write to it while the driver tears the engine down
    engine::HeadlessDriver driver;
    // Members are destroyed in reverse order, so these references go before the driver does. Until
    // then a test can still look at a scene the director has let go of.
    RefPtr<SceneProbe> a, b;
};

TEST_F(DirectorTest, SceneRunsFromTheStepAfterItWasAskedFor) {
    EXPECT_EQ(director()->getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    director()->replaceScene(b.get());
    EXPECT_EQ(director()->getRunningScene(), a.get());
    EXPECT_EQ(director()->getNextScene(), b.get());
    // Asking must not disturb the old scene at all: no exit hook has run yet.
    EXPECT_TRUE(log.empty());
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_EQ(director()->getNextScene(), nullptr);
}

TEST_F(DirectorTest, ReplaceSceneExitsTheOldSceneBeforeEnteringTheNew) {
    a->getChildren()[0]->runAction(MoveBy::create(1, {60, 0}));
    director()->replaceScene(b.get());
    driver.step();
    // Hooks go from a scene to its children, and both stages of leaving are over before B enters.
    EXPECT_EQ(log, (Log{"exitStart A", "exitStart a", "exit A", "exit a", "enter B", "enterDone B"}));
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    // The old scene is kept as it was, its actions held until it comes back.
    const float x = a->getChildren()[0]->getPositionX();
    driver.step(10);
    EXPECT_EQ(a->getChildren()[0]->getPositionX(), x);
    director()->replaceScene(a.get());
    // The switch comes after the frame's actions have run, so it takes the second step for the
    // returned scene's move to go on.
    driver.step(2);
    EXPECT_GT(a->getChildren()[0]->getPositionX(), x);
}

TEST_F(DirectorTest, SceneAskedForDuringAnUpdateReplacesTheRunningOneThatFrame) {
    // With delay 0 the call is due in the next step, and the switch comes later in that same step,
    // so one step is enough.
    a->scheduleOnce([this](float) { director()->replaceScene(b.get()); }, 0, "go");
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), b.get());
}

TEST_F(DirectorTest, StoppedAnimationMakesTheMainLoopDoNothing) {
    Node* child = a->getChildren()[0];
    child->runAction(MoveBy::create(1, {60, 0}));
    int updates = 0;
    child->schedule([&](float) { ++updates; }, 0, "count");
    driver.step();
    const unsigned long frames = director()->getTotalFrames();
    const float x = child->getPositionX();

    director()->stopAnimation();
    // While stopped, the loop counts no frames, moves no actions, calls no timers and does not
    // take up this scene. The request is kept, and the first step after the restart serves it.
    director()->replaceScene(b.get());
    driver.step(10);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(child->getPositionX(), x);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(director()->getRunningScene(), a.get());

    director()->startAnimation();
    driver.step();
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(director()->getRunningScene(), b.get());
}

TEST(DirectorPurge, TearingDownTheDriverTakesTheRunningSceneOffTheStage) {
    Log log;
    {
        HeadlessDriver driver;
        Director::getInstance()->runWithScene(createObject<SceneProbe>("S", &log));
        driver.step();
    }
    EXPECT_EQ(log, (Log{"enter S", "enterDone S", "exitStart S", "exit S"}));
    HeadlessDriver fresh;  // leaves a clean engine for the tests after this one
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

// Nodes whose last reference is held by a timer or an action go while the director is still there.
TEST(DirectorPurge, NodesHeldByTimersAndActionsGoBeforeTheDirector) {
    // Notes which director is there at the moment the node is freed. seen must be set before that,
    // as the destructor writes through it without a check.
    struct Witness : Node {
        Director** seen = nullptr;
        ~Witness() override { *seen = Director::getInstance(); }
    };
    Director* original = nullptr;
    Director* seenByTimer = nullptr;
    Director* seenByAction = nullptr;
    {
        HeadlessDriver driver;
        original = Director::getInstance();
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        driver.step();
        RefPtr<Witness> byTimer(createObject<Witness>());
        RefPtr<Witness> byAction(createObject<Witness>());
        byTimer->seen = &seenByTimer;
        byAction->seen = &seenByAction;
        // This lambda holds a counted reference, as does the call in the sequence below. The local
        // references end before the driver does, so these become the last ones, and with 10 s to
        // wait neither has run by then.
        scene->schedule([keep = byTimer](float) {}, 10, "hold");
        scene->runAction(Sequence::create({DelayTime::create(10), CallFunc::create([keep = byAction] {})}));
        driver.step();
    }
    EXPECT_EQ(seenByTimer, original);
    EXPECT_EQ(seenByAction, original);
    HeadlessDriver fresh;
}

// --- Transitions ------------------------------------------------------------------------------

struct TransitionCase {
    const char* name;
    std::function<Scene*(float, Scene*)> make;
    float duration;
};

const TransitionCase kTransitions[] = {
    {"SlideInL", [](float d, Scene* in) { return TransitionSlideInL::create(d, in); }, 0.5f},
    {"SlideInR", [](float d, Scene* in) { return TransitionSlideInR::create(d, in); }, 0.5f},
    {"Fade", [](float d, Scene* in) { return TransitionFade::create(d, in, Color3B::black()); }, 0.4f},
};

// The case's name, so a test's name (which carries the printed parameter) is the same in every build.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class Transitions : public DirectorTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transitions, HandTheStageOverAfterTheirDurationWithInputOff) {
    const TransitionCase& c = GetParam();
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);

    Scene* transition = c.make(c.duration, b.get());
    ASSERT_NE(transition, nullptr);
    director()->replaceScene(transition);
    driver.step();
    ASSERT_EQ(director()->getRunningScene(), transition);
    const double start = driver.getTime();
    // The in scene comes on at once; the out scene only starts to leave.
    EXPECT_EQ(log, (Log{"exitStart A", "exitStart a", "enter B"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(director()->getEventDispatcher()->isInputEnabled());
    driver.tap({360, 640});
    EXPECT_EQ(touches, 0);

    // Frames of 1/60 s do not divide the duration: the switch comes on the first frame past it.
    while (director()->getRunningScene() == transition && driver.getTime() - start < 5) driver.step();
    const double took = driver.getTime() - start;
    // The lower bound allows for rounding between the float duration and the double clock; the
    // upper one gives the switch two frames.
    EXPECT_GE(took, c.duration - 1e-4);
    EXPECT_LT(took, c.duration + 2 * driver.getFrameTime());
    EXPECT_EQ(director()->getRunningScene(), b.get());

    EXPECT_TRUE(has("exit A"));
    EXPECT_TRUE(has("enterDone B"));
    // B entered when the transition began, so the end may only bring enterDone, not a second
    // enter.
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter B"), 1);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(director()->getEventDispatcher()->isInputEnabled());
    // Both scenes are back in place, ready to be shown again.
    for (Scene* s : {static_cast<Scene*>(a.get()), static_cast<Scene*>(b.get())}) {
        // A slide moves the scenes and a fade hides them, so both kinds of change have to be
        // undone.
        EXPECT_EQ(s->getPosition(), Vec2(0, 0));
        EXPECT_TRUE(s->isVisible());
    }
    driver.tap({360, 640});
    EXPECT_EQ(touches, 1);
}

INSTANTIATE_TEST_SUITE_P(Director, Transitions, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<TransitionCase>& p) { return std::string(p.param.name); });

TEST_F(DirectorTest, SlidesMoveTheInSceneInFromTheirEdge) {
    const float width = director()->getWinSize().width;
    // The second round leaves from the scene the first one brought in, so the left slide must have
    // ended properly for the right one to start.
    for (float side : {-1.f, 1.f}) {
        SCOPED_TRACE(side);
        RefPtr<Scene> out(director()->getRunningScene());
        RefPtr<Scene> in(Scene::create());
        Scene* t = side < 0 ? static_cast<Scene*>(TransitionSlideInL::create(0.5f, in.get()))
                            : static_cast<Scene*>(TransitionSlideInR::create(0.5f, in.get()));
        director()->replaceScene(t);
        driver.step();
        EXPECT_FLOAT_EQ(in->getPositionX(), side * width);
        driver.advance(0.25f);
        // Half of the 0.5 s has gone, so each scene is half a width from its place, on opposite
        // sides. One frame of 1/60 s moves them width / 30, so the slack covers being a frame off,
        // plus one point.
        EXPECT_NEAR(in->getPositionX(), side * width / 2, width / 30 + 1);
        EXPECT_NEAR(out->getPositionX(), -side * width / 2, width / 30 + 1);
        driver.advance(0.3f);
        EXPECT_EQ(director()->getRunningScene(), in.get());
    }
}

TEST_F(DirectorTest, FadeSwapsTheScenesAtItsMidpoint) {
    auto* fade = TransitionFade::create(0.4f, b.get(), Color3B::white());
    director()->replaceScene(fade);
    driver.step();
    EXPECT_FALSE(b->isVisible());
    // The midpoint is at 0.2 s. 0.15 s falls short of it; the next 0.1 s makes 0.25 s, which is
    // past it but before the end at 0.4 s, so the fade is still the running scene.
    driver.advance(0.15f);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    driver.advance(0.1f);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(director()->getRunningScene(), fade);
}

// Draws the out scene over the in scene.
class OutOnTopTransition : public TransitionScene {
public:
    static OutOnTopTransition* create(float duration, Scene* in) {
        auto* t = createObject<OutOnTopTransition>();
        return t && t->initWithDuration(duration, in) ? t : nullptr;
    }
    void onEnter() override {
        TransitionScene::onEnter();
        // No effect is shown: the transition waits out its duration and then ends itself through
        // finish.
        runAction(Sequence::create({DelayTime::create(mDuration), CallFunc::create([this] { finish(); })}));
    }

protected:
    // Takes effect while the transition is being set up: the test below reads the flag straight
    // after create, before the transition is on the stage.
    void sceneOrder() override { mInSceneOnTop = false; }
};

TEST_F(DirectorTest, SceneOrderDecidesWhichSceneIsDrawnAndTouchedFirst) {
    // The director takes ownership below. This plain pointer is only for reading the colours back
    // and is good as long as the director keeps the renderer.
    auto* recorder = new RecordingRenderer();
    director()->setRenderer(std::unique_ptr<Renderer>(recorder));
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    LayerColor* outLayer = LayerColor::create(red);
    LayerColor* inLayer = LayerColor::create(blue);
    a->addChild(outLayer);
    b->addChild(inLayer);

    struct Case {
        const char* name;
        std::function<TransitionScene*()> make;
        bool inOnTop;
    };
    const Case cases[] = {
        {"default puts the in scene on top", [this] { return TransitionScene::create(1, b.get()); }, true},
        {"override puts the out scene on top", [this] { return OutOnTopTransition::create(1, b.get()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes A the scene to leave again. In the second case this also cuts short the 1 s
        // transition of the first.
        director()->replaceScene(a.get());
        driver.step();
        TransitionScene* t = c.make();
        EXPECT_EQ(t->isInSceneOnTop(), c.inOnTop);
        director()->replaceScene(t);
        driver.step();
        ASSERT_EQ(director()->getRunningScene(), t);
        const std::vector<Color4B> expected =
            c.inOnTop ? std::vector<Color4B>{red, blue} : std::vector<Color4B>{blue, red};
        // What is drawn later covers what came before, so the scene on top has its colour last.
        EXPECT_EQ(recorder->colors, expected);
        std::vector<Node*> order;
        t->collectDrawOrder(order);
        const auto at = [&](Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
        EXPECT_EQ(at(inLayer) > at(outLayer), c.inOnTop);
    }
}

}  // namespace

// A transition cut short mid-way, by a plain scene or by another transition, is wound up: its in scene
// leaves the stage or goes on from where it is, the scenes are back in place, input comes back, and the
// scene's own actions survive.
TEST_F(DirectorTest, TransitionCutShortIsWoundUp) {
    struct Case {
        const char* name;
        bool byTransition;
    };
    for (const Case c : {Case{"by a scene", false}, Case{"by a transition", true}}) {
        SCOPED_TRACE(c.name);
        RefPtr<SceneProbe> from(createObject<SceneProbe>("F", &log));
        RefPtr<SceneProbe> mid(createObject<SceneProbe>("M", &log));
        RefPtr<SceneProbe> to(createObject<SceneProbe>("T", &log));
        director()->replaceScene(from.get());
        driver.step();
        director()->replaceScene(TransitionSlideInL::create(1, mid.get()));
        driver.step();
        int ticks = 0;
        // Started while the slide runs, so about half of its 0.6 s is gone when the slide is cut
        // short.
        mid->runAction(Sequence::create({DelayTime::create(0.6f), CallFunc::create([&] { ++ticks; })}));
        driver.advance(0.3f);
        // M has to be away from its place here, or the later checks that it was put back would
        // prove nothing.
        ASSERT_NE(mid->getPositionX(), 0.f);
        log.clear();

        if (c.byTransition) {
            auto* second = TransitionSlideInR::create(0.5f, to.get());
            EXPECT_EQ(second->getOutScene(), mid.get()) << "leaves from the first one's destination";
            director()->replaceScene(second);
            driver.step();
            // One frame of the 0.5 s slide is worth width / 30, so width / 20 leaves room for that
            // frame but not for an offset left over from the first slide.
            EXPECT_LT(std::abs(mid->getPositionX()), director()->getWinSize().width / 20)
                << "put back in place, then moved only by the second transition";
            driver.advance(0.6f);
        } else {
            director()->replaceScene(to.get());
            driver.step();
        }
        EXPECT_EQ(director()->getRunningScene(), to.get());
        EXPECT_TRUE(to->isRunning());
        EXPECT_FALSE(mid->isRunning());
        EXPECT_FALSE(from->isRunning());
        EXPECT_TRUE(has("exit M"));
        // Winding up the first transition and the change to T must not both take M off the stage.
        EXPECT_EQ(std::count(log.begin(), log.end(), "exit M"), 1);
        EXPECT_TRUE(director()->getEventDispatcher()->isInputEnabled());
        for (Scene* s :
             {static_cast<Scene*>(from.get()), static_cast<Scene*>(mid.get()), static_cast<Scene*>(to.get())})
            EXPECT_EQ(s->getPosition(), Vec2(0, 0));

        // The scene's own delayed call, held while it is off the stage, still comes when it is back.
        director()->replaceScene(mid.get());
        // No more than about 0.3 s of the delay is left, so 0.5 s is enough, and the call must
        // have come exactly once whichever way the slide was cut short.
        driver.advance(0.5f);
        EXPECT_EQ(ticks, 1);
    }
}
