#pragma once
// The economy's screens on the game's real pages: skins, coins, the lucky draw and the miner as running data
// assets, the service hooks of the UI, a UI manager for the pages' buttons and scripted rewarded ads.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Selectable.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "game/play/MainGamePlayData.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "meta/economy/MinerSystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/RewardScreens.h"
#include "meta/testing/ScriptedAds.h"
#include "ui/GameServiceHooks.h"
#include "ui/UIManager.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/rewards/UI_GetReward.h"
#include "ui/testing/ScreenFixture.h"

namespace ui_testing {

class EconomyFixture : public ScreenFixture {
protected:
    // Heads: a given one, two to draw (the first free, then 300) and one given from the start but new. Body
    // paints: a given one and one unlocked by three ads. Board paints: nothing left to draw.
    static constexpr const char* kSkins = R"({
        "gachaPrice_head": [0, 300], "gachaPrice_body": [500], "gachaPrice_board": [0],
        "headDatas": [{"id": "Head_00", "unlockMethod": 0, "itemSprite": "Circle"},
                      {"id": "Head_01", "itemSprite": "Circle", "color": "#FF5CC7"},
                      {"id": "Head_02", "itemSprite": "Circle", "color": "#FFD64D"},
                      {"id": "Head_03", "unlockMethod": 3, "itemSprite": "Circle"}],
        "bodyPaintDatas": [{"id": "BodyPaint_00", "unlockMethod": 0, "itemSprite": "RoundedRect"},
                           {"id": "BodyPaint_01", "itemSprite": "RoundedRect", "color": "#8CFF73"}],
        "boardPaintDatas": [{"id": "BoardPaint_00", "unlockMethod": 0, "itemSprite": "Pill"}]
    })";

    void SetUp() override {
        ScreenFixture::SetUp();
        ads = meta_testing::ScriptedAds::Install();
        skinAsset.FromJson(nlohmann::json::parse(kSkins));
        coinAsset.FromJson(nlohmann::json::parse(R"({"datas": [{"type": "Coin", "BigIcon": "coin"}]})"));
        luckyAsset.DrawPrizeWeight = {LuckyDrawSystem::LuckyDrawPrize::Coin_Big};
        ui = world.CreateGameObject("UIManager")->AddComponent<UIManager>();
    }
    void BootEconomy() {
        Boot({&skinAsset, &coinAsset, &luckyAsset, &minerAsset});
        InstallGameServiceHooks();
        auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
        skins = app->GetDataAssetLifeCycle<PlayerSkinData>();
        coins = app->GetDataAssetLifeCycle<CurrencySystem>();
        lucky = app->GetDataAssetLifeCycle<LuckyDrawSystem>();
        miner = app->GetDataAssetLifeCycle<MinerSystem>();
        ui->currencySystem = coins;
        ui->playerSkinData = skins;
        miner->mainGamePlaydata = &play;
        ShowFull("Home");
        dialog = world.FindObjectsOfType<UI_GetReward>(true).front();
    }
    void TearDown() override {
        UI_MessageBox::Close();
        RewardScreens::Reset();
        UIManager::skinDraw = {};
        MinerSystem::screens = {};
        MainGamePlayData::addCoinsToStore = nullptr;
        ScreenFixture::TearDown();
    }

    int Coins() { return coins->GetCurrency(Currency::Type::Coin)->amount(); }
    void SetCoins(int amount) {
        coins->GetCurrency(Currency::Type::Coin)->Consume(Coins());
        if (amount > 0) coins->AddCurrency(Currency::Type::Coin, amount, "test");
    }
    static std::string Stored(const std::string& key) {
        return Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::GetString(key);
    }
    static void Press(engine::Component* on) {
        ASSERT_NE(on, nullptr);
        auto* b = dynamic_cast<engine::ui::Button*>(on);
        if (!b) b = on->GetComponent<engine::ui::Button>();
        ASSERT_NE(b, nullptr);
        b->Press();
    }
    bool DialogLive() { return views->IsOverPageLive(UI_GetReward::kPage, false); }
    // Runs the dialog's title wait and the prize's pop-in, then taps its tip.
    void TapDialog() {
        Frames(20);
        dialog->tipExitTap->GetComponent<engine::ui::Button>()->Press();
        Frames(10);
    }

    PlayerSkinData skinAsset;
    CurrencySystem coinAsset;
    LuckyDrawSystem luckyAsset;
    MinerSystem minerAsset;
    MainGamePlayData play;
    std::shared_ptr<meta_testing::ScriptedAds> ads;
    UIManager* ui = nullptr;
    PlayerSkinData* skins = nullptr;
    CurrencySystem* coins = nullptr;
    LuckyDrawSystem* lucky = nullptr;
    MinerSystem* miner = nullptr;
    UI_GetReward* dialog = nullptr;
};

}  // namespace ui_testing
