#include "meta/economy/PlayerSkinItemData.h"

#include <nlohmann/json.hpp>

bool PlayerSkinItemData::IsUnlock() const {
    if (unlockMethod != UnlockMethod::Normal) return true;
    return isUnlock || watchAdTimes >= requireAdTimes;
}

void PlayerSkinItemData::Init() { Load(); }

void PlayerSkinItemData::Unlock() {
    isUnlock = true;
    Save();
}

void PlayerSkinItemData::FromJson(const nlohmann::json& fields) {
    id = fields.value("id", id);
    itemSprite = fields.value("itemSprite", itemSprite);
    if (fields.contains("unlockMethod")) unlockMethod = static_cast<UnlockMethod>(fields.at("unlockMethod").get<int>());
    requireAdTimes = fields.value("requireAdTimes", requireAdTimes);
}
