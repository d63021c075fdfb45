#pragma once
// The treasure box after a song.
#include "engine/core/Routine.h"
#include "framework/GameSystem/LifeCycles.h"

class MinerSystem : public engine::CloneableAsset<MinerSystem, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    void Init() override {}
    // The after-song miner; the result step runs it to its end.
    engine::Routine Mining();
};
