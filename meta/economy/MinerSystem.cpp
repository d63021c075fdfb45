/*
 * Runs one prize box from opening to close and pays out what its taps earn. Mining sets up a run,
 * shows the overlay and then waits frame by frame until miningFinish is set. Meanwhile taps reach
 * SingleMine, whose last tap starts MineComplete to advance the three counters, unlock finished
 * prizes and switch the overlay's view. WatchAdGetMoreTime refills the taps without touching the
 * counters, so progress carries over from box to box within a run. Every overlay call goes through
 * View(), which can be null, so payouts and unlocks do not depend on it.
 */
#include "meta/economy/MinerSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/RandomUtility.h"
#include "game/play/MainGamePlayData.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/MinerView.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/RewardScreens.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localization.h"
#include "viewsystem/ViewController.h"

namespace {

using ZelkorGames::ViewSystem::ViewController;

// By the page's name: the controller keys its live overlays by a prefixed key, not by the bare name.
bool PageLive(const char* page) {
    auto* views = ViewController::Instance.get();
    return views && views->IsViewPageExsit(page) && views->IsOverPageLive(page, false);
}

}  // namespace

// Copies the settings alone. Counters, prizes, flags, injected pointers and OnGetPrize listeners
// start from their defaults, so a clone never joins a run in progress.
MinerSystem::MinerSystem(const MinerSystem& other)
    : engine::CloneableAsset<MinerSystem, ZelkorGames::GameSystem::DataAssetLifeCycle>(other),
      OneCompleteMineRange(other.OneCompleteMineRange),
      MineCoinPrize(other.MineCoinPrize),
      TapTimesRequireToMine(other.TapTimesRequireToMine),
      icon(other.icon),
      drawRange(other.drawRange) {}

void MinerSystem::VisitInjections(engine::Injector& injector) {
    injector.Field(mainGamePlaydata);
    injector.Field(playerSkinData);
}

// A missing key keeps the current icon, and JSON that is not an object changes nothing. The draw
// ranges are not read from here.
void MinerSystem::FromJson(const nlohmann::json& fields) {
    if (fields.is_object()) icon = fields.value("icon", icon);
}

float MinerSystem::DrawFloat(engine::Vector2 range) {
    return drawRange ? drawRange(range.x, range.y) : ZelkorGames::RandomUtility::Range(range.x, range.y);
}

// The cast drops the fraction, so the upper end of a range comes up only when the draw hits it
// exactly: over 4 to 6, 4.5 gives 4 and 5.9 gives 5.
int MinerSystem::Draw(engine::Vector2 range) { return static_cast<int>(DrawFloat(range)); }

engine::Routine MinerSystem::Mining() {
    miningFinish = false;
    adPending_ = false;
    isFirstFree = true;
    alreadyShowItem.clear();
    // The play counter grows after a play's result, so the results of the first two plays show no box.
    if (VIPManager::PlayGameTime() <= 1) miningFinish = true;

    // Runs even when the play count has already ended the run, so the counters and prizes never
    // linger from the previous song.
    StartMine();
    // One empty slot is enough to call the box off; past this point a shown box has three real
    // items.
    if (std::any_of(prize.begin(), prize.end(), [](const PlayerSkinItemData* p) { return p == nullptr; }))
        miningFinish = true;

    if (!miningFinish) {
        bool shown = false;
        if (auto* views = ViewController::Instance.get(); views && views->IsViewPageExsit(kPage)) {
            views->ShowOverlayViewPage(kPage);
            shown = true;
        }
        if (auto* view = View()) {
            view->OnStartMine(prize);
            shown = true;
        }
        if (shown) {
            ApplovinAdManager::BannerScene = "BannerResultMine";
            AdFactory::Instance()->ShowBannerAd("");
        } else {
            // Nobody could tap or close a box that is not on the screen; the result goes on.
            engine::Log::Warning(std::string("Miner: no page ") + kPage + " to show the box on; no box this time");
            miningFinish = true;
        }
    }

    while (!miningFinish) co_await engine::NextFrame{};

    // A box closed while its page still slides in leaves once it is in; else it would stay over the result for good.
    if (PageLive(kPage)) ViewController::Instance->LeaveOverlayViewPage(kPage, 0.4f, {}, false, false, true);
}

void MinerSystem::StartMine() {
    currentMineingRequireTimes = {6, 10, 15};
    maxMineingRequireTimes = {6, 10, 15};
    // Each slot is drawn by its own call and nothing here compares them, so the rest of the code
    // has to cope with one item in two slots.
    for (auto& p : prize) p = playerSkinData ? playerSkinData->GetOneNotOwnedPrize() : nullptr;
    ResetMineTimes();
}

void MinerSystem::ResetMineTimes() {
    MaxMineRequireTime = Draw(TapTimesRequireToMine);
    CurrentMineRequireTime = MaxMineRequireTime;
}

int MinerSystem::SingleMine() {
    if (isMineAnimationPlaying) return 0;
    // A box with no taps left (broken, waiting for an ad) or a closed run pays nothing.
    if (CurrentMineRequireTime <= 0 || miningFinish) return 0;

    const int coins = Draw(MineCoinPrize);
    if (mainGamePlaydata) mainGamePlaydata->AddCurrency(coins, "Result_Coin");
    if (screens.playRewardSound) screens.playRewardSound();
    if (screens.spawnSoda)
        for (int i = 0; i < coins * 2; ++i) screens.spawnSoda();

    // Counted down before the view and MineComplete are told, so a further tap on a broken box
    // already meets the zero check above.
    --CurrentMineRequireTime;
    const bool last = CurrentMineRequireTime <= 0;
    if (auto* view = View()) view->PlayMineAnim(last);
    if (last) {
        if (auto* host = ZelkorGames::CoroutineManager::Instance()) completeRoutine_ = host->StartRoutine(MineComplete());
    }
    return coins;
}

// Unlocking happens before the one-second wait and the dialog after it, so the dialog only
// announces prizes already owned. With a draw of 3 on the first box, progress is 4.05: 4 points
// take the counters from 6, 10, 15 to 2, 6, 11, while the uncut value sends 9 effects to each
// slot.
engine::Routine MinerSystem::MineComplete() {
    float progress = DrawFloat(OneCompleteMineRange);
    if (isFirstFree) progress *= 1.35f;
    const int points = static_cast<int>(progress);

    std::vector<RewardScreens::Prize> rewards;
    for (int i = 0; i < 3; ++i) {
        currentMineingRequireTimes[i] = std::clamp(currentMineingRequireTimes[i] - points, 0, 100);
        if (screens.playRewardSound) screens.playRewardSound();
        if (screens.spawnMine) {
            auto* view = View();
            const engine::Vector3 target = view ? view->GetItemPosition(i) : engine::Vector3{};
            for (int j = 0; static_cast<float>(j) < progress * 2.f; ++j) screens.spawnMine(target);
        }
        PlayerSkinItemData* item = prize[i];
        // A counter stays at 0 on later boxes, so the slot list is what stops a won prize from
        // being announced again.
        if (item && currentMineingRequireTimes[i] < 1 &&
            std::find(alreadyShowItem.begin(), alreadyShowItem.end(), i) == alreadyShowItem.end()) {
            item->Unlock();
            RewardScreens::Prize entry;
            entry.iconSprite = item->itemSprite;
            entry.displayText = GetRewardDisplayText(*item);
            rewards.push_back(std::move(entry));
            if (auto* view = View()) {
                view->SwitchIconColor(i, true);
                view->SwitchEquipBtn(i, true);
                view->SwitchLockIcon(i);
            }
            alreadyShowItem.push_back(i);
        }
    }
    // The gauge follows the last slot, which has the longest way to go: 11 left of 15 shows as 4
    // of 15.
    if (auto* view = View())
        view->UpdateProgress(static_cast<float>(maxMineingRequireTimes[2] - currentMineingRequireTimes[2]),
                             static_cast<float>(maxMineingRequireTimes[2]), false);
    isFirstFree = false;
    // Must come after the loop, because the choice of view counts the items unlocked there.
    OnMineStepComplete();

    co_await engine::WaitForSeconds{1.f};

    if (!rewards.empty()) RewardScreens::ShowReward(std::move(rewards), [this] { OnGetPrize.Invoke(); });
}

void MinerSystem::WatchAdGetMoreTime() {
    // A second press while an advert is on its way asks for nothing more: one advert, one new box.
    if (isMineAnimationPlaying || adPending_) return;
    AnalyticsManager::LogCustomEvent("ad_click_SettlementBox", {{"Times", OwnedPrizeCount()}});
    ApplovinAdManager::RewardScene = "ResultMineAd";
    adPending_ = true;
    AdFactory::Instance()->ShowRewardedAds(
        [this](RewardResult result) {
            // Cleared whatever the result, so a declined advert can be asked for again.
            adPending_ = false;
            if (result != RewardResult::Success) return;
            // The refill comes first, since SingleMine refuses a box with no taps left. A draw of
            // 4 leaves 3 taps after the one made here.
            ResetMineTimes();
            SingleMine();
        },
        "", "ResultMineAd_ResultMineAd");
}

void MinerSystem::Equip(int i) {
    if (i < 0 || i >= 3 || !playerSkinData) return;
    PlayerSkinItemData* item = prize[i];
    // Slots hold prizes from the start of the run, so ownership is checked before anything is
    // worn.
    if (!item || !item->IsUnlock()) return;
    switch (item->Kind()) {
        case SkinListStatus::Head: playerSkinData->SetHead(item->id); break;
        case SkinListStatus::Body: playerSkinData->SetBody(item->id); break;
        case SkinListStatus::Board: playerSkinData->SetBoard(item->id); break;
    }
}

// Counts slots, not distinct items: an item sitting in two slots counts twice once unlocked.
int MinerSystem::OwnedPrizeCount() const {
    return static_cast<int>(std::count_if(prize.begin(), prize.end(), [](const PlayerSkinItemData* p) { return p && p->IsUnlock(); }));
}

bool MinerSystem::IsMineTotalyFinish() const { return OwnedPrizeCount() == 3; }

// All slots share the last slot's length as their scale, so a fresh first slot gives 6 / 15 = 0.4,
// not 1. The value falls towards 0 as the prize gets closer.
float MinerSystem::GetItemProgress(int index) const {
    if (index < 0 || index >= 3 || maxMineingRequireTimes[2] == 0) return 0.f;
    return static_cast<float>(currentMineingRequireTimes[index]) / static_cast<float>(maxMineingRequireTimes[2]);
}

void MinerSystem::OnMineStepComplete() {
    auto* view = View();
    if (!view) return;
    if (IsMineTotalyFinish()) view->TotalyCompleteView();
    else view->WaitingView();
}

std::string MinerSystem::GetRewardDisplayText(const PlayerSkinItemData& item) {
    switch (item.Kind()) {
        case SkinListStatus::Board: return platform::Localization::GetTranslation("Skateboard");
        case SkinListStatus::Body: return platform::Localization::GetTranslation("Body");
        default: return platform::Localization::GetTranslation("Head");
    }
}
