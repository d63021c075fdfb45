/*
 * Finds the manager and runs eased progress on it as a routine, giving null once the manager has
 * been destroyed.
 */
#include "framework/Utility/CoroutineManager.h"

#include "engine/core/Log.h"
#include "framework/Utility/SceneSingleton.h"

namespace ZelkorGames {

CoroutineManager* CoroutineManager::Instance() {
    // Tested before the lookup, so after OnDestroy nothing is looked up until ResetForNewWorld
    // clears the flag.
    if (quitting) {
        engine::Log::Warning("[Singleton] Instance CoroutineManager have destroyed (Maybe application quit)");
        return nullptr;
    }
    return detail::LookUpSingleton<CoroutineManager>(instance, lockObj);
}

std::shared_ptr<engine::RoutineHandle> CoroutineManager::ProgressionTask(float duration,
                                                                         std::function<void(float)> progressAction,
                                                                         EaseStyle easeType) {
    CoroutineManager* host = Instance();
    if (!host) return nullptr;
    // No completion callback is passed; callers follow the end through the handle.
    return host->StartRoutine(EaseUtility::To(0.f, 1.f, duration, easeType, std::move(progressAction), nullptr));
}

}  // namespace ZelkorGames
