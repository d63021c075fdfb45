#include "meta/economy/PlayerSkinData.h"

#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/testing/FreshState.h"

namespace {

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using Method = PlayerSkinItemData::UnlockMethod;

class PlayerSkinDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        configured.FromJson(nlohmann::json::parse(R"({
            "headDatas": [{"id": "Head_00", "unlockMethod": 0}, {"id": "Head_01"}, {"id": "Head_02"},
                          {"id": "Head_03", "unlockMethod": 1}],
            "boardPaintDatas": [{"id": "BoardPaint_00", "unlockMethod": 0}, {"id": "BoardPaint_01"}]
        })"));
        skins = std::make_unique<PlayerSkinData>(configured);
        skins->Init();
    }

    meta_testing::FreshState fresh;
    PlayerSkinData configured;
    std::unique_ptr<PlayerSkinData> skins;
};

TEST_F(PlayerSkinDataTest, NewPlayerWearsTheDefaultsAndNothingIsStored) {
    EXPECT_EQ(skins->playerStatus.head, "Head_00");
    EXPECT_EQ(skins->playerStatus.body, "BodyPaint_00");
    EXPECT_EQ(skins->playerStatus.board, "BoardPaint_00");
    EXPECT_FALSE(PlayerPrefsProvider::HasKey("__entity.PlayerStatus.__single.head"));
    EXPECT_TRUE(skins->GetHeadData("Head_03")->IsUnlock());  // kinds other than Normal are owned from the start
    EXPECT_FALSE(skins->GetHeadData("Head_01")->IsUnlock());
    EXPECT_EQ(skins->GetHeadData("Nope")->id, "Head_00");
}

TEST_F(PlayerSkinDataTest, UnlockIsStoredAndSurvivesARestart) {
    skins->GetHeadData("Head_01")->Unlock();
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerSkinItemData_Head.Head_01.isUnlock"), "__bool.True");
    PlayerSkinData again(configured);
    again.Init();
    EXPECT_TRUE(again.GetHeadData("Head_01")->IsUnlock());
    EXPECT_FALSE(configured.GetHeadData("Head_01")->IsUnlock());  // the configured asset is untouched
}

TEST_F(PlayerSkinDataTest, SetHeadShowsAnyIdButRecordsOnlyOwnedOnes) {
    std::vector<std::string> shown;
    auto c = skins->OnHeadChange.Connect([&](const std::string& id) { shown.push_back(id); });
    skins->SetHead("Head_01");  // locked: tried on, not worn
    EXPECT_EQ(skins->playerStatus.head, "Head_00");
    EXPECT_FALSE(PlayerPrefsProvider::HasKey("__entity.PlayerStatus.__single.head"));
    skins->GetHeadData("Head_01")->Unlock();
    skins->SetHead("Head_01");
    EXPECT_EQ(skins->playerStatus.head, "Head_01");
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerStatus.__single.head"), "Head_01");
    EXPECT_EQ(shown, (std::vector<std::string>{"Head_01", "Head_01"}));

    skins->GetBoardPaintData("BoardPaint_01")->Unlock();
    skins->SetBoard("BoardPaint_01");
    EXPECT_EQ(PlayerPrefsProvider::GetString("__entity.PlayerStatus.__single.board"), "BoardPaint_01");
}

TEST_F(PlayerSkinDataTest, FirstGiftPicksOnlyDrawableItemsAndNoneWhenAllAreOwned) {
    std::set<std::string> picked;
    for (int i = 0; i < 50; ++i) picked.insert(skins->GetFirstGachaHead_First()->id);
    EXPECT_EQ(picked, (std::set<std::string>{"Head_01", "Head_02"}));
    skins->GetHeadData("Head_01")->Unlock();
    EXPECT_EQ(skins->GetFirstGachaHead_First()->id, "Head_02");
    skins->GetHeadData("Head_02")->watchAdTimes = 3;  // owned through ads
    EXPECT_EQ(skins->GetFirstGachaHead_First(), nullptr);
    EXPECT_EQ(skins->GetFirstGachaBoard_First()->id, "BoardPaint_01");
}

TEST(PlayerSkinDataAsset, RejectsTwoItemsWithOneId) {
    PlayerSkinData asset;
    EXPECT_THROW(asset.FromJson(nlohmann::json::parse(R"({"headDatas": [{"id": "Head_01"}, {"id": "Head_01"}]})")),
                 engine::AssetError);
}

}  // namespace
