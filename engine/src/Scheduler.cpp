/*
 * Runs queued functions, per-frame callbacks and timers, in that order, from update. Unscheduling
 * marks entries and purgeRemoved erases them: at once outside a pass, at its end during one.
 * Entries scheduled during a pass wait in the pending lists, so that adding them does not move the
 * lists being walked. Pausing is kept per target and holds back both its updates and its timers.
 * The mutex guards just the function queue, the frame request and the wake-up hook; the rest must
 * stay on the thread that calls update.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Keeps mUpdates sorted by priority, lowest first. A new entry goes behind its equals: into
// priorities -1, 0, 5 a second 0 goes at index 2, so equals run in the order they were inserted.
void Scheduler::insertUpdate(UpdateEntry entry) {
    auto at = std::upper_bound(mUpdates.begin(), mUpdates.end(), entry.priority,
                               [](int priority, const UpdateEntry& e) { return priority < e.priority; });
    mUpdates.insert(at, std::move(entry));
}

// A target has at most one live update: the old entry is marked first, and a new one added during
// a pass gets its first call in the next update.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, Callback callback, Pace pace) {
    unscheduleUpdate(target);
    if (paused) mPausedTargets.insert(target);
    UpdateEntry entry{target, priority, std::make_shared<const Callback>(std::move(callback)), pace};
    if (mUpdating)
        mPendingUpdates.push_back(std::move(entry));
    else
        insertUpdate(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto* list : {&mUpdates, &mPendingUpdates}) {
        for (UpdateEntry& e : *list) {
            if (e.target == target) e.removed = true;
        }
    }
    if (!mUpdating) purgeRemoved();
}

bool Scheduler::isUpdateScheduled(void* target) const {
    for (const auto* list : {&mUpdates, &mPendingUpdates}) {
        for (const UpdateEntry& e : *list) {
            if (e.target == target && !e.removed) return true;
        }
    }
    return false;
}

// With interval 2 and delay 3, elapsed starts at -3 and the first call comes once 5 has been
// added. repeat counts the calls after the first: 2 gives three calls, and a negative value goes
// on until unscheduled.
void Scheduler::schedule(void* target, const std::string& key, float interval, int repeat, float delay, bool paused,
                         Callback callback) {
    unschedule(target, key);
    if (paused) mPausedTargets.insert(target);
    // The delay is counted as time already owed: the first call comes after delay + interval.
    Timer timer{target,
                key,
                std::max(0.f, interval),
                repeat,
                -std::max(0.f, delay),
                std::make_shared<const Callback>(std::move(callback))};
    if (mUpdating)
        mPendingTimers.push_back(std::move(timer));
    else
        mTimers.push_back(std::move(timer));
}

void Scheduler::unschedule(void* target, const std::string& key) {
    for (auto* list : {&mTimers, &mPendingTimers}) {
        for (Timer& t : *list) {
            if (t.target == target && t.key == key) t.removed = true;
        }
    }
    if (!mUpdating) purgeRemoved();
}

bool Scheduler::isScheduled(void* target, const std::string& key) const {
    for (const auto* list : {&mTimers, &mPendingTimers}) {
        for (const Timer& t : *list) {
            if (t.target == target && t.key == key && !t.removed) return true;
        }
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    for (auto* list : {&mTimers, &mPendingTimers}) {
        for (Timer& t : *list) {
            if (t.target == target) t.removed = true;
        }
    }
    // Forgotten here so that a new object at the same address does not start out paused.
    mPausedTargets.erase(target);
    if (!mUpdating) purgeRemoved();
}

void Scheduler::pauseTarget(void* target) { mPausedTargets.insert(target); }
void Scheduler::resumeTarget(void* target) { mPausedTargets.erase(target); }
bool Scheduler::isTargetPaused(void* target) const { return mPausedTargets.count(target) != 0; }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mMainThreadLock);
    mMainThreadFunctions.push_back(std::move(fn));
    // The hook runs with the lock held, so it must not call anything here that takes
    // mMainThreadLock: one thread cannot lock a std::mutex twice.
    if (mWakeUpHook) mWakeUpHook();
}

void Scheduler::setWakeUpHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mMainThreadLock);
    mWakeUpHook = std::move(hook);
}

void Scheduler::requestFrame() {
    std::lock_guard<std::mutex> lock(mMainThreadLock);
    mFrameRequested = true;
    if (mWakeUpHook) mWakeUpHook();
}

// Zero means work is due now, infinity that nothing is waiting. Updates count only at the
// EveryFrame pace, and paused targets not at all; ignored leaves out that target's updates but not
// its timers.
double Scheduler::getTimeToNextWork(const void* ignored) const {
    {
        std::lock_guard<std::mutex> lock(mMainThreadLock);
        if (!mMainThreadFunctions.empty() || mFrameRequested) return 0;
    }
    for (const auto* list : {&mUpdates, &mPendingUpdates}) {
        for (const UpdateEntry& e : *list) {
            if (!e.removed && e.pace == Pace::EveryFrame && e.target != ignored && !isTargetPaused(e.target)) return 0;
        }
    }
    double next = std::numeric_limits<double>::infinity();
    for (const auto* list : {&mTimers, &mPendingTimers}) {
        for (const Timer& t : *list) {
            if (t.removed || isTargetPaused(t.target)) continue;
            // A delay still to run is negative elapsed time: interval 2 with elapsed -3 leaves 5.
            // An overdue timer gives 0.
            next = std::min(next, std::max(0.0, static_cast<double>(t.interval) - static_cast<double>(t.elapsed)));
        }
    }
    return next;
}

void Scheduler::removeAll() {
    // Moved out first: a callback's captures may reach back into the scheduler as they are destroyed.
    auto updates = std::move(mUpdates);
    auto timers = std::move(mTimers);
    auto pendingUpdates = std::move(mPendingUpdates);
    auto pendingTimers = std::move(mPendingTimers);
    // Declared outside the locked block, so that the functions are destroyed after the unlock: a
    // capture whose destructor queues a function would otherwise lock the mutex again.
    std::deque<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mMainThreadLock);
        functions.swap(mMainThreadFunctions);
    }
    mUpdates.clear();
    mTimers.clear();
    mPendingUpdates.clear();
    mPendingTimers.clear();
    mPausedTargets.clear();
}

void Scheduler::runMainThreadFunctions() {
    // The two queues trade places and keep their storage: a frame with nothing queued allocates nothing.
    {
        std::lock_guard<std::mutex> lock(mMainThreadLock);
        mFrameRequested = false;  // this is the frame
        if (mMainThreadFunctions.empty()) return;
        mRunningFunctions.swap(mMainThreadFunctions);
    }
    for (auto& fn : mRunningFunctions) {
        if (fn) fn();
    }
    mRunningFunctions.clear();
}

void Scheduler::update(float dt) {
    runMainThreadFunctions();

    // Set after the queued functions have run: what they schedule goes straight into the lists and
    // takes part in this pass.
    mUpdating = true;
    // Indexes, not iterators: entries are only marked while the pass runs, never moved.
    for (std::size_t i = 0; i < mUpdates.size(); ++i) {
        UpdateEntry& e = mUpdates[i];
        if (e.removed || isTargetPaused(e.target)) continue;
        const SharedCallback callback = e.callback;  // the call may unschedule its own entry
        (*callback)(dt);
    }
    for (std::size_t i = 0; i < mTimers.size(); ++i) {
        if (mTimers[i].removed || isTargetPaused(mTimers[i].target)) continue;
        mTimers[i].elapsed += dt;
        // A long frame may owe several calls; each hands the remaining time on.
        while (!mTimers[i].removed && mTimers[i].elapsed >= mTimers[i].interval) {
            Timer& t = mTimers[i];
            // The callback gets the interval, not dt: with interval 0.5, an elapsed of 1.2 gives
            // two calls of 0.5 and keeps 0.2. With interval 0 it gets all the time gathered.
            const float passed = t.interval > 0 ? t.interval : t.elapsed;
            t.elapsed -= t.interval;
            // Counted before the call, so during the last one isScheduled already finds this entry
            // removed.
            if (t.repeatsLeft == 0)
                t.removed = true;
            else if (t.repeatsLeft > 0)
                --t.repeatsLeft;
            const SharedCallback callback = t.callback;
            (*callback)(passed);
            // With no interval the loop condition would go on holding, so such a timer is called
            // once per update.
            if (mTimers[i].interval <= 0) {
                mTimers[i].elapsed = 0;
                break;
            }
        }
    }
    mUpdating = false;

    purgeRemoved();
    for (UpdateEntry& e : mPendingUpdates) {
        if (!e.removed) insertUpdate(std::move(e));
    }
    mPendingUpdates.clear();
    for (Timer& t : mPendingTimers) {
        if (!t.removed) mTimers.push_back(std::move(t));
    }
    mPendingTimers.clear();
}

void Scheduler::purgeRemoved() {
    // A callback may hold the last reference to a node whose destructor unschedules itself, which
    // comes back here: callbacks are moved out and destroyed only once the lists are consistent.
    std::vector<SharedCallback> dropped;
    auto take = [&dropped](auto& list) {
        for (auto& entry : list) {
            if (entry.removed) dropped.push_back(std::move(entry.callback));
        }
        std::erase_if(list, [](const auto& entry) { return entry.removed; });
    };
    take(mUpdates);
    take(mTimers);
    take(mPendingUpdates);
    take(mPendingTimers);
}

}  // namespace engine
