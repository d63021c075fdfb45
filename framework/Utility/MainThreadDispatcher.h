#pragma once
// Carries work from other threads onto the main thread. Enqueue may be called from any thread once the
// dispatcher has been looked up on the main thread; the queue is drained each frame in posting order.
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/Routine.h"
#include "framework/Utility/SceneSingleton.h"

namespace ZelkorGames {

class MainThreadDispatcher : public SceneSingleton<MainThreadDispatcher> {
public:
    static void Enqueue(std::function<void()> action);
    // Starts the step sequence on the dispatcher's object at the next drain.
    static void Enqueue(engine::Routine sequence);
    // Entries waiting for the next drain (tests).
    static std::size_t Pending();
    static void Clear();

    void Update() override;

private:
    static inline std::deque<std::function<void()>> _executionQueue;
    static inline std::recursive_mutex queueLock;
};

}  // namespace ZelkorGames
