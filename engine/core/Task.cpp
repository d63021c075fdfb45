/*
 * Completes tasks and resumes the coroutines behind them. A coroutine's state is parked through
 * ScheduleTask, and each Tick tests its wait with the same PendingSatisfied that routines use,
 * then resumes it until its body ends. The state owns the coroutine frame, so the frame goes with
 * the last reference to the state.
 */
#include "engine/core/Task.h"

#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {
namespace {
std::vector<std::shared_ptr<TaskStateBase>>& Parked() {
    static std::vector<std::shared_ptr<TaskStateBase>> parked;
    return parked;
}

std::string Describe(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown failure";
    }
}
}  // namespace

TaskStateBase::~TaskStateBase() {
    // A failure that nobody looked at is the fire-and-forget path: it reaches the error log.
    if (status == TaskStatus::Faulted && !observed && error) Log::Error("Unobserved task failure: " + Describe(error));
    if (coroutine) coroutine.destroy();
}

void TaskStateBase::Complete(TaskStatus s) {
    // The first completion wins; later ones are ignored.
    if (status != TaskStatus::Pending) return;
    status = s;
    // The list is moved out before it runs, so a continuation can't change the vector being
    // walked.
    auto run = std::move(continuations);
    continuations.clear();
    for (auto& c : run) c();
}

void TaskStateBase::Fail(std::exception_ptr e) {
    if (status != TaskStatus::Pending) return;
    // Stored before Complete, whose continuations may read it.
    error = e;
    Complete(TaskStatus::Faulted);
}

void ScheduleTask(std::shared_ptr<TaskStateBase> state) { Parked().push_back(std::move(state)); }

}  // namespace detail

void TaskScheduler::Tick() {
    auto& parked = detail::Parked();
    StepScope scope(Time::deltaTime(), Time::unscaledDeltaTime());
    // Tasks scheduled during the pass wait for the next frame.
    std::size_t n = parked.size();
    for (std::size_t i = 0; i < n; ++i) {
        // This copy keeps the state and its frame alive while the body runs and may add to the
        // parked list.
        auto state = parked[i];
        auto h = state->coroutine;
        if (!h || h.done()) continue;
        if (!detail::PendingSatisfied(*state->await)) continue;
        state->await->pending = detail::Pending::None;
        state->await->ready = nullptr;
        state->await->wait = nullptr;
        state->await->sharedWait.reset();
        state->await->child.reset();
        h.resume();
    }
    std::erase_if(parked, [](auto& s) { return !s->coroutine || s->coroutine.done(); });
}

std::size_t TaskScheduler::PendingCount() { return detail::Parked().size(); }

void TaskScheduler::Reset() { detail::Parked().clear(); }

}  // namespace engine
