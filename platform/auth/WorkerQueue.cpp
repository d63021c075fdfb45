/*
 * Runs posted jobs one at a time on a thread that lives as long as the queue. Post, Loop and
 * WaitIdle share one mutex and one condition variable, so a change wakes all waiters and each
 * rechecks its own condition.
 */
#include "platform/auth/WorkerQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace platform::auth {

WorkerQueue::WorkerQueue(std::string name) : name_(std::move(name)), thread_([this] { Loop(); }) {}

WorkerQueue::~WorkerQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void WorkerQueue::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void WorkerQueue::WaitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void WorkerQueue::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing is left
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the lock is released: the job has left the deque but has not finished, and
        // WaitIdle must keep waiting for it.
        busy_ = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            engine::Log::Error("[" + name_ + "] A job failed: " + e.what());
        } catch (...) {
            engine::Log::Error("[" + name_ + "] A job failed");
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace platform::auth
