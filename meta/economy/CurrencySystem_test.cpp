/*
 * Tests the currency classes together with the stored preferences, the log and the JSON reader.
 * Most tests share a fixture with one coin currency that starts at zero over a fresh state; the
 * ones about loading, names, scaling and the asset build their own objects. Events are checked by
 * listeners that note what they saw, refusals by the captured error texts.
 */
#include "meta/economy/CurrencySystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "meta/testing/FreshState.h"
#include "platform/localization/Localization.h"

namespace {

using engine::LogLevel;
using engine::PlayerPrefs;
using Kind = Currency::Type;

class CurrencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is filled before Init, which takes pointers into it; coin_ is such a pointer
        // and holds as long as datas is left alone.
        system_.datas.emplace_back(Kind::Coin);
        system_.Init();
        coin_ = system_.GetCurrency(Kind::Coin);
        ASSERT_NE(coin_, nullptr);
    }

    // Declared before the system, so it is constructed earlier and destroyed later than the
    // currencies that use the stored state.
    meta_testing::FreshState fresh_;
    CurrencySystem system_;
    Currency* coin_ = nullptr;
};

TEST_F(CurrencyTest, FreshInstallStartsAtZeroAndAddIsStoredWithItsEvent) {
    EXPECT_EQ(coin_->amount(), 0);
    std::vector<int> coinChanges;
    int systemEvents = 0;
    // No balance in this test is negative, so -1 would show that the listener did not run.
    int amountSeenBySystem = -1;
    auto a = coin_->OnCurrencyChange.Connect([&](int d) { coinChanges.push_back(d); });
    auto b = system_.OnCurrencyChange.Connect([&] {
        ++systemEvents;
        // Reads the balance at the moment of the event, which pins down whether the event comes
        // before or after the change.
        amountSeenBySystem = coin_->amount();
    });

    system_.AddCurrency(Kind::Coin, 25, "");
    EXPECT_EQ(coin_->amount(), 25);
    // The key is written out instead of using the constant, so a change to the stored name is
    // noticed here.
    EXPECT_EQ(PlayerPrefs::GetInt("__entity.Currency.__single.amount"), 25);
    EXPECT_FALSE(PlayerPrefs::IsDirty());  // the save flushes at once
    auto snapshot = Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::GetSnapShot();
    ASSERT_NE(snapshot.intData.Find(Currency::kStoredAmountKey), nullptr);  // travels with the cloud save
    EXPECT_EQ(coinChanges, std::vector<int>{25});
    EXPECT_EQ(systemEvents, 1);
    EXPECT_EQ(amountSeenBySystem, 25);  // after an add: the new amount

    EXPECT_TRUE(system_.ConsumeCurrency(Kind::Coin, 10, "UnlockSong"));
    EXPECT_EQ(coinChanges, (std::vector<int>{25, -10}));
    EXPECT_EQ(systemEvents, 2);
    EXPECT_EQ(amountSeenBySystem, 25);  // before a consume: the old amount
    EXPECT_EQ(PlayerPrefs::GetInt("__entity.Currency.__single.amount"), 15);
}

TEST_F(CurrencyTest, ConsumeRefusesMoreThanTheBalanceWithItsLogText) {
    system_.AddCurrency(Kind::Coin, 25, "");
    // Capturing starts after the setup, so the list below holds just the error of the refused
    // consume.
    engine::LogCapture capture;
    EXPECT_FALSE(coin_->Consume(30));
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Target currency Coin is not enough for this consume, amount; 30"});
    EXPECT_EQ(coin_->amount(), 25);
    EXPECT_TRUE(coin_->Consume(25));
    EXPECT_EQ(coin_->amount(), 0);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("__entity.Currency.__single.amount", -1), 0);
}

TEST_F(CurrencyTest, NegativeAmountsAreRefused) {
    system_.AddCurrency(Kind::Coin, 25, "");
    int changes = 0;
    // Connected after the first 25 coins were added, so the count covers the two refused calls
    // alone.
    auto c = coin_->OnCurrencyChange.Connect([&](int) { ++changes; });
    engine::LogCapture capture;
    coin_->Add(-5);
    EXPECT_FALSE(coin_->Consume(-5));
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              (std::vector<std::string>{"Trying to Add a value less then 0 on currency Coin is no available",
                                        "Trying to Consume a value less then 0 on currency Coin is no available"}));
    EXPECT_EQ(coin_->amount(), 25);
    EXPECT_EQ(changes, 0);
}

TEST_F(CurrencyTest, VerifyCurrencyEnough) {
    system_.AddCurrency(Kind::Coin, 25, "");
    const std::vector<CurrencyUsageData> empty;
    // Each pair is compared with the full balance of 25 by itself, so 20 and 25 both pass; in the
    // next list 26 does not.
    const std::vector<CurrencyUsageData> affordable{{Kind::Coin, 20}, {Kind::Coin, 25}};
    const std::vector<CurrencyUsageData> oneTooMuch{{Kind::Coin, 5}, {Kind::Coin, 26}};
    EXPECT_TRUE(system_.VerifyCurrencyEnough(Kind::Coin, 25));
    EXPECT_FALSE(system_.VerifyCurrencyEnough(Kind::Coin, 26));
    // Even an amount of zero is not affordable in a kind the system does not have.
    EXPECT_FALSE(system_.VerifyCurrencyEnough(Kind::Key, 0));  // not configured
    EXPECT_TRUE(system_.VerifyCurrencyEnough(CurrencyUsageData{Kind::Coin, 1}));
    EXPECT_TRUE(system_.VerifyCurrencyEnough(&empty));
    EXPECT_FALSE(system_.VerifyCurrencyEnough(nullptr));
    EXPECT_TRUE(system_.VerifyCurrencyEnough(&affordable));
    EXPECT_FALSE(system_.VerifyCurrencyEnough(&oneTooMuch));
}

TEST_F(CurrencyTest, MissingKindIsLoggedAndChangesNothing) {
    int systemEvents = 0;
    auto c = system_.OnCurrencyChange.Connect([&] { ++systemEvents; });
    engine::LogCapture capture;
    EXPECT_EQ(system_.GetCurrency(Kind::Key), nullptr);
    system_.AddCurrency(Kind::Key, 5, "");
    EXPECT_FALSE(system_.ConsumeCurrency(Kind::Key, 5, ""));
    // One error for each of the three calls, since all of them go through GetCurrency. The add and
    // the consume return before the system event.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Target Currency not found : Key"));
    EXPECT_EQ(systemEvents, 0);
    EXPECT_EQ(coin_->amount(), 0);
}

TEST_F(CurrencyTest, BatchConsumeRefusesOnlyThePairThatCannotBePaid) {
    system_.BatchAddCurrency({{Kind::Coin, 10}, {Kind::Coin, 5}}, "");
    EXPECT_EQ(coin_->amount(), 15);
    engine::LogCapture capture;
    // Paid in order from 15: 12 leaves 3, 10 is refused with the one logged error, and 3 leaves 0.
    system_.BatchConsumeCurrency({{Kind::Coin, 12}, {Kind::Coin, 10}, {Kind::Coin, 3}}, "");
    EXPECT_EQ(coin_->amount(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(CurrencyTest, RawAmountWriteNeitherStoresNorRaises) {
    int changes = 0;
    auto c = coin_->OnCurrencyChange.Connect([&](int) { ++changes; });
    coin_->setAmount(99);
    EXPECT_EQ(changes, 0);
    // Init has only loaded, so no key exists unless the raw write had stored one.
    EXPECT_FALSE(PlayerPrefs::HasKey(Currency::kStoredAmountKey));
}

TEST(CurrencySystemInit, LoadsTheStoredBalanceOnceAndLeavesDefaultsWithoutAKey) {
    meta_testing::FreshState fresh;
    CurrencySystem unstored;
    // Nothing is stored yet, so the configured 7 must survive Init.
    unstored.datas.emplace_back(Kind::Coin, 7);
    unstored.Init();
    EXPECT_EQ(unstored.GetCurrency(Kind::Coin)->amount(), 7);

    PlayerPrefs::SetInt(Currency::kStoredAmountKey, 120);
    CurrencySystem stored;
    stored.datas.emplace_back(Kind::Coin, 7);
    stored.Init();
    EXPECT_TRUE(stored.init);
    // The stored 120 replaces the configured 7.
    EXPECT_EQ(stored.GetCurrency(Kind::Coin)->amount(), 120);
    // Changed behind the system's back: a second load would bring 5, so a balance that stays at
    // 120 proves that Init ran once.
    PlayerPrefs::SetInt(Currency::kStoredAmountKey, 5);
    stored.Init();  // a second call does nothing
    EXPECT_EQ(stored.GetCurrency(Kind::Coin)->amount(), 120);
}

TEST(CurrencyNames, IdAndDisplayName) {
    platform::Localization::SetTerms("en", {{"Currency/Coin", "Soda"}});
    Currency coin(Kind::Coin);
    EXPECT_EQ(coin.id(), "C_Coin");
    EXPECT_EQ(coin.displayName(), "Soda");
    EXPECT_EQ(Currency(Kind::Skill_TimeBomb).id(), "C_Skill_TimeBomb");
    // The terms are shared by the whole process and would otherwise reach the tests that follow.
    platform::Localization::Reset();
}

TEST(CurrencyUsage, ScalingFloorsTheAmount) {
    CurrencyUsageData d{Kind::Coin, 15};
    // 15 * 1.5 is 22.5 and is cut to 22, not rounded to 23.
    EXPECT_EQ((d * 1.5f).amount, 22);
    EXPECT_EQ((d * 2.f).amount, 30);
    EXPECT_EQ((d * 0.f).amount, 0);
    EXPECT_EQ((d * 1.5f).type, Kind::Coin);
}

TEST(CurrencySystemAsset, ReadsTheConfiguredCurrenciesAndRejectsBadOnes) {
    CurrencySystem asset;
    asset.FromJson(nlohmann::json::parse(
        R"({"datas": [{"type": "Coin", "Icon": "icons/soda", "BigIcon": "icons/soda_big", "textMeshProSpriteIndex": 0}]})"));
    ASSERT_EQ(asset.datas.size(), 1u);
    EXPECT_EQ(asset.datas[0].type, Kind::Coin);
    EXPECT_EQ(asset.datas[0].BigIcon, "icons/soda_big");
    // The clone comes back as a more general type, so it is cast before its list can be read.
    auto copy = asset.Clone();
    EXPECT_EQ(static_cast<CurrencySystem&>(*copy).datas.size(), 1u);

    CurrencySystem bad;
    EXPECT_THROW(bad.FromJson(nlohmann::json::parse(R"({"datas": [{"type": "Gems"}]})")), engine::AssetError);
    // The number 1 and the name "Coin" mean the same kind, so this list has a duplicate although
    // the entries look different.
    EXPECT_THROW(bad.FromJson(nlohmann::json::parse(R"({"datas": [{"type": 1}, {"type": "Coin"}]})")),
                 engine::AssetError);
}

}  // namespace
