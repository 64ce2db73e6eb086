#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// Runs per-frame updates in priority order (lower first, equal priorities in the order scheduled),
// then timed callbacks, and a thread-safe queue of functions for the main thread.
//
// Targets are opaque pointers; a paused target's updates and timers do not run. Changes made while the
// scheduler is running its lists take effect when the current pass is over: a removed entry never runs
// again, an added one runs from the next frame.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Whether a per-frame update asks for frames. A lazy one runs in every frame that comes for other work
    // (input, actions, timers, a queued function, an update of every frame) and asks for none itself, so
    // a loop with nothing else due sleeps: for updates that only follow what such work changed.
    enum class Pace { EveryFrame, Lazy };

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; scheduling again replaces it. `paused` pauses the target.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback, Pace pace = Pace::EveryFrame);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // Calls callback every interval seconds (every frame when 0), `repeat` extra times after the
    // first call (or forever when negative), the first call coming after `delay` + interval.
    void schedule(void* target, const std::string& key, float interval, int repeat, float delay, bool paused,
                  Callback callback);
    void unschedule(void* target, const std::string& key);
    bool isScheduled(void* target, const std::string& key) const;
    void unscheduleAllForTarget(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Any thread: fn runs on the main thread at the start of the next update. The wake-up hook, when
    // set, is called after each one is queued (from that thread), so a sleeping frame loop hears of it.
    void performFunctionInMainThread(std::function<void()> fn);
    void setWakeUpHook(std::function<void()> hook);
    // Any thread: the next update is due now, for work the scheduler does not hold itself (another queue of
    // the main thread's); a sleeping frame loop is woken as for a queued function.
    void requestFrame();

    // Seconds from now (the end of the last update) until the next update has something to run: 0 for
    // a queued function, a requested frame, a per-frame update of every frame or a timer of every frame
    // that is not paused; otherwise the time left on the nearest timer; infinity when nothing is
    // scheduled. Lazy updates do not count, nor the per-frame update of `ignored`.
    double getTimeToNextWork(const void* ignored = nullptr) const;

    // Runs one frame: queued main-thread functions, updates, then timers.
    void update(float dt);

    // Drops every update, timer and queued function, for shutting down: what their callbacks hold is
    // released while the rest of the engine is still there.
    void removeAll();

private:
    // Shared so a call holds its callback alive by a count, not by a copy that may allocate each frame.
    using SharedCallback = std::shared_ptr<const Callback>;
    struct UpdateEntry {
        void* target;
        int priority;
        SharedCallback callback;
        Pace pace = Pace::EveryFrame;
        bool removed = false;
    };
    struct Timer {
        void* target;
        std::string key;
        float interval;
        int repeatsLeft;  // negative: forever
        float elapsed;
        SharedCallback callback;
        bool removed = false;
    };

    void runMainThreadFunctions();
    void purgeRemoved();
    void insertUpdate(UpdateEntry entry);

    std::vector<UpdateEntry> mUpdates;  // sorted by priority, stable
    std::vector<Timer> mTimers;
    std::vector<UpdateEntry> mPendingUpdates;
    std::vector<Timer> mPendingTimers;
    std::unordered_set<void*> mPausedTargets;
    bool mUpdating = false;

    mutable std::mutex mMainThreadLock;
    std::deque<std::function<void()>> mMainThreadFunctions;
    std::function<void()> mWakeUpHook;
    bool mFrameRequested = false;                         // under mMainThreadLock
    std::deque<std::function<void()>> mRunningFunctions;  // main thread only
};

}  // namespace engine
