#pragma once
// The lucky draw: a daily board of ten prizes (four coin amounts, a song of each difficulty, a skin of each
// kind) with three draws a day, the very first one free and every other one paid for with a rewarded ad. A
// draw never gives a prize already drawn today nor a song or skin the player has. The board is reset when the
// device's calendar date moves on. A drawn prize is kept as pending until it has been paid, so a draw that
// never reached its payment (the game closed during the spin) is paid at the next start.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/EntityToPlayerPrefs/DateTime.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"
#include "framework/GameSystem/LifeCycles.h"
#include "meta/economy/Currency.h"
#include "meta/economy/RewardScreens.h"

class CurrencySystem;
class PlayerSkinData;
class PlayerSkinItemData;
class RuntimeSongData;
class SongSaveDataManager;

class LuckyDrawSystem : public engine::CloneableAsset<LuckyDrawSystem, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    // The number is also the prize's tile on the page.
    enum class LuckyDrawPrize : int {
        Coin_Mini = 0,
        Song_Easy = 1,
        Coin_Small = 2,
        Skin_Head = 3,
        Song_Normal = 4,
        Coin_Medium = 5,
        Skin_Body = 6,
        Coin_Big = 7,
        Song_Hard = 8,
        Skin_Board = 9,
    };
    // One entry of today's prize set: the prize and the song's or skin item's id.
    struct PrizeWrapper {
        LuckyDrawPrize prize = LuckyDrawPrize::Coin_Mini;
        std::string id;
    };
    // What a tile shows: the song, the skin item or the coin kind and amount.
    struct PrizeViewInfo {
        std::shared_ptr<RuntimeSongData> song;
        PlayerSkinItemData* skin = nullptr;
        std::optional<CurrencyUsageData> coin;
    };

    static constexpr int Coin_Mini_Amount = 200;
    static constexpr int Coin_Small_Amount = 300;
    static constexpr int Coin_Medium_Amount = 500;
    static constexpr int Coin_Big_Amount = 1000;
    static constexpr int AvailableMaxDrawTime = 3;

    SongSaveDataManager* songSaveDataManager = nullptr;  // injected
    PlayerSkinData* playerSkinData = nullptr;            // injected
    CurrencySystem* currencySystem = nullptr;            // injected

    // Stored: the draws ever made (never reset), today's drawn prizes in order, the local date (00:00) of the
    // last reset, today's prize set as JSON, and the drawn prizes not paid yet as JSON (same form).
    int drawTimes = 0;
    std::vector<std::int32_t> alreadyDrawPrize;
    Assets::Plugins::EntityToPlayerPrefs::DateTime lastResetPrizeDate;
    std::string prizeJson;
    std::string pendingPrizeJson;

    // The prize of each tile of the page.
    std::vector<LuckyDrawPrize> PrizeOrder;
    // The draw's pool: each prize as many times as its weight.
    std::vector<LuckyDrawPrize> DrawPrizeWeight;
    // Today's prize set, in the order the reset added it.
    std::vector<PrizeWrapper> prizeDictionary;

    LuckyDrawSystem();

    void VisitInjections(engine::Injector& injector) override;
    // Loads the stored state and today's set, pays what an unfinished draw left pending, and resets the board
    // when the date has moved on or the stored set is missing or unreadable.
    void Init() override;

    bool IsLuckyDrawFree() const { return drawTimes <= 0; }
    int LeftDrawTimes() const;
    // One draw; the callback gets the prize, or none when no draw was made. The prize is recorded (and kept
    // pending until ShowGetPrizeAnimation pays it) before the callback.
    void DrawPrize(std::function<void(std::optional<LuckyDrawPrize>)> OnComplete);
    // Pays the pending prize and shows it in the reward dialog; ends when the dialog has been closed. A prize
    // that is not pending (never drawn, or paid already) pays nothing.
    engine::Routine ShowGetPrizeAnimation(LuckyDrawPrize prize);
    bool IsPrizeDrawed(LuckyDrawPrize prize) const;
    bool IsItemAvailable(LuckyDrawPrize prize) const;
    PrizeViewInfo GetPrizeViewInfo(LuckyDrawPrize prize) const;
    // Starts the reset on the shared routine runner and returns at once.
    void ResetPrize();
    // The prize numbers a draw must not give now.
    std::vector<std::int32_t> GetUnAvailablePrizeIndex() const;
    // Today's id of a song or skin prize, or null.
    const std::string* FindPrizeId(LuckyDrawPrize prize) const;

    // The reset's steps, as ResetPrize runs them.
    engine::Routine ResetPrizeRoutine();

    // {"PrizeOrder": [...], "DrawPrizeWeight": [...]}, prizes by number or by name.
    void FromJson(const nlohmann::json& fields) override;

    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<LuckyDrawSystem> DescribeEntity();

private:
    void Draw(std::function<void(std::optional<LuckyDrawPrize>)>& OnComplete);
    std::optional<LuckyDrawPrize> PickPrize() const;
    // Applies the prize and says how the dialog shows it; none when it can't be paid (its song or item is
    // gone). Songs need the catalogue initialised.
    std::optional<RewardScreens::Prize> Pay(const PrizeWrapper& prize);
    // Pays every pending prize that can be paid now, without the dialog (the start after an unfinished draw).
    void PayPendingAtStart();
    engine::Routine PayPendingSongsRoutine();
    bool SongCatalogueReady() const;
    void Store();
};
