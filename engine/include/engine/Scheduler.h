#pragma once

#include <deque>
#include <functional>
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

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; scheduling again replaces it. `paused` pauses the target.
    void scheduleUpdate(void* target, int priority, bool paused, Callback callback);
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

    // Seconds from now (the end of the last update) until the next update has something to run: 0 for
    // a queued function, a per-frame update or a timer of every frame that is not paused; otherwise the
    // time left on the nearest timer; infinity when nothing is scheduled. `ignored` is a target whose
    // per-frame update does not count.
    double getTimeToNextWork(const void* ignored = nullptr) const;

    // Runs one frame: queued main-thread functions, updates, then timers.
    void update(float dt);

    // Drops every update, timer and queued function, for shutting down: what their callbacks hold is
    // released while the rest of the engine is still there.
    void removeAll();

private:
    struct UpdateEntry {
        void* target;
        int priority;
        Callback callback;
        bool removed = false;
    };
    struct Timer {
        void* target;
        std::string key;
        float interval;
        int repeatsLeft;  // negative: forever
        float elapsed;
        Callback callback;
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
    std::deque<std::function<void()>> mRunningFunctions;  // main thread only
};

}  // namespace engine
