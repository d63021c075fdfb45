#include "meta/economy/LuckyDrawSystem.h"

#include "framework/Utility/CoroutineManager.h"

void LuckyDrawSystem::ResetPrize() {
    if (auto* runner = ZelkorGames::CoroutineManager::Instance()) runner->StartRoutine(ResetPrizeRoutine());
}

engine::Routine LuckyDrawSystem::ResetPrizeRoutine() {
    // The prizes themselves come with the lucky draw; until then there is nothing to reset.
    co_return;
}
