// What the game scene is made of: the data assets it loads.
#include "app/GameScene.h"

#include <gtest/gtest.h>

#include "game/songs/SongSaveDataManager.h"
#include "game/songs/StoreSystem.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "meta/economy/MinerSystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/PlayerSystem.h"
#include "ui/ServiceTypes.h"

namespace {

// A failed load is only logged and adds no entry to lifeCycles, so an asset's absence here is the
// trace it leaves. The cast matches by dynamic type, whatever the order of the entries.
template <class T>
bool Loaded(const GameSceneAssets& assets) {
    for (const auto& asset : assets.lifeCycles)
        if (dynamic_cast<const T*>(asset.get())) return true;
    return false;
}

}  // namespace

TEST(GameSceneAssetsTest, EveryDataAssetLifeCycleOfTheGameIsLoaded) {
    RegisterServiceAndScreenTypes();
    GameSceneAssets assets;
    LoadGameSceneAssets(assets);
    // The song catalogue has its own owning pointer outside lifeCycles, so Loaded can't find it
    // and the pointer is checked instead.
    EXPECT_TRUE(assets.songs);
    const std::pair<const char*, bool> loaded[] = {
        {"CurrencySystem", Loaded<CurrencySystem>(assets)}, {"PlayerSystem", Loaded<PlayerSystem>(assets)},
        {"PlayerSkinData", Loaded<PlayerSkinData>(assets)}, {"MinerSystem", Loaded<MinerSystem>(assets)},
        {"LuckyDrawSystem", Loaded<LuckyDrawSystem>(assets)}, {"StoreSystem", Loaded<StoreSystem>(assets)},
    };
    // EXPECT rather than ASSERT lets one run name each missing asset.
    for (const auto& [name, found] : loaded) EXPECT_TRUE(found) << name;
}
