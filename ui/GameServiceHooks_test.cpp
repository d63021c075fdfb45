/*
 * Installs the hooks with no application running and checks that those backed by static state
 * still work, while those needing the economy refuse or do nothing without throwing.
 */
#include "ui/GameServiceHooks.h"

#include <gtest/gtest.h>

#include "game/play/MainGamePlayData.h"
#include "game/songs/SongServices.h"
#include "meta/ads/ApplovinAdManager.h"
#include "ui/navigation/UI_InitLoading.h"

namespace {

TEST(GameServiceHooks, SongHooksReachTheServices) {
    InstallGameServiceHooks();
    auto& songs = SongServices::Current();
    songs.SetInitLoadingText("Loading...");
    EXPECT_EQ(UI_InitLoading::DisplayText, "Loading...");
    songs.setRewardScene("UnlockSong");
    EXPECT_EQ(ApplovinAdManager::RewardScene, "UnlockSong");
    // Without a running application there are no coins to spend.
    EXPECT_FALSE(songs.verifyCoinEnough(1));
    EXPECT_FALSE(songs.consumeCoin(1, ""));
    EXPECT_NO_THROW(songs.calculateLevel(true));
    EXPECT_NO_THROW(songs.showCurrencyNotEnoughBubble());
    EXPECT_TRUE(songs.InternetReachable());  // no device service: as if online
    // Calling an empty hook would throw, so its presence is asserted first.
    ASSERT_TRUE(MainGamePlayData::addCoinsToStore);
    EXPECT_NO_THROW(MainGamePlayData::addCoinsToStore(1, "Soda Note"));
    // The hooks and texts are static, so they are emptied for later tests; addCoinsToStore lies
    // outside SongServices and needs its own reset.
    MainGamePlayData::addCoinsToStore = nullptr;
    SongServices::Reset();
    UI_InitLoading::DisplayText.clear();
    ApplovinAdManager::RewardScene.clear();
}

}  // namespace
