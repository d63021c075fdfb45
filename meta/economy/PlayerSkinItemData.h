#pragma once
// One skin item (a head, a body paint or a board paint) with its stored ownership and "new" mark.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DataAsset.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"

class PlayerSkinItemData : public engine::DataAsset {
public:
    enum class UnlockMethod : int { Direct = 0, Normal = 2 };

    std::string id;
    std::string itemSprite;  // picture asset of the item in lists and dialogs
    UnlockMethod unlockMethod = UnlockMethod::Normal;
    int requireAdTimes = 3;
    // Stored, not part of the data asset.
    bool isUnlock = false;
    bool isNew = true;
    int watchAdTimes = 0;

    // Owned: every kind but Normal from the start; Normal once won or once enough ads were watched.
    bool IsUnlock() const;
    // Loads the stored fields.
    void Init();
    // Marks the item won and stores it.
    void Unlock();

    // Stored-state mapper access under the entity name of the item's kind.
    virtual void Save() const = 0;
    virtual void Load() = 0;

    // {"id", "itemSprite", "unlockMethod" (number), "requireAdTimes"}
    void FromJson(const nlohmann::json& fields) override;

protected:
    template <class T>
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<T> Describe(const char* entityName) {
        return Assets::Plugins::EntityToPlayerPrefs::EntityDescription<T>(entityName)
            .Id("id", &T::id)
            .Field("isUnlock", &T::isUnlock)
            .Field("isNew", &T::isNew)
            .Field("watchAdTimes", &T::watchAdTimes);
    }
};

template <class Derived>
class PlayerSkinItemKind : public engine::CloneableAsset<Derived, PlayerSkinItemData> {
public:
    void Save() const override {
        Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::Save(static_cast<const Derived&>(*this));
    }
    void Load() override { Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsMapper::Load(static_cast<Derived&>(*this)); }
};

class PlayerSkinItemData_Head : public PlayerSkinItemKind<PlayerSkinItemData_Head> {
public:
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerSkinItemData_Head> DescribeEntity() {
        return Describe<PlayerSkinItemData_Head>("PlayerSkinItemData_Head");
    }
};

class PlayerSkinItemData_BodyPaint : public PlayerSkinItemKind<PlayerSkinItemData_BodyPaint> {
public:
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerSkinItemData_BodyPaint> DescribeEntity() {
        return Describe<PlayerSkinItemData_BodyPaint>("PlayerSkinItemData_BodyPaint");
    }
};

class PlayerSkinItemData_BoardPaint : public PlayerSkinItemKind<PlayerSkinItemData_BoardPaint> {
public:
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerSkinItemData_BoardPaint> DescribeEntity() {
        return Describe<PlayerSkinItemData_BoardPaint>("PlayerSkinItemData_BoardPaint");
    }
};
