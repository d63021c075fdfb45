#pragma once
// The store's life cycle: configured and registered like every data-asset life cycle; it has nothing to do.
#include "framework/GameSystem/LifeCycles.h"

class StoreSystem : public engine::CloneableAsset<StoreSystem, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    void Init() override {}
};
