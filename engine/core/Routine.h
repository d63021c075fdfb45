#pragma once
// Step sequences as C++20 coroutines. A Routine runs one step per MoveNext(): up to its next co_await that
// does not go on at once. Executors resume many routines per frame, newest first.
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Await.h"

namespace engine {

class Routine {
public:
    struct promise_type : detail::PromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { await.error = std::current_exception(); }
        using detail::PromiseBase::await_transform;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Runs the next step. True while the routine has more steps. A failure inside the body is rethrown here
    // (after which the routine counts as finished).
    bool MoveNext();
    bool IsDone() const { return !handle_ || handle_.done(); }
    bool Valid() const { return static_cast<bool>(handle_); }
    // Parked on EndOfFrame: the host resumes it again in the frame's end phase.
    bool WaitingForEndOfFrame() const;

private:
    Handle handle_;
};

// Runs one step; a failure is logged as "Exception in routine: ..." and counts as the end of the routine.
bool StepLogged(const std::function<bool()>& step);

// Something an executor can resume once per frame; true while it still runs.
class IResumable {
public:
    virtual ~IResumable() = default;
    virtual bool Resume(float deltaTime) = 0;
};

class RoutineResumable final : public IResumable {
public:
    explicit RoutineResumable(Routine routine) : routine_(std::move(routine)) {}
    bool Resume(float deltaTime) override;
    bool IsDone() const { return routine_.IsDone(); }

private:
    Routine routine_;
};

std::shared_ptr<RoutineResumable> MakeResumable(Routine routine);

// Resumes its resumables from the most recently added back to the first added, then drops the finished.
// Resumables added during a pass start with the next pass. A failure inside one is logged and drops it.
class Executor final : public IResumable {
public:
    std::shared_ptr<IResumable> Add(Routine routine);
    void Add(std::shared_ptr<IResumable> resumable);
    bool Contains(const std::shared_ptr<IResumable>& resumable) const;
    void Remove(const std::shared_ptr<IResumable>& resumable);
    void Clear();
    std::size_t Count() const;

    // True while anything is left after the pass.
    bool Resume(float deltaTime) override;
    bool IsFinished() const { return Count() == 0; }

private:
    std::vector<std::shared_ptr<IResumable>> items_;
    bool resuming_ = false;
    bool holes_ = false;
};

}  // namespace engine
