/*
 * Decides when a skin item is owned and carries out its unlocking, wearing and reading from JSON.
 * Ownership is worked out on each call from the unlock method, the won flag and the count of
 * watched ads, so the code that changes the stored fields saves them afterwards. An ad's answer
 * raises the count; the ad that reaches the requirement opens the reward dialog, whose callback
 * wears the item through the skin data.
 */
#include "meta/economy/PlayerSkinItemData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "framework/Utility/ColorPair.h"
#include "game/audio/AudioController.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/economy/RewardScreens.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localization.h"

namespace {

// Only the shape is checked here; an element such as a string makes get<float> throw the JSON
// library's own error.
engine::Vector3 Vector3FromJson(const nlohmann::json& j, const char* name) {
    if (!j.is_array() || j.size() != 3)
        throw engine::AssetError(std::string("PlayerSkinItemData: \"") + name + "\" is not three numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

}  // namespace

bool PlayerSkinItemData::IsUnlock() const {
    if (unlockMethod != UnlockMethod::Normal) return true;
    // Either condition is enough: Unlock() sets the flag and leaves the count alone, while ads
    // raise the count and leave the flag alone. With requireAdTimes 3 the third counted ad gives 3
    // >= 3; a requirement of 0 means owned from the start.
    return isUnlock || watchAdTimes >= requireAdTimes;
}

bool PlayerSkinItemData::IsNew() const { return IsUnlock() && isNew && unlockMethod != UnlockMethod::Direct; }

std::string PlayerSkinItemData::GetRewardDisplayText() const {
    switch (Kind()) {
        case SkinListStatus::Board: return platform::Localization::GetTranslation("Skateboard");
        case SkinListStatus::Body: return platform::Localization::GetTranslation("Body");
        default: return platform::Localization::GetTranslation("Head");
    }
}

PlayerSkinItemData::RewardKind PlayerSkinItemData::GetRewardType() const {
    switch (Kind()) {
        case SkinListStatus::Board: return RewardKind::SkinBoard;
        case SkinListStatus::Body: return RewardKind::SkinBody;
        default: return RewardKind::SkinHead;
    }
}

void PlayerSkinItemData::Init() { Load(); }

void PlayerSkinItemData::Unlock() {
    isUnlock = true;
    Save();
}

void PlayerSkinItemData::Wear() {
    if (!playerSkinData) return;
    switch (Kind()) {
        case SkinListStatus::Head: playerSkinData->SetHead(id); break;
        case SkinListStatus::Body: playerSkinData->SetBody(id); break;
        case SkinListStatus::Board: playerSkinData->SetBoard(id); break;
    }
}

void PlayerSkinItemData::ApplySkin() {
    // A locked item that is only tried on keeps its new mark, so it still shows as new once it is
    // won.
    if (IsUnlock()) {
        isNew = false;
        Save();
    }
    Wear();
    if (audioController) audioController->PlaySFX_Wear();
    RewardScreens::RefreshNotify();
}

void PlayerSkinItemData::UnlockByAd(std::function<void()> OnComplete) {
    if (unlockMethod != UnlockMethod::Normal) return;
    ApplovinAdManager::RewardScene = "UnlocKSkin";
    const char* event = Kind() == SkinListStatus::Head   ? "ad_click_DJHelmet"
                        : Kind() == SkinListStatus::Body ? "ad_click_Pajamas"
                                                         : "ad_click_Surfboard";
    AnalyticsManager::LogCustomEvent(event, {{"item_id", id}});
    // The item is reached through its lookup at the answer: the data may have been reloaded meanwhile.
    auto answered = std::make_shared<bool>(false);
    PlayerSkinData* skins = playerSkinData;
    // Without skin data the token is empty and counts as expired, so the callbacks below never
    // dereference a null skins.
    std::weak_ptr<void> alive = skins ? skins->LifeToken() : std::weak_ptr<void>();
    const SkinListStatus kind = Kind();
    const std::string itemId = id;
    AdFactory::Instance()->ShowRewardedAds(
        [answered, skins, alive, kind, itemId, OnComplete = std::move(OnComplete)](RewardResult result) {
            // One ad counts once, even when its answer comes twice.
            if (*answered) return;
            *answered = true;
            PlayerSkinItemData* item = alive.expired() ? nullptr : skins->GetItem(kind, itemId);
            // The id is compared again so that no other item is credited, and an item that became
            // owned while the ad ran gets neither a count nor a second dialog.
            if (result == RewardResult::Success && item && item->id == itemId && !item->IsUnlock()) {
                ++item->watchAdTimes;
                item->Save();
                // The item was locked before the increment, so this holds only for the ad that
                // completes the requirement, such as 2 to 3 of 3.
                if (item->IsUnlock()) {
                    RewardScreens::Prize prize;
                    prize.iconSprite = item->itemSprite;
                    prize.rewardType = static_cast<int>(item->GetRewardType());
                    prize.displayText = item->GetRewardDisplayText();
                    // Looks the item up afresh instead of keeping the pointer, which may be stale
                    // by the time the callback runs.
                    RewardScreens::ShowReward({prize}, [skins, alive, kind, itemId] {
                        if (alive.expired()) return;
                        if (auto* won = skins->GetItem(kind, itemId)) won->Wear();
                    });
                }
            }
            // Stands outside the success branch, so a failed ad or a vanished item still reports
            // back to the caller.
            if (OnComplete) OnComplete();
        },
        "", "UnlockSkin_" + id);
}

void PlayerSkinItemData::FromJson(const nlohmann::json& fields) {
    // Read first because the error text below names the item by its id. Here and below, a missing
    // key keeps the current value.
    id = fields.value("id", id);
    itemSprite = fields.value("itemSprite", itemSprite);
    // 1 and 3 have no enumerator but survive the cast: they differ from Normal, so IsUnlock() is
    // true, and from Direct, so IsNew() can be true.
    if (fields.contains("unlockMethod")) unlockMethod = static_cast<UnlockMethod>(fields.at("unlockMethod").get<int>());
    requireAdTimes = fields.value("requireAdTimes", requireAdTimes);
    try {
        if (fields.contains("color")) color = ZelkorGames::ColorFromJson(fields.at("color"));
        if (fields.contains("glow")) glow = ZelkorGames::ColorFromJson(fields.at("glow"));
    } catch (const engine::AssetError&) {
        // Passes on unchanged; the next handler puts the item's id in front of other errors.
        throw;
    } catch (const std::exception& e) {
        throw engine::AssetError("PlayerSkinItemData " + id + ": " + e.what());
    }
}

void PlayerSkinItemData_Head::FromJson(const nlohmann::json& fields) {
    PlayerSkinItemData::FromJson(fields);
    obj = fields.value("obj", obj);
    if (fields.contains("position")) position = Vector3FromJson(fields.at("position"), "position");
    if (fields.contains("rotation")) rotation = Vector3FromJson(fields.at("rotation"), "rotation");
    if (fields.contains("scale")) scale = Vector3FromJson(fields.at("scale"), "scale");
}
