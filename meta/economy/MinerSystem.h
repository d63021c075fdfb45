#pragma once
// The treasure box after a song: from the player's third play on, a box with three skin prizes the player
// does not own along one gauge. Every tap pays a few coins; after a few taps the box breaks and moves all three
// prizes forward; a prize whose progress is complete is won and can be worn at once. A new box costs a rewarded
// ad. Nothing of a run is stored (won skins are stored by the skin items).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "framework/GameSystem/LifeCycles.h"

class MainGamePlayData;
class MinerView;
class PlayerSkinData;
class PlayerSkinItemData;

class MinerSystem : public engine::CloneableAsset<MinerSystem, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    static constexpr const char* kPage = "AdGacha";

    // What the miner shows through the screens above this layer (the reward dialog goes through RewardScreens);
    // the UI's start-up fills them and an empty one does nothing.
    struct Screens {
        // The overlay's view while its page is live.
        std::function<MinerView*()> view;
        std::function<void()> playRewardSound;
        // One soda flying from the viewport point (0.5, 0.3) to the top bar's coins.
        std::function<void()> spawnSoda;
        // One mine effect from the viewport point (0.5, 0.3) to a world position; it plays the trace end effect
        // where it lands.
        std::function<void(engine::Vector3 target)> spawnMine;
    };
    static inline Screens screens;

    MainGamePlayData* mainGamePlaydata = nullptr;  // injected
    PlayerSkinData* playerSkinData = nullptr;      // injected

    // The ranges draws are taken from (fixed values, not configuration).
    engine::Vector2 OneCompleteMineRange{2.f, 4.f};
    engine::Vector2 MineCoinPrize{2.f, 5.f};
    engine::Vector2 TapTimesRequireToMine{4.f, 6.f};
    int MaxMineRequireTime = 0;
    int CurrentMineRequireTime = 0;
    // A picture set in the asset; nothing reads it.
    std::string icon;
    // Prize slots already won and shown in this run.
    std::vector<int> alreadyShowItem;
    // The reward dialog of a broken box's won prizes closed.
    engine::Event<> OnGetPrize;
    std::array<int, 3> currentMineingRequireTimes{6, 10, 15};
    std::array<int, 3> maxMineingRequireTimes{6, 10, 15};
    std::array<PlayerSkinItemData*, 3> prize{nullptr, nullptr, nullptr};
    bool miningFinish = false;
    bool isFirstFree = true;
    // Set by the overlay while its tap animation plays: taps and new-box requests are ignored meanwhile.
    bool isMineAnimationPlaying = false;

    // A float draw over [min, max], both ends included; tests put fixed draws in its place.
    std::function<float(float min, float max)> drawRange;

    MinerSystem() = default;
    MinerSystem(const MinerSystem& other);

    void VisitInjections(engine::Injector& injector) override;
    void Init() override {}

    // The run after a song; the result step runs it to its end.
    engine::Routine Mining();
    // A fresh gauge, three prizes the player does not own and a new box.
    void StartMine();
    // A new box: its taps drawn from TapTimesRequireToMine.
    void ResetMineTimes();
    // One tap on the box; the coins paid, 0 when the tap is ignored.
    int SingleMine();
    // The broken box: the prizes move forward and the won ones are unlocked and shown.
    engine::Routine MineComplete();
    // A new box for a rewarded ad; the ad counts as its first tap. Ignored while an advert is on its way.
    void WatchAdGetMoreTime();
    // Wears prize slot i's item by its kind when it is owned.
    void Equip(int i);
    // The player closed the overlay: the run ends.
    void CancelMin() { miningFinish = true; }
    // All three prize items are owned.
    bool IsMineTotalyFinish() const;
    // Slot index's progress still needed over the gauge's full length.
    float GetItemProgress(int index) const;
    // Tells the overlay which view follows a broken box.
    void OnMineStepComplete();
    // The translation of "Skateboard", "Body" or "Head" for the item's kind.
    static std::string GetRewardDisplayText(const PlayerSkinItemData& item);

    // {"icon": "..."}
    void FromJson(const nlohmann::json& fields) override;

private:
    int Draw(engine::Vector2 range);
    float DrawFloat(engine::Vector2 range);
    MinerView* View() const { return screens.view ? screens.view() : nullptr; }
    int OwnedPrizeCount() const;

    std::shared_ptr<engine::RoutineHandle> completeRoutine_;
    bool adPending_ = false;
};
