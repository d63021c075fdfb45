#pragma once
// The one per-frame runner in which every view-element transition runs: each routine advances exactly one step
// per pass. Removals asked for during a pass (or during a routine's first step) wait until it is over, and a
// removed routine is not stepped again.
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace ZelkorGames::ViewSystem {

class MicroRoutineRunner {
public:
    struct MicroRoutine {
        explicit MicroRoutine(engine::Routine r) : ie(std::move(r)) {}
        engine::Routine ie;
        bool removed = false;
        void Dispose() {}
    };
    using Handle = std::shared_ptr<MicroRoutine>;

    explicit MicroRoutineRunner(std::function<void(std::exception_ptr)> unhandledExceptionCallback)
        : unhandledExceptionCallback(std::move(unhandledExceptionCallback)) {}

    // Steps the routine once at once; none when it ended in that step.
    Handle AddRoutine(engine::Routine routine);
    void RemoveRoutine(const Handle& record);
    // One step of every routine; run once per frame by the owner.
    void Step();
    std::size_t Count() const;

    static bool running() { return running_ > 0; }

private:
    void Flush();

    std::vector<Handle> routines;
    std::function<void(std::exception_ptr)> unhandledExceptionCallback;
    std::deque<Handle> removeQueue;
    static inline int running_ = 0;
};

using MicroRoutine = MicroRoutineRunner::MicroRoutine;

// Removes every entry that is the same object as `itemToRemove`, keeping the order of the rest.
template <class Queue, class T>
void QueueRemove(Queue& queue, const T& itemToRemove) {
    Queue kept;
    while (!queue.empty()) {
        if (!(queue.front() == itemToRemove)) kept.push_back(queue.front());
        queue.pop_front();
    }
    queue = std::move(kept);
}

}  // namespace ZelkorGames::ViewSystem
