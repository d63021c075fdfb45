#pragma once
// The host on which code without a scene object starts step sequences. Once destroyed (the application is
// quitting) it stays gone: later lookups return none.
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/GameObject.h"
#include "framework/Utility/Ease.h"

namespace ZelkorGames {

class CoroutineManager : public engine::Component {
public:
    static CoroutineManager* Instance();
    // Starts an eased progress 0 → 1 over `duration` on the manager; the handle can be awaited.
    static std::shared_ptr<engine::RoutineHandle> ProgressionTask(float duration, std::function<void(float)> progressAction,
                                                                  EaseStyle easeType);
    static bool applicationIsQuitting() { return quitting; }
    // A fresh world (a new test) starts with a live manager again.
    static void ResetForNewWorld() { quitting = false; }

    void OnDestroy() override { quitting = true; }

private:
    static inline engine::Ref<CoroutineManager> instance;
    static inline std::recursive_mutex lockObj;
    static inline bool quitting = false;
};

}  // namespace ZelkorGames
