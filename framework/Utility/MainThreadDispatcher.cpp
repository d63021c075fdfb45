#include "framework/Utility/MainThreadDispatcher.h"

namespace ZelkorGames {

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Enqueue([](std::function<void()> run) -> engine::Routine {
        run();
        co_await engine::NextFrame{};
    }(std::move(action)));
}

void MainThreadDispatcher::Enqueue(engine::Routine sequence) {
    auto held = std::make_shared<engine::Routine>(std::move(sequence));
    std::lock_guard guard(queueLock);
    _executionQueue.push_back([held] { Instance()->StartRoutine(std::move(*held)); });
}

std::size_t MainThreadDispatcher::Pending() {
    std::lock_guard guard(queueLock);
    return _executionQueue.size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard guard(queueLock);
    _executionQueue.clear();
}

void MainThreadDispatcher::Update() {
    // Held for the whole drain: entries queued by drained actions run now, other threads wait for the next frame.
    std::lock_guard guard(queueLock);
    while (!_executionQueue.empty()) {
        auto entry = std::move(_executionQueue.front());
        _executionQueue.pop_front();
        entry();
    }
}

}  // namespace ZelkorGames
