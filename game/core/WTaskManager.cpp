#include "core/WTaskManager.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"

void WTaskManager::addSyncTask(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mTasks.push_back(std::move(task));
    }
    // The game object's update runs the tasks in the next frame; a loop asleep on a still screen wakes for it.
    engine::Director::getInstance()->getScheduler()->requestFrame();
}

void WTaskManager::runSyncTasks() {
    std::unique_lock<std::mutex> lock(mLock);
    while (!mTasks.empty()) {
        std::function<void()> task = std::move(mTasks.front());
        mTasks.pop_front();
        // A task may itself call addSyncTask, which would deadlock on mLock if held here.
        lock.unlock();
        if (task) task();
        lock.lock();
    }
}
