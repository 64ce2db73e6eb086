/*
 * Keeps a first-in, first-out queue of calls behind a mutex.
 */
#include "core/WTaskManager.h"

void WTaskManager::addSyncTask(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mLock);
    mTasks.push_back(std::move(task));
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
