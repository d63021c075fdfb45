// The welcome present pays its coins once per installation, however often its page is shown or closed.
#include "ui/songs/UI_FirstGift.h"

#include <gtest/gtest.h>

#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "game/play/MainGamePlayData.h"
#include "meta/economy/CurrencySystem.h"
#include "platform/localization/Localize.h"
#include "ui/GameServiceHooks.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

// Runs the gift page against a real CurrencySystem and a play data object owned by the test, so
// both the stored coins and the amount added during play can be read back.
class FirstGiftTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The coin entry has to be in the asset before Boot receives it; the system that the tests
        // read is fetched from the application afterwards.
        currencyAsset.datas.emplace_back(Currency::Type::Coin);
        Boot({&currencyAsset});
        InstallGameServiceHooks();
        coins = ApplicationController::Instance->GetDataAssetLifeCycle<CurrencySystem>();
    }
    void TearDown() override {
        // A static hook, cleared so that it does not carry over into the next test.
        MainGamePlayData::addCoinsToStore = nullptr;
        ScreenFixture::TearDown();
    }
    UI_FirstGift* Show() {
        ShowOverlay("FirstGift");
        auto* gift = world.FindObjectsOfType<UI_FirstGift>(true).front();
        // Set on every show, because the page is looked up again each time.
        gift->mainGamePlayData = &play;
        return gift;
    }
    int Coins() { return coins->GetCurrency(Currency::Type::Coin)->m_Amount; }
    bool Live() { return views->IsOverPageLive("FirstGift", false); }

    CurrencySystem currencyAsset;
    CurrencySystem* coins = nullptr;
    MainGamePlayData play;
};

TEST_F(FirstGiftTest, TheFirstPressPaysOnceAndEveryPressCloses) {
    auto* gift = Show();
    ASSERT_TRUE(Live());
    EXPECT_EQ(gift->prizeParam->GetParameterValue("coin"), "500");
    EXPECT_EQ(gift->prizeParam->GetComponent<platform::Localize>()->shownText(), "<sprite=0> 500");
    EXPECT_FALSE(UI_FirstGift::isFirstGiftClaimed());

    gift->OnClickReward();
    // No frame runs between the two presses, so the second one reaches a page that is still
    // closing. A second payment would leave 1000 coins instead of 500.
    gift->OnClickReward();  // pressed again while the box closes
    Frames(10);
    EXPECT_FALSE(Live());
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(play.accumlateCurrencyAmount, 500);
    EXPECT_TRUE(UI_FirstGift::isFirstGiftClaimed());
    EXPECT_EQ(Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::GetInt(UI_FirstGift::PP_FirstGiftGet), 1);

    // The claim is kept in the player preferences and not in the page, so a new show still finds
    // it and the press only closes.
    gift = Show();  // shown again and closed again: nothing more
    ASSERT_TRUE(Live());
    gift->OnClickReward();
    Frames(10);
    EXPECT_FALSE(Live());
    EXPECT_EQ(Coins(), 500);
}

}  // namespace
