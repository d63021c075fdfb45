#pragma once
// The lucky draw and its prizes.
#include "engine/core/Routine.h"
#include "framework/GameSystem/LifeCycles.h"

class LuckyDrawSystem : public engine::CloneableAsset<LuckyDrawSystem, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    void Init() override {}
    // Starts the prize reset on the shared routine runner and returns at once.
    void ResetPrize();

private:
    engine::Routine ResetPrizeRoutine();
};
