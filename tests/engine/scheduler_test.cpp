/*
 * Checks when, in what order and how often scheduled callbacks run, first on a bare Scheduler and
 * then through nodes on a stage. Callbacks write labels or counts, and the tests compare what ran
 * with what was due. Within a frame the expected order is main-thread functions, then updates by
 * priority, then timers. Several tests change the schedule from inside a callback, while the
 * scheduler is still in its pass. Timers with an interval get time steps that are exact in binary,
 * so they fall due on the frame expected.
 */
#include "test_support.h"

#include "engine/Scheduler.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace engine;
using enginetest::ExactFrameTest;
using enginetest::makeNode;

namespace {

// A scheduler on its own with a few opaque targets and a log of who ran.
class SchedulerTest : public ::testing::Test {
protected:
    void* target(int i) { return &targets[i]; }
    Scheduler::Callback note(const std::string& what) {
        return [this, what](float) { log.push_back(what); };
    }
    std::vector<std::string> frame(float dt = 0.125f) {
        log.clear();
        scheduler.update(dt);
        return log;
    }

    using Log = std::vector<std::string>;
    Scheduler scheduler;
    int targets[8] = {};
    Log log;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityLowestFirstAndStableWithin) {
    const int priorities[] = {5, -1, 0, 5, -1, 0};
    for (int i = 0; i < 6; ++i) scheduler.scheduleUpdate(target(i), priorities[i], false, note(std::to_string(i)));
    // Priority -1 holds 1 and 4, priority 0 holds 2 and 5, priority 5 holds 0 and 3, each pair in
    // the order it was scheduled.
    EXPECT_EQ(frame(), (Log{"1", "4", "2", "5", "0", "3"}));

    // Scheduling again replaces the entry: one call, at the end of its new priority group.
    scheduler.scheduleUpdate(target(1), 5, false, note("1'"));
    EXPECT_EQ(frame(), (Log{"4", "2", "5", "0", "3", "1'"}));
}

TEST_F(SchedulerTest, PausedTargetsSkipUpdatesAndTimers) {
    scheduler.scheduleUpdate(target(0), 0, false, note("u0"));
    scheduler.scheduleUpdate(target(1), 0, false, note("u1"));
    scheduler.schedule(target(1), "t", 0, -1, 0, false, note("t1"));
    scheduler.schedule(target(2), "t", 0, -1, 0, true, note("t2"));  // scheduled paused
    EXPECT_EQ(frame(), (Log{"u0", "u1", "t1"}));

    scheduler.pauseTarget(target(1));
    EXPECT_TRUE(scheduler.isTargetPaused(target(1)));
    EXPECT_EQ(frame(), (Log{"u0"}));
    scheduler.resumeTarget(target(1));
    scheduler.resumeTarget(target(2));
    EXPECT_EQ(frame(), (Log{"u0", "u1", "t1", "t2"}));
}

TEST_F(SchedulerTest, PausedTimerDoesNotAccumulateTime) {
    int calls = 0;
    scheduler.schedule(target(0), "t", 0.5f, -1, 0, false, [&](float) { ++calls; });
    scheduler.update(0.375f);
    scheduler.pauseTarget(target(0));
    // Twenty intervals pass while the target is paused; none may be called now or made up for
    // after the resume.
    scheduler.update(10);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(target(0));
    scheduler.update(0.125f);
    // The 0.375 from before the pause still counts: 0.375 + 0.125 reaches 0.5 and gives one call.
    // Had the pause reset the timer, there would be none.
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, UnschedulingDuringThePassTakesEffectAtOnce) {
    // 0 removes the later 1; 2 removes itself; 3 removes the earlier 0; the update of 4 removes timer "b".
    scheduler.scheduleUpdate(target(0), 0, false, [this](float) {
        log.push_back("0");
        scheduler.unscheduleUpdate(target(1));
    });
    scheduler.scheduleUpdate(target(1), 1, false, note("1"));
    scheduler.scheduleUpdate(target(2), 2, false, [this](float) {
        log.push_back("2");
        scheduler.unscheduleUpdate(target(2));
    });
    scheduler.scheduleUpdate(target(3), 3, false, [this](float) {
        log.push_back("3");
        scheduler.unscheduleUpdate(target(0));
    });
    scheduler.scheduleUpdate(target(4), 4, false, [this](float) {
        log.push_back("4");
        scheduler.unschedule(target(5), "b");
    });
    scheduler.schedule(target(5), "a", 0, -1, 0, false, [this](float) {
        log.push_back("a");
        scheduler.unscheduleAllForTarget(target(6));
    });
    scheduler.schedule(target(5), "b", 0, -1, 0, false, note("b"));
    scheduler.schedule(target(6), "c", 0, -1, 0, false, note("c"));

    // 1, "b" and "c" are removed before their turn in this same pass. 2 still logs because it
    // writes before it removes itself, and 0 had already run when 3 removed it.
    EXPECT_EQ(frame(), (Log{"0", "2", "3", "4", "a"}));
    // On this frame 3, 4 and "a" remove entries that are already gone, which must not disturb the
    // rest.
    EXPECT_EQ(frame(), (Log{"3", "4", "a"}));
    EXPECT_FALSE(scheduler.isUpdateScheduled(target(0)));
    EXPECT_FALSE(scheduler.isScheduled(target(5), "b"));
    EXPECT_TRUE(scheduler.isScheduled(target(5), "a"));
}

TEST_F(SchedulerTest, EntriesAddedDuringThePassRunFromTheNextFrame) {
    bool added = false;
    scheduler.scheduleUpdate(target(0), 0, false, [this, &added](float) {
        log.push_back("0");
        if (added) return;
        added = true;
        scheduler.scheduleUpdate(target(1), -10, false, note("early"));  // sorts before the one adding it
        scheduler.scheduleUpdate(target(2), 10, false, note("late"));
        scheduler.schedule(target(3), "t", 0, -1, 0, false, note("timer"));
    });
    EXPECT_EQ(frame(), (Log{"0"}));
    EXPECT_EQ(frame(), (Log{"early", "0", "late", "timer"}));
}

TEST_F(SchedulerTest, ReschedulingATimerByKeyDuringItsCallReplacesIt) {
    int first = 0, second = 0;
    scheduler.schedule(target(0), "k", 0, -1, 0, false, [&](float) {
        ++first;
        // The new entry takes the key of the one being called. It must wait for the next update,
        // and the old one must not be put back when its call returns.
        scheduler.schedule(target(0), "k", 0, -1, 0, false, [&](float) { ++second; });
    });
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

struct TimerCase {
    const char* name;
    float interval;
    // Calls after the first one, so 2 means three calls in all; -1 goes on without end.
    int repeat;
    // Comes on top of the interval: 0.25 + 0.5 puts the first call at 0.75, the sixth frame of
    // 0.125, and the second at 1.25, the tenth.
    float delay;
    float dt;
    int frames;
    int expectedCalls;
};

TEST_F(SchedulerTest, TimersFollowIntervalDelayAndRepeat) {
    // With a zero interval the first call comes on the frame that completes the delay: 0.25 ends
    // on frame 2, so frames 2, 3 and 4 give three calls. A frame of 1 covers four intervals of
    // 0.25 and owes four calls, unless a repeat count of 1 ends the timer after two.
    const TimerCase cases[] = {
        {"every frame", 0, -1, 0, 0.125f, 8, 8},
        {"every half second", 0.5f, -1, 0, 0.125f, 8, 2},
        {"not before the interval", 0.5f, -1, 0, 0.125f, 3, 0},
        {"delay then interval, first", 0.5f, -1, 0.25f, 0.125f, 6, 1},
        {"delay then interval, not yet", 0.5f, -1, 0.25f, 0.125f, 5, 0},
        {"delay then interval, second", 0.5f, -1, 0.25f, 0.125f, 10, 2},
        {"repeat counts extra calls", 0.25f, 2, 0, 0.125f, 40, 3},
        {"once after a delay, not yet", 0, 0, 0.5f, 0.125f, 3, 0},
        {"once after a delay", 0, 0, 0.5f, 0.125f, 40, 1},
        {"every frame after a delay", 0, -1, 0.25f, 0.125f, 4, 3},
        {"long frame owes several calls", 0.25f, -1, 0, 1, 1, 4},
        {"long frame stops at the repeat count", 0.25f, 1, 0, 1, 1, 2},
        {"zero interval calls once per long frame", 0, -1, 0, 1, 3, 3},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler s;
        int calls = 0;
        s.schedule(target(0), "t", c.interval, c.repeat, c.delay, false, [&](float) { ++calls; });
        for (int i = 0; i < c.frames; ++i) s.update(c.dt);
        EXPECT_EQ(calls, c.expectedCalls);
        // A timer is over once it has made its first call and all its repeats. One with repeat 0
        // that is still in its delay has 0 calls and must stay scheduled.
        const bool finished = c.repeat >= 0 && calls == c.repeat + 1;
        EXPECT_EQ(s.isScheduled(target(0), "t"), !finished) << "a finished timer leaves, the others stay";
    }
}

TEST_F(SchedulerTest, IntervalCallsReceiveTheInterval) {
    std::vector<float> seen;
    scheduler.schedule(target(0), "t", 0.25f, -1, 0, false, [&](float dt) { seen.push_back(dt); });
    scheduler.update(0.75f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.25f, 0.25f}));
}

TEST_F(SchedulerTest, MainThreadFunctionsFromAnotherThreadRunInOrderOnTheNextUpdate) {
    std::vector<int> ran;
    scheduler.scheduleUpdate(target(0), 0, false, [&](float) { ran.push_back(-1); });
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) scheduler.performFunctionInMainThread([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs off the main thread's update

    // One queued by a main-thread function waits for the update after.
    scheduler.performFunctionInMainThread([&] { scheduler.performFunctionInMainThread([&] { ran.push_back(1000); }); });
    scheduler.update(0.1f);
    // 200 queued functions and the -1 of the update. The inner function with 1000 is not among
    // them, as it was queued while the queue was being run.
    ASSERT_EQ(ran.size(), 201u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(ran.back(), -1);  // before the updates of that frame
    ran.clear();
    scheduler.update(0.1f);
    EXPECT_EQ(ran, (std::vector<int>{1000, -1}));
}

TEST_F(SchedulerTest, MainThreadQueueTakesFunctionsWhileItRuns) {
    // A worker keeps posting while the main thread drains; every function runs once, in order.
    std::atomic<bool> done{false};
    // The functions run inside update, so the main thread alone touches this vector and it needs
    // no lock; the worker just passes on a reference.
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 5000; ++i) scheduler.performFunctionInMainThread([&ran, i] { ran.push_back(i); });
        done = true;
    });
    while (!done) scheduler.update(0);
    worker.join();
    // Takes the functions that were posted after the loop's last update had begun.
    scheduler.update(0);
    ASSERT_EQ(ran.size(), 5000u);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(ran[i], i);
}

// Nodes schedule through the director's scheduler and only tick on stage.
using NodeSchedulingTest = ExactFrameTest;

TEST_F(NodeSchedulingTest, NodeCallbacksWaitForTheStageAndStopOnRemoval) {
    auto* node = makeNode("n", &log);
    // No parent holds the node at first or after its removal, so without this reference it could
    // be destroyed in the middle of the test.
    RefPtr<Node> keep(node);
    int ticks = 0, once = 0;
    node->scheduleUpdate();
    node->schedule([&](float) { ++ticks; }, 0.25f, "tick");
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    driver.step(8);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update n"), 0);

    scene->addChild(node);
    driver.step(8);
    // One second on stage gives 1 / 0.25 = 4 ticks. The second spent off stage is not owed, or
    // there would be more.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update n"), 8);

    node->unschedule("tick");
    driver.step(4);
    EXPECT_EQ(ticks, 4);
    // With interval 0 this would tick on the next frame, so the unchanged count below shows that
    // the removal dropped it and that adding the node again did not bring it back.
    node->schedule([&](float) { ++ticks; }, 0, "tick");
    node->removeFromParent();  // cleanup unschedules everything
    scene->addChild(node);
    driver.step(4);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "update n"), 12);  // only the 4 frames before the removal
}

TEST_F(NodeSchedulingTest, NodeUpdatesFollowTheirPriority) {
    auto* late = makeNode("late", &log);
    auto* early = makeNode("early", &log);
    auto* middle = makeNode("middle", &log);
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(early), static_cast<Node*>(middle)})
        scene->addChild(n);
    // The nodes were added with late first, so the order below comes from the priorities; a plain
    // scheduleUpdate has to land between -3 and 3.
    late->scheduleUpdateWithPriority(3);
    early->scheduleUpdateWithPriority(-3);
    middle->scheduleUpdate();
    log.clear();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"update early", "update middle", "update late"}));
    log.clear();
    middle->pause();
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"update early", "update late"}));
}

}  // namespace
