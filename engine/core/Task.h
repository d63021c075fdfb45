#pragma once
// Awaitable tasks for the main thread. A coroutine returning Task<T> runs its first steps at once, inside the
// call; whatever it then waits for is tested once per frame by the TaskScheduler. Routines await a task by
// polling it. Completion sources let callbacks (services, other threads via the main-thread dispatcher) finish
// a task. Continuations run on the main thread, at completion.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Await.h"
#include "engine/core/Routine.h"

namespace engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("The task was canceled") {}
};

namespace detail {

struct TaskStateBase : std::enable_shared_from_this<TaskStateBase> {
    TaskStatus status = TaskStatus::Pending;
    std::exception_ptr error;
    bool observed = false;
    std::vector<std::function<void()>> continuations;
    std::coroutine_handle<> coroutine;  // owned when the task is a coroutine
    AwaitState* await = nullptr;        // the coroutine's parked wait

    virtual ~TaskStateBase();
    void Complete(TaskStatus s);
    void Fail(std::exception_ptr e);
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

// Resumes the parked coroutines of pending tasks once per frame, oldest first.
void ScheduleTask(std::shared_ptr<TaskStateBase> state);

}  // namespace detail

class TaskScheduler {
public:
    // Called once per frame on the main thread by the application loop.
    static void Tick();
    static std::size_t PendingCount();
    // Drops every parked task (tests).
    static void Reset();
};

template <class T>
class Task;

namespace detail {

template <class T>
struct TaskPromiseCommon : PromiseBase {
    TaskState<T>* state = nullptr;  // owned by the task handles and the scheduler, never by the frame

    Task<T> get_return_object();
    // The body starts inside the call; the scheduler takes over at its first real wait.
    struct Start {
        std::shared_ptr<TaskStateBase> state;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<>) const {
            ScheduleTask(state);
            return false;
        }
        void await_resume() const noexcept {}
    };
    Start initial_suspend() { return {state->shared_from_this()}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->Fail(std::current_exception()); }
    using PromiseBase::await_transform;
};

template <class T>
struct TaskPromise : TaskPromiseCommon<T> {
    template <class V>
    void return_value(V&& v) {
        this->state->value.emplace(std::forward<V>(v));
        this->state->Complete(TaskStatus::Succeeded);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseCommon<void> {
    void return_void() { state->Complete(TaskStatus::Succeeded); }
};

}  // namespace detail

template <class T = void>
class Task {
public:
    using State = detail::TaskState<T>;
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    template <class V = T>
        requires(!std::is_void_v<V>)
    static Task FromResult(V value) {
        auto s = std::make_shared<State>();
        s->value.emplace(std::move(value));
        s->status = TaskStatus::Succeeded;
        return Task(s);
    }
    static Task CompletedTask()
        requires std::is_void_v<T>
    {
        auto s = std::make_shared<State>();
        s->status = TaskStatus::Succeeded;
        return Task(s);
    }
    static Task FromException(std::exception_ptr e) {
        auto s = std::make_shared<State>();
        s->error = e;
        s->status = TaskStatus::Faulted;
        return Task(s);
    }
    static Task Canceled() {
        auto s = std::make_shared<State>();
        s->status = TaskStatus::Canceled;
        return Task(s);
    }

    bool Valid() const { return state_ != nullptr; }
    TaskStatus Status() const { return state_ ? state_->status : TaskStatus::Pending; }
    bool IsCompleted() const { return state_ && state_->status != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return state_ && state_->status == TaskStatus::Succeeded; }
    bool IsFaulted() const { return state_ && state_->status == TaskStatus::Faulted; }
    bool IsCanceled() const { return state_ && state_->status == TaskStatus::Canceled; }
    std::exception_ptr Error() const {
        if (state_) state_->observed = true;
        return state_ ? state_->error : nullptr;
    }

    // The result; rethrows a failure, throws TaskCanceledError for a canceled task.
    decltype(auto) GetResult() const {
        if (!state_) throw std::logic_error("GetResult on an empty task");
        state_->observed = true;
        if (state_->status == TaskStatus::Faulted) std::rethrow_exception(state_->error);
        if (state_->status == TaskStatus::Canceled) throw TaskCanceledError();
        if (state_->status == TaskStatus::Pending) throw std::logic_error("GetResult on a pending task");
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    // Runs at once when already complete, else at completion.
    void ContinueWith(std::function<void()> continuation) const {
        if (!state_) return;
        if (IsCompleted()) continuation();
        else state_->continuations.push_back(std::move(continuation));
    }

private:
    std::shared_ptr<State> state_;
};

template <class T>
Task<T> detail::TaskPromiseCommon<T>::get_return_object() {
    auto s = std::make_shared<TaskState<T>>();
    state = s.get();
    s->coroutine = std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    s->await = &this->await;
    return Task<T>(s);
}

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }

    template <class V>
        requires(!std::is_void_v<T>)
    bool TrySetResult(V&& v) {
        if (state_->status != TaskStatus::Pending) return false;
        state_->value.emplace(std::forward<V>(v));
        state_->Complete(TaskStatus::Succeeded);
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (state_->status != TaskStatus::Pending) return false;
        state_->Complete(TaskStatus::Succeeded);
        return true;
    }
    bool TrySetException(std::exception_ptr e) {
        if (state_->status != TaskStatus::Pending) return false;
        state_->Fail(e);
        return true;
    }
    bool TrySetCanceled() {
        if (state_->status != TaskStatus::Pending) return false;
        state_->Complete(TaskStatus::Canceled);
        return true;
    }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine
