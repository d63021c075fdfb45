/*
 * Steps coroutines and gives them the time of the step they run in. Executor::Resume walks its
 * list and runs each item through StepLogged; a routine's item calls MoveNext, which asks
 * PendingSatisfied whether the parked wait is over and, if so, resumes the body up to its next
 * wait. The step times travel beside the calls in a thread-local context that StepScope sets and
 * restores, so timed waits must be tested inside a scope.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
thread_local StepContext currentStep;
}

StepContext& CurrentStep() { return currentStep; }

// The old context is copied before it is overwritten, so scopes nest: Executor::Resume opens one,
// RoutineResumable::Resume another inside it, and each puts back what it found.
StepScope::StepScope(float deltaTime, float unscaledDeltaTime) : saved_(currentStep) {
    currentStep.deltaTime = deltaTime;
    currentStep.unscaledDeltaTime = unscaledDeltaTime;
}

StepScope::~StepScope() { currentStep = saved_; }

namespace detail {

AwaitState::AwaitState() = default;
AwaitState::~AwaitState() = default;

// Testing a timed wait also advances it, so call this once per step. With 0.05 s left and steps of
// 0.02 s the remainder goes 0.03, 0.01, -0.01, and the third test ends the wait.
bool PendingSatisfied(AwaitState& s) {
    constexpr double epsilon = 1e-6;
    switch (s.pending) {
        case Pending::None:
        // Being asked again is itself the proof that the next step has come, so there is nothing
        // to test.
        case Pending::NextFrame:
        case Pending::EndOfFrame:
            return true;
        case Pending::Seconds:
            s.remaining -= currentStep.deltaTime;
            return s.remaining <= epsilon;
        case Pending::Realtime:
            s.remaining -= currentStep.unscaledDeltaTime;
            return s.remaining <= epsilon;
        case Pending::Predicate:
        case Pending::Poll:
            return s.ready();
        case Pending::Wait:
            return s.sharedWait ? !s.sharedWait->KeepWaiting() : !s.wait->KeepWaiting();
        case Pending::Child:
            try {
                // This runs the child's next step. When the child ends here, the parent goes on
                // within the same step.
                return !s.child->MoveNext();
            } catch (...) {
                // The failure is kept for the parent and ends the wait, so the parent is resumed
                // instead of the exception leaving its MoveNext here.
                s.childError = std::current_exception();
                return true;
            }
    }
    return true;
}

Awaiter<void> PromiseBase::await_transform(Routine&& child) {
    auto owned = std::make_unique<Routine>(std::move(child));
    // The child's first step runs inside the co_await; a child that ends there never parks the parent.
    try {
        if (!owned->MoveNext()) return {&await, true, {}};
    } catch (...) {
        await.childError = std::current_exception();
        return {&await, true, {}};
    }
    await.child = std::move(owned);
    return Park(Pending::Child);
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        // Emptying the source leaves the frame with one owner; otherwise both destructors would
        // destroy it.
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::MoveNext() {
    if (!handle_ || handle_.done()) return false;
    auto& await = handle_.promise().await;
    if (!detail::PendingSatisfied(await)) return true;
    // The old wait is cleared before the resume because the body records its next one while it
    // runs; clearing afterwards would wipe that.
    await.pending = detail::Pending::None;
    await.ready = nullptr;
    await.wait = nullptr;
    await.sharedWait.reset();
    await.child.reset();
    handle_.resume();
    if (handle_.done()) {
        // The exchange empties the stored error, so it is thrown once; later calls find the
        // routine done and return false.
        if (await.error) std::rethrow_exception(std::exchange(await.error, nullptr));
        return false;
    }
    return true;
}

bool Routine::WaitingForEndOfFrame() const {
    return handle_ && !handle_.done() && handle_.promise().await.pending == detail::Pending::EndOfFrame;
}

bool RoutineResumable::Resume(float deltaTime) {
    StepScope scope(deltaTime, Time::unscaledDeltaTime());
    return routine_.MoveNext();
}

std::shared_ptr<RoutineResumable> MakeResumable(Routine routine) {
    return std::make_shared<RoutineResumable>(std::move(routine));
}

bool StepLogged(const std::function<bool()>& step) {
    try {
        return step();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in routine: ") + e.what());
    } catch (...) {
        Log::Error("Exception in routine: unknown failure");
    }
    return false;
}

std::shared_ptr<IResumable> Executor::Add(Routine routine) {
    auto r = MakeResumable(std::move(routine));
    items_.push_back(r);
    return r;
}

void Executor::Add(std::shared_ptr<IResumable> resumable) {
    if (resumable) items_.push_back(std::move(resumable));
}

bool Executor::Contains(const std::shared_ptr<IResumable>& resumable) const {
    return resumable && std::find(items_.begin(), items_.end(), resumable) != items_.end();
}

void Executor::Remove(const std::shared_ptr<IResumable>& resumable) {
    auto it = std::find(items_.begin(), items_.end(), resumable);
    if (it == items_.end()) return;
    if (resuming_) {
        // Erasing here would shift the entries under the index loop in Resume, so the slot is
        // nulled and swept after the pass.
        it->reset();
        holes_ = true;
    } else {
        items_.erase(it);
    }
}

void Executor::Clear() {
    if (resuming_) {
        for (auto& i : items_) i.reset();
        holes_ = true;
    } else {
        items_.clear();
    }
}

std::size_t Executor::Count() const {
    if (!holes_) return items_.size();
    return static_cast<std::size_t>(std::count_if(items_.begin(), items_.end(), [](auto& i) { return i != nullptr; }));
}

bool Executor::Resume(float deltaTime) {
    bool outer = !resuming_;
    resuming_ = true;
    StepScope scope(deltaTime, Time::unscaledDeltaTime());
    // Walk down from the newest present at the start; anything appended meanwhile waits for the next pass.
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (!items_[i]) continue;
        // Keep the resumable alive while it runs, even if it removes itself.
        std::shared_ptr<IResumable> current = items_[i];
        // A throw comes back as false, so a failing item is dropped like a finished one and the
        // pass goes on.
        bool running = StepLogged([&] { return current->Resume(deltaTime); });
        if (!running && i < items_.size() && items_[i] == current) {
            items_[i].reset();
            holes_ = true;
        }
    }
    // A pass nested in another leaves its holes to the outer one, whose index still points into
    // the list.
    if (outer) {
        resuming_ = false;
        if (holes_) {
            std::erase(items_, nullptr);
            holes_ = false;
        }
    }
    return !items_.empty();
}

}  // namespace engine
