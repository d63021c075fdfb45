#include "game/play/MainGamePlayData.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/PlayerPrefs.h"

namespace {

class MainGamePlayDataTest : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::DeleteAll(); }
    void TearDown() override {
        MainGamePlayData::addCoinsToStore = nullptr;
        engine::PlayerPrefs::DeleteAll();
    }
};

TEST_F(MainGamePlayDataTest, CoinsGoToThePlaysTotalAndTheStore) {
    std::vector<std::pair<int, std::string>> stored;
    MainGamePlayData::addCoinsToStore = [&](int amount, const std::string& des) { stored.emplace_back(amount, des); };
    MainGamePlayData play;
    play.AddCurrency(1, "Soda Note");
    play.AddCurrency(12, "Reward_Result_Double");
    EXPECT_EQ(play.accumlateCurrencyAmount, 13);
    EXPECT_EQ(stored, (std::vector<std::pair<int, std::string>>{{1, "Soda Note"}, {12, "Reward_Result_Double"}}));

    MainGamePlayData::addCoinsToStore = nullptr;  // no store yet: the play still counts
    play.AddCurrency(2, "Soda Note");
    EXPECT_EQ(play.accumlateCurrencyAmount, 15);
}

TEST_F(MainGamePlayDataTest, FirstDieIsStoredAsZeroWhileTrue) {
    EXPECT_TRUE(MainGamePlayData::IsFirstDie());
    MainGamePlayData::SetIsFirstDie(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirstDie", -1), 1);
    EXPECT_FALSE(MainGamePlayData::IsFirstDie());
    MainGamePlayData::SetIsFirstDie(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirstDie", -1), 0);
    EXPECT_TRUE(MainGamePlayData::IsFirstDie());
}

}  // namespace
