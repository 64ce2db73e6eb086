// Animation scripts: when they play, what they do, and which node they find.
#include "GameFixture.h"

#include "screens/WAnimationController.h"
#include "screens/WAnimationParser.h"
#include "screens/WDialog.h"
#include "screens/WScene.h"

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

#include <tinyxml2.h>

using namespace engine;

// Tests put a script on mRoot, whose children A and B are the nodes it names, and then check where
// those nodes stand. The parser adds its controllers as children of mRoot, so script() comes
// before enter() when an animation is to start with the screen.
class AnimationTest : public GameFixture {
protected:
    void SetUp() override {
        load();
        mScene = WScene::createScene<WScene>();
        mGame->registerScene("screen", mScene);
        mRoot = Node::create();
        mScene->addChild(mRoot);
        mA = Node::create();
        mB = Node::create();
        mRoot->addChild(mA, 0, "A");
        mRoot->addChild(mB, 0, "B");
    }
    void script(const std::string& text) {
        writeAsset("anims/test.xml", text);
        WAnimationParser::loadAnimationFromFile("anims/test.xml", mRoot);
    }
    void enter() {
        mGame->changeScene("screen", "");
        mDriver->step();
        mDriver->advance(0.25f);  // the slide of the screen change
    }
    // Skips A, B and other plain nodes. The result follows the order of mRoot's children, which
    // the tests below take to be the order of the elements in the script.
    std::vector<WAnimationController*> controllers() {
        std::vector<WAnimationController*> out;
        for (Node* n : mRoot->getChildren())
            if (auto* c = dynamic_cast<WAnimationController*>(n)) out.push_back(c);
        return out;
    }

    WScene* mScene = nullptr;
    // Hides the fixture's own mRoot, the asset folder. writeAsset() belongs to GameFixture and
    // still uses that one.
    Node* mRoot = nullptr;
    Node* mA = nullptr;
    Node* mB = nullptr;
};

TEST_F(AnimationTest, InstantPlaysAtLoadEvenOffStage) {
    script(R"(<a node="A" type="instant"><Move duration="0" x="10" y="20"/></a>)");
    EXPECT_EQ(mA->getPosition(), Vec2(0, 0)) << "actions run with the frames";
    mA->resume();  // off the stage the node is held; a running one would move on the next frame
    // The action manager is driven by hand and enter() is not called, so the move can come only
    // from the load itself.
    Director::getInstance()->getActionManager()->update(0.01f);
    EXPECT_EQ(mA->getPosition(), Vec2(10, 20));
}

TEST_F(AnimationTest, MoveToIsAbsoluteAndMoveByRelative) {
    // Both start away from the origin: from 0, 0 an absolute and a relative move would end at the
    // same place.
    mA->setPosition(100, 100);
    mB->setPosition(100, 100);
    script(R"(<a node="A"><Move duration="0.2" x="10" y="20"/></a>
              <b node="B"><Move duration="0.2" type="by" x="10" y="20"/></b>)");
    enter();
    mDriver->advance(0.3f);
    EXPECT_EQ(mA->getPosition(), Vec2(10, 20));
    EXPECT_EQ(mB->getPosition(), Vec2(110, 120));
}

TEST_F(AnimationTest, RepeatCountsAndForever) {
    script(R"(<a node="A"><Repeat times="3"><Scale duration="0.5" type="by" x="2" y="1"/></Repeat></a>
              <b node="B"><Repeat times="0"><Scale duration="0.5" x="2" y="2"/></Repeat></b>)");
    auto all = controllers();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<FiniteTimeAction*>(all[0]->getAction())->getDuration(), 1.5f);
    enter();
    // 1.6 seconds outlast A's three rounds of 0.5. B's scale reaches 2 in its first round and then
    // has nowhere to go, so its action still running is what shows the endless repeat.
    mDriver->advance(1.6f);
    EXPECT_FLOAT_EQ(mA->getScaleX(), 8) << "three doublings";
    EXPECT_EQ(mA->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(mB->getNumberOfRunningActions(), 1u) << "times 0 repeats forever";
}

TEST_F(AnimationTest, OnEnterReplaysOnEveryEntry) {
    script(
        R"(<a node="A"><Sequence><Move duration="0" x="0" y="0"/><Move duration="0.1" type="by" x="5" y="0"/></Sequence></a>)");
    enter();
    mDriver->advance(0.2f);
    EXPECT_EQ(mA->getPosition(), Vec2(5, 0));
    WScene* other = WScene::createScene<WScene>();
    mGame->registerScene("other", other);
    mGame->changeScene("other", "");
    mDriver->advance(0.3f);
    // Put out of place while off the stage. The replay moves A to 0, 0 and then 5 to the right;
    // without one it would still be at 50, 50.
    mA->setPosition(50, 50);
    enter();
    mDriver->advance(0.2f);
    EXPECT_EQ(mA->getPosition(), Vec2(5, 0));
}

// A "Group" moves and scales its node at once; a "Sequence" scales only once the move is done.
TEST_F(AnimationTest, GroupRunsItsChildrenTogetherSequenceOneAfterTheOther) {
    script(
        R"(<a node="A"><Group><Move duration="1" type="by" x="10" y="0"/><Scale duration="1" x="2" y="2"/></Group></a>
              <b node="B"><Sequence><Move duration="1" type="by" x="10" y="0"/><Scale duration="1" x="2" y="2"/></Sequence></b>)");
    enter();
    mDriver->advance(0.3f);
    ASSERT_GT(mA->getPositionX(), 0);
    ASSERT_LT(mA->getPositionX(), 10);
    // Both run evenly over the same second, so the check needs no exact start time: at x = 5.5 the
    // scale should be 1.55. The two asserts above make sure the move is under way and not yet
    // done.
    EXPECT_NEAR(mA->getScaleX(), 1 + mA->getPositionX() / 10, 0.02f) << "the group's scale keeps pace with its move";
    ASSERT_LT(mB->getPositionX(), 10);
    EXPECT_FLOAT_EQ(mB->getScaleX(), 1) << "the sequence's scale waits for its move";
    // B has now run for 1.3 seconds, or about 1.55 if the slide in enter() counts too. Either way
    // its one-second move is over and its one-second scale is still part of the way.
    mDriver->advance(1.0f);
    EXPECT_FLOAT_EQ(mA->getScaleX(), 2);
    EXPECT_FLOAT_EQ(mB->getPositionX(), 10);
    EXPECT_GT(mB->getScaleX(), 1);
    EXPECT_LT(mB->getScaleX(), 2);
}

TEST_F(AnimationTest, NamedAnimationsRestartOnTheirEventEvenUnderADialog) {
    // The third element is there to catch a start under the wrong name, which would send A to 999,
    // 999.
    script(R"(<a node="A" type="anim_star"><Move duration="0.2" type="by" x="10" y="0"/></a>
              <b node="B" type="anim_star"><Move duration="0.2" type="by" x="0" y="10"/></b>
              <c node="A" type="anim_other"><Move duration="0" x="999" y="999"/></c>)");
    enter();
    EXPECT_EQ(mA->getPosition(), Vec2(0, 0)) << "named animations wait for their event";
    mScene->showDialog(WDialog::create());  // pauses the screen
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("animation", const_cast<char*>("anim_star"));
    mDriver->advance(0.3f);
    EXPECT_EQ(mA->getPosition(), Vec2(10, 0));
    EXPECT_EQ(mB->getPosition(), Vec2(0, 10));
    // Half-way through, the event starts it again from where the node is.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("animation", const_cast<char*>("anim_star"));
    mDriver->advance(0.1f);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("animation", const_cast<char*>("anim_star"));
    mDriver->advance(0.3f);
    // A stood at 10, and half of the second run took it to 15. The restart adds a full 10 from
    // there, giving 25; had the event been ignored in mid-run, A would have stopped at 20. The
    // tolerance allows for the length of a frame.
    EXPECT_NEAR(mA->getPositionX(), 25, 0.5f);
}

TEST_F(AnimationTest, TargetsAreFoundShallowestFirstAndMissingOnesDropped) {
    // This T sits under A, which was added before the shallow T, so a search going down each
    // branch in turn would meet the deep one first.
    Node* deep = Node::create();
    mA->addChild(deep, 0, "T");
    Node* shallow = Node::create();
    mRoot->addChild(shallow, 0, "T");
    script(R"(<a node="T"><Fade duration="0" type="out"/></a>
              <b node="MISSING"><Fade duration="0"/></b>
              <c><Unknown duration="1"/></c>)");
    auto all = controllers();
    // Three elements, two controllers: the one for MISSING is gone. An ASSERT, because the indexes
    // below rely on the count.
    ASSERT_EQ(all.size(), 2u) << "a controller without its node is removed";
    EXPECT_EQ(all[0]->getTarget(), shallow);
    EXPECT_EQ(all[1]->getTarget(), mRoot) << "no node: the node the script is on";
    EXPECT_EQ(all[1]->getAction(), nullptr) << "an unknown element gives no action";
    enter();
    mDriver->advance(0.1f);
    EXPECT_EQ(shallow->getOpacity(), 0);
    EXPECT_EQ(deep->getOpacity(), 255);
}

TEST_F(AnimationTest, OnExitPlaysWhenTheScreenStartsToLeave) {
    script(R"(<a node="A" type="onExit"><Move duration="0.1" x="30" y="0"/></a>)");
    enter();
    mDriver->advance(0.2f);
    EXPECT_EQ(mA->getPosition(), Vec2(0, 0));
    WScene* other = WScene::createScene<WScene>();
    mGame->registerScene("other", other);
    mGame->changeScene("other", "cross");
    mDriver->step();
    // Longer than the move's 0.1 seconds, so A has arrived if the move began as the change did.
    mDriver->advance(0.15f);
    EXPECT_EQ(mA->getPosition(), Vec2(30, 0));
}

TEST_F(AnimationTest, MissingScriptDoesNothing) {
    WAnimationParser::loadAnimationFromFile("anims/none.xml", mRoot);
    EXPECT_TRUE(controllers().empty());
}

TEST_F(AnimationTest, BrokenScriptsNameTheFileAndTheLine) {
    struct Case {
        const char* text;
        std::string logged;
    };
    // Each text is the start of the expected line, not the whole of it. The first case fixes only
    // file and line, leaving the wording of the XML error open. In the second, Jump stands on the
    // fourth line, and the Delay without a duration above it must pass unreported.
    const std::vector<Case> cases = {
        {"<a node=\"A\">\n<Move duration=\"1\" x=\"1\"</a>", "anims/test.xml:2: "},
        {"<a node=\"A\">\n<Sequence>\n<Delay/>\n<Jump/>\n</Sequence>\n</a>",
         "anims/test.xml:4: no animation is called \"Jump\""},
        {"<a node=\"A\"><Repeat times=\"2147483647\"><Delay/></Repeat></a>",
         "anims/test.xml:1: Repeat times=2147483647 cut to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines;
        setLogSink([&](const std::string& line) { lines.push_back(line); });
        script(c.text);
        // The sink holds a reference to lines, so it is taken out before a failing ASSERT can
        // leave the test and destroy them.
        setLogSink({});
        // One fault gives one line, neither silence nor a string of follow-up errors.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.logged, 0), 0u) << lines[0];
    }
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    script(
        R"(<a node="A"><Repeat times="3"><Group><Delay duration="0.5"/><Scale duration="0.1" x="2" y="2"/></Group></Repeat></a>)");
    setLogSink({});
    EXPECT_TRUE(lines.empty()) << "a sound script is quiet";
}

TEST_F(AnimationTest, RepeatOfAStepThatTakesNoTimeEndsWithinAFrame) {
    // Two billion empty rounds once froze the frame for half a minute.
    script(
        R"(<a node="A" type="instant"><Repeat times="2147483647"><Sequence><Delay/><Move duration="0" type="by" x="1" y="0"/></Sequence></Repeat></a>)");
    mA->resume();
    Director::getInstance()->getActionManager()->update(0.01f);
    // The count is cut to 1000, and each round moves A by 1 and takes no time, so a single update
    // runs them all. The next check shows that the repeat has ended and is not carried over to
    // later frames.
    EXPECT_EQ(mA->getPosition(), Vec2(1000, 0));
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(mA), 0u);
}
