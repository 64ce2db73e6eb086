// A frame is drawn only when what the scene shows changed; between such frames the engine can tell when
// it next has work, so a window may sleep until then.
#include "test_support.h"

#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <cmath>
#include <limits>
#include <thread>

using namespace engine;

namespace {

// Starts each test from a settled scene with a sprite and a layout on it, so that whatever is
// drawn afterwards comes from the test itself.
class RedrawTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        // Must come first, because it creates the scene the nodes are added to.
        EngineTest::SetUp();
        // 4 by 4 pixels of four bytes each make the 64 bytes.
        node = Sprite::createWithTexture(Texture2D::createWithPixels(4, 4, std::vector<std::uint8_t>(64, 255)));
        node->setPosition(100, 100);
        scene->addChild(node);
        layout = ui::Layout::create();
        scene->addChild(layout);
        // Draws the new nodes once; without this step the first frame of each test would count as
        // changed.
        driver.step();
    }
    // Steps one frame and tells whether it was drawn.
    bool stepDraws() {
        // The frame counter and the flag of the last step must agree; a frame drawn twice in one
        // step also gives false.
        const unsigned long before = director()->getDrawnFrames();
        driver.step();
        return director()->getDrawnFrames() == before + 1 && director()->drewLastStep();
    }
    static Director* director() { return Director::getInstance(); }

    Sprite* node = nullptr;
    ui::Layout* layout = nullptr;
};

TEST_F(RedrawTest, AnUnchangedSceneIsNotDrawnAgain) {
    EXPECT_FALSE(stepDraws());
    EXPECT_FALSE(stepDraws());
    // Setting what is already there changes nothing either.
    node->setPosition(100, 100);
    // These repeat the values the sprite already has, so the setters have to compare before they
    // report a change.
    node->setOpacity(255);
    node->setVisible(true);
    node->setScale(1);
    EXPECT_FALSE(stepDraws());
}

TEST_F(RedrawTest, EachChangeOfTheLookIsDrawnInTheNextFrame) {
    Sprite* spare = Sprite::create();
    // The step below drains the pool, which would destroy a node without a parent. The matching
    // release is at the end of the test.
    spare->retain();
    RefPtr<Texture2D> other(
        Texture2D::createWithPixels(2, 2, std::vector<std::uint8_t>(16, 0)));  // past the pool's drain
    driver.step();
    // The cases run in order on the same objects and build on each other: the child must be added
    // before it is removed, and the filter matters only once `other` is the sprite's texture.
    // After "hidden" the sprite stays invisible, yet later changes to it are still expected to
    // cause a frame.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // clang-format off
    const Case cases[] = {
        {"moved", [&] { node->setPosition(101, 100); }},
        {"scaled", [&] { node->setScale(2); }},
        {"turned", [&] { node->setRotation(10); }},
        {"anchor", [&] { node->setAnchorPoint({0, 0}); }},
        {"resized", [&] { node->setContentSize({9, 9}); }},
        {"hidden", [&] { node->setVisible(false); }},
        {"faded", [&] { node->setOpacity(10); }},
        {"tinted", [&] { node->setColor({1, 2, 3}); }},
        {"cascading", [&] { node->setCascadeOpacityEnabled(true); }},
        {"reordered", [&] { node->setLocalZOrder(5); }},
        {"child added", [&] { node->addChild(spare); }},
        {"child removed", [&] { spare->removeFromParent(); }},
        {"texture", [&] { node->setTexture(other.get()); }},
        {"texture rect", [&] { node->setTextureRect({1, 1, 1, 1}); }},
        {"texture filter", [&] { other->setTexParameters({Texture2D::Filter::Nearest, Texture2D::Filter::Nearest,
                                                           Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat}); }},
        {"clipping", [&] { layout->setClippingEnabled(true); }},
        {"panel colour", [&] { layout->setBackGroundColor({1, 2, 3, 4}); }},
        {"clear colour", [&] { director()->setClearColor({0.5f, 0, 0, 1}); }},
        {"asked by the driver", [&] { director()->markSceneChanged(); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A still frame before every change proves that the previous one was drawn once and no
        // more. The test stops here on failure, since later results would be put down to the wrong
        // change.
        ASSERT_FALSE(stepDraws()) << "settled before: " << c.what;
        c.change();
        EXPECT_TRUE(stepDraws()) << c.what;
    }
    spare->release();
}

TEST_F(RedrawTest, ActionsTimersAndNewScenesDrawWhileTheyChangeSomething) {
    node->runAction(MoveBy::create(0.1f, {50, 0}));
    int drawn = 0;
    // At 1/60 s a frame, the 0.1 s move lasts 6 frames, and each of them has to be drawn.
    for (int i = 0; i < 6; ++i) drawn += stepDraws();
    EXPECT_EQ(drawn, 6) << "every frame of a running move";
    // Two spare frames, in case rounding makes the move finish slightly late.
    driver.step(2);
    EXPECT_FALSE(stepDraws()) << "the move is over";

    node->scheduleOnce([this](float) { node->setOpacity(100); }, 0.05f, "fade");
    // Stays -1 if nothing is drawn within ten frames, which fails the check below as well.
    int firstDrawn = -1;
    for (int i = 0; i < 10 && firstDrawn < 0; ++i) {
        if (stepDraws()) firstDrawn = i;
    }
    // The timer of 0.05 s takes about 3 frames, so at least the first one, index 0, must pass
    // undrawn.
    EXPECT_GE(firstDrawn, 1) << "nothing drawn before the timer fires";
    EXPECT_FALSE(stepDraws());

    director()->replaceScene(Scene::create());
    EXPECT_TRUE(stepDraws()) << "a new scene";
    EXPECT_FALSE(stepDraws());
}

TEST_F(RedrawTest, TextThatStaysTheSameIsNotDrawnAgain) {
    Label* label = Label::createWithTTF("same", "", 20);
    scene->addChild(label);
    driver.step();
    // The same text and the colour the label already has must not mark it as changed.
    label->setString("same");
    label->setTextColor({255, 255, 255, 255});
    EXPECT_FALSE(stepDraws());
    label->setString("other");
    EXPECT_TRUE(stepDraws());
    label->setTextColor({1, 2, 3, 255});
    EXPECT_TRUE(stepDraws());
}

TEST_F(RedrawTest, TimeToNextWorkFollowsWhatIsScheduled) {
    const double never = std::numeric_limits<double>::infinity();
    EXPECT_EQ(director()->getTimeToNextWork(), never) << "nothing scheduled";

    node->scheduleOnce([](float) {}, 2.f, "later");
    driver.step();
    // One frame has passed since the timer was set: 2 - 1/60, about 1.983 s, remain.
    EXPECT_NEAR(director()->getTimeToNextWork(), 2.f - 1.f / 60, 1e-4);
    driver.advance(1.f);
    // Another second brings this to about 0.983 s. The tolerance is slightly more than one frame
    // (0.0167 s), as time moves on in whole frames.
    EXPECT_NEAR(director()->getTimeToNextWork(), 1.f - 1.f / 60, 0.02);
    node->pause();
    EXPECT_EQ(director()->getTimeToNextWork(), never) << "a paused target's timer waits with it";
    node->resume();

    node->runAction(MoveBy::create(1.f, {1, 0}));
    EXPECT_EQ(director()->getTimeToNextWork(), 0) << "a running action";
    node->stopAllActions();
    driver.step();
    // The timer set above is still waiting, so the answer is a positive time and not `never`. The
    // checks below use the same comparison for that reason.
    EXPECT_GT(director()->getTimeToNextWork(), 0);

    node->scheduleUpdate();
    EXPECT_EQ(director()->getTimeToNextWork(), 0) << "a per-frame update";
    node->unscheduleUpdate();
    EXPECT_GT(director()->getTimeToNextWork(), 0);

    // A lazy update runs in the frames that come and asks for none.
    struct Counting : Node {
        // Counts the updates to show that a lazy update does run, although it asks for no frame.
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* lazy = createObject<Counting>();
    node->addChild(lazy);
    lazy->scheduleLazyUpdate();
    driver.step();  // the new child to draw
    EXPECT_GT(director()->getTimeToNextWork(), 0) << "a lazy update";
    driver.step(3);
    // One step before the check and three after it make four updates.
    EXPECT_EQ(lazy->updates, 4);
    lazy->removeFromParent();

    director()->getScheduler()->requestFrame();
    EXPECT_EQ(director()->getTimeToNextWork(), 0) << "a requested frame";
    // A request holds for a single frame; this step uses it up.
    driver.step();
    EXPECT_GT(director()->getTimeToNextWork(), 0) << "the requested frame has come";

    // A change that has not been drawn yet is work that is due at once, even without a timer or an
    // action.
    node->setPosition(3, 3);
    EXPECT_EQ(director()->getTimeToNextWork(), 0) << "a changed look to draw";
    driver.step();
    EXPECT_GT(director()->getTimeToNextWork(), 0);

    // Together with the second advanced earlier this is 2.1 s, past the timer's 2 s even without
    // the single steps in between.
    driver.advance(1.1f);
    EXPECT_EQ(director()->getTimeToNextWork(), never) << "the timer has fired";
}

// While only ambient actions run, the next step is due an ambient interval after the last one; any other
// running action makes it the next frame, and without actions the timers say.
struct AmbientCase {
    // Also becomes part of the test's name, so it may hold only characters that GoogleTest allows
    // there.
    const char* name;
    bool plain;        // a plain action beside the ambient one
    bool plainPaused;  // ... on a paused node
    bool ambient;
    double expected;
};

// GoogleTest finds this function through the type of its argument and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const AmbientCase& c, std::ostream* os) { *os << c.name; }

class AmbientTest : public RedrawTest, public ::testing::WithParamInterface<AmbientCase> {};

TEST_P(AmbientTest, TimeToNextWork) {
    const AmbientCase& c = GetParam();
    // Present in every case, so that there is always a later time to fall back on; it decides the
    // answer only when no action is running.
    node->scheduleOnce([](float) {}, 2.f, "later");
    if (c.ambient) {
        Action* rocking = RepeatForever::create(RotateBy::create(1.f, 3.f));
        // Set on the outer action, the one the node runs.
        rocking->setAmbient(true);
        node->runAction(rocking);
    }
    if (c.plain || c.plainPaused) {
        // The plain action gets a node of its own, so that pausing it leaves the ambient action
        // running. Its 5 s outlast the test.
        auto* other = Node::create();
        scene->addChild(other);
        other->runAction(MoveBy::create(5.f, {10, 0}));
        if (c.plainPaused) other->pause();
    }
    // The ambient interval counts from the last step, so right after one it is still there in
    // full. The timer has lost one frame by then, hence 2 - 1/60 in the last case.
    driver.step();
    EXPECT_NEAR(director()->getTimeToNextWork(), c.expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Actions, AmbientTest,
                         ::testing::Values(AmbientCase{"OnlyAmbient", false, false, true, Director::AmbientInterval},
                                           AmbientCase{"AmbientAndPlain", true, false, true, 0},
                                           AmbientCase{"AmbientAndAPausedPlain", false, true, true,
                                                       Director::AmbientInterval},
                                           AmbientCase{"PlainAlone", true, false, false, 0},
                                           AmbientCase{"NoneTheTimerSays", false, false, false, 2.f - 1.f / 60}),
                         [](const ::testing::TestParamInfo<AmbientCase>& p) { return std::string(p.param.name); });

TEST_F(RedrawTest, AFunctionQueuedFromAnotherThreadWakesTheLoop) {
    Scheduler* scheduler = director()->getScheduler();
    int wakeUps = 0;
    scheduler->setWakeUpHook([&wakeUps] { ++wakeUps; });
    bool ran = false;
    // Joining before the checks ensures that whatever the other thread did is finished and visible
    // here.
    std::thread([&] { scheduler->performFunctionInMainThread([&ran] { ran = true; }); }).join();
    EXPECT_EQ(wakeUps, 1);
    EXPECT_EQ(director()->getTimeToNextWork(), 0) << "the queued function is due";
    // The queued function runs inside the step, on the thread that drives the engine.
    driver.step();
    EXPECT_TRUE(ran);
    // The hook refers to a local variable of this test, so it must be gone before the test
    // returns.
    scheduler->setWakeUpHook(nullptr);
}

}  // namespace
