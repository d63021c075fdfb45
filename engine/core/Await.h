#pragma once
// What a step sequence (Routine) or an awaitable task (Task) can wait for, and the shared machinery that
// parks a coroutine on such a wait and tests it at each resume.
//
// A wait that is already satisfied when it is awaited never suspends: the coroutine goes on at once. A nested
// routine runs its first step inside the co_await. Timed waits count the step time of the resumes that follow.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Routine;

struct NextFrame {};
struct EndOfFrame {};
// The physics step wait of the engine; this engine has no separate physics clock, so it waits one frame.
struct WaitForFixedUpdate {};
struct WaitForSeconds {
    float seconds = 0.f;
};
struct WaitForSecondsRealtime {
    float seconds = 0.f;
};
// gcc 12 destroys a lambda written inside a co_await expression twice when its routine is destroyed while
// waiting there. Inside co_await, capture by reference only; a predicate that owns what it captures is built
// first: `WaitUntil ready{[p] { ... }}; co_await ready;`. (The constructors keep these from being aggregates,
// which spares `co_await WaitUntil{namedFunction}` the same fault.)
struct WaitUntil {
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, WaitUntil>)
    WaitUntil(F&& f) : predicate(std::forward<F>(f)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, WaitWhile>)
    WaitWhile(F&& f) : predicate(std::forward<F>(f)) {}
    std::function<bool()> predicate;
};

// A custom wait: the waiter stays parked while KeepWaiting() is true.
class IWait {
public:
    virtual ~IWait() = default;
    virtual bool KeepWaiting() = 0;
};

// The time step of the resume in progress. Executors and the task scheduler set it.
struct StepContext {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
};
StepContext& CurrentStep();

class StepScope {
public:
    StepScope(float deltaTime, float unscaledDeltaTime);
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    StepContext saved_;
};

// Anything pollable with IsCompleted() and GetResult() (tasks) can be awaited.
template <class T>
concept PollableTask = requires(T t) {
    { t.IsCompleted() } -> std::convertible_to<bool>;
    t.GetResult();
};

namespace detail {

enum class Pending { None, NextFrame, EndOfFrame, Seconds, Realtime, Predicate, Wait, Child, Poll };

struct AwaitState {
    Pending pending = Pending::None;
    double remaining = 0.0;
    std::function<bool()> ready;         // Predicate and Poll
    IWait* wait = nullptr;               // Wait (borrowed)
    std::shared_ptr<IWait> sharedWait;   // Wait (owned)
    std::unique_ptr<Routine> child;      // Child
    std::exception_ptr childError;       // a failure of the child, rethrown into the parent
    std::exception_ptr error;            // the coroutine's own failure
    AwaitState();
    ~AwaitState();
    AwaitState(const AwaitState&) = delete;
    AwaitState& operator=(const AwaitState&) = delete;
};

// Tests the parked wait against the current step; true when the coroutine may go on.
bool PendingSatisfied(AwaitState& state);

template <class Result>
struct Awaiter {
    AwaitState* state;
    bool ready;
    std::function<Result()> result;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    Result await_resume() {
        if (state->childError) std::rethrow_exception(std::exchange(state->childError, nullptr));
        if constexpr (!std::is_void_v<Result>) return result();
        else if (result) result();
    }
};

// The await_transform overloads shared by Routine and Task promises.
struct PromiseBase {
    AwaitState await;

    Awaiter<void> Park(Pending p) {
        await.pending = p;
        return {&await, false, {}};
    }
    Awaiter<void> await_transform(NextFrame) { return Park(Pending::NextFrame); }
    Awaiter<void> await_transform(WaitForFixedUpdate) { return Park(Pending::NextFrame); }
    Awaiter<void> await_transform(EndOfFrame) { return Park(Pending::EndOfFrame); }
    Awaiter<void> await_transform(WaitForSeconds w) {
        await.remaining = w.seconds;
        return Park(Pending::Seconds);
    }
    Awaiter<void> await_transform(WaitForSecondsRealtime w) {
        await.remaining = w.seconds;
        return Park(Pending::Realtime);
    }
    // Cached waits are handed out as shared objects; the timing state lives here, so sharing is safe.
    Awaiter<void> await_transform(const std::shared_ptr<WaitForSeconds>& w) { return await_transform(*w); }
    Awaiter<void> await_transform(const std::shared_ptr<WaitForSecondsRealtime>& w) { return await_transform(*w); }
    Awaiter<void> await_transform(const std::shared_ptr<EndOfFrame>&) { return Park(Pending::EndOfFrame); }
    Awaiter<void> await_transform(const std::shared_ptr<WaitForFixedUpdate>&) { return Park(Pending::NextFrame); }
    Awaiter<void> await_transform(WaitUntil w) {
        if (w.predicate()) return {&await, true, {}};
        await.ready = std::move(w.predicate);
        return Park(Pending::Predicate);
    }
    Awaiter<void> await_transform(WaitWhile w) {
        if (!w.predicate()) return {&await, true, {}};
        await.ready = [p = std::move(w.predicate)] { return !p(); };
        return Park(Pending::Predicate);
    }
    Awaiter<void> await_transform(IWait& w) {
        if (!w.KeepWaiting()) return {&await, true, {}};
        await.wait = &w;
        return Park(Pending::Wait);
    }
    template <class W>
        requires std::derived_from<W, IWait>
    Awaiter<void> await_transform(const std::shared_ptr<W>& w) {
        if (!w->KeepWaiting()) return {&await, true, {}};
        await.sharedWait = w;
        return Park(Pending::Wait);
    }
    Awaiter<void> await_transform(Routine&& child);
    Awaiter<void> await_transform(Routine& child) = delete;  // a routine runs once: move it in

    template <PollableTask T>
    auto await_transform(T task) -> Awaiter<decltype(task.GetResult())> {
        using R = decltype(task.GetResult());
        auto shared = std::make_shared<T>(std::move(task));
        std::function<R()> result = [shared]() -> R { return shared->GetResult(); };
        if (shared->IsCompleted()) return {&await, true, std::move(result)};
        await.ready = [shared] { return shared->IsCompleted(); };
        await.pending = Pending::Poll;
        return {&await, false, std::move(result)};
    }
};

}  // namespace detail
}  // namespace engine
