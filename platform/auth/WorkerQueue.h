#pragma once
// One worker thread that runs posted jobs in order, the way an outside service answers off the main thread.
// A job that throws is logged and the queue goes on. The destructor finishes the jobs already posted.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::auth {

class WorkerQueue {
public:
    explicit WorkerQueue(std::string name);
    ~WorkerQueue();
    WorkerQueue(const WorkerQueue&) = delete;
    WorkerQueue& operator=(const WorkerQueue&) = delete;

    void Post(std::function<void()> job);
    // Blocks until every job posted so far has run (tests and shutdown).
    void WaitIdle();

private:
    void Loop();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform::auth
