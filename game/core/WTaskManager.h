#pragma once

#include <deque>
#include <functional>
#include <mutex>

// The bridge between threads: platform callbacks queue work here from any thread, and the game object's
// frame update runs it on the main thread.
class WTaskManager {
public:
    virtual ~WTaskManager() = default;

    // Any thread.
    void addSyncTask(std::function<void()> task);
    // Main thread: runs every queued task in order, including tasks queued by the tasks themselves. The
    // lock is not held while a task runs.
    void runSyncTasks();

private:
    std::deque<std::function<void()>> mTasks;
    std::mutex mLock;
};
