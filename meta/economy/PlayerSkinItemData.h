#pragma once
// One skin item (a head, a body paint or a board paint) with its stored ownership, its "new" mark, its unlock
// by rewarded ads and the look the rider draws it with.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"

class AudioController;
class PlayerSkinData;

// The skin screen's tabs, and the kinds of skin items by the same numbers.
enum class SkinListStatus : int { Head = 0, Body = 1, Board = 2 };

class PlayerSkinItemData : public engine::DataAsset {
public:
    // 1 and 3 are owned from the start too, but count as new until first worn.
    enum class UnlockMethod : int { Direct = 0, Normal = 2 };
    // The reward dialog's kinds of prize (same numbers as the dialog's).
    enum class RewardKind : int { SkinHead = 3, SkinBody = 4, SkinBoard = 5 };

    PlayerSkinData* playerSkinData = nullptr;    // set by the skin data's Init
    AudioController* audioController = nullptr;  // set by the skin data's Init; plays the wear sound
    std::string id;
    std::string itemSprite;  // picture of the item in lists and dialogs (a sprite of the UI's library)
    UnlockMethod unlockMethod = UnlockMethod::Normal;
    int requireAdTimes = 3;
    // The look: the base colour of the part's mesh and the glow added on top.
    engine::Color color = engine::Color::White();
    engine::Color glow = engine::Color::Clear();
    // Stored, not part of the data asset.
    bool isUnlock = false;
    bool isNew = true;
    int watchAdTimes = 0;

    virtual SkinListStatus Kind() const = 0;

    // Owned: every kind but Normal from the start; Normal once won or once enough ads were watched.
    bool IsUnlock() const;
    // Owned, still marked new, and not a Direct item.
    bool IsNew() const;
    bool IsAvailableAdUnlock() const { return unlockMethod == UnlockMethod::Normal; }
    // The translation of "Head", "Body" or "Skateboard".
    std::string GetRewardDisplayText() const;
    RewardKind GetRewardType() const;

    // Loads the stored fields.
    void Init();
    // Marks the item won and stores it.
    void Unlock();
    // A tap in the skin screen: an owned item loses its new mark; owned or not it is worn (a locked one only
    // tried on), the wear sound plays and the badges refresh.
    void ApplySkin();
    // One rewarded ad towards owning the item; OnComplete runs once whatever the ad's answer (not at all for
    // items that ads cannot unlock). The ad that makes the item owned shows it and wears it.
    void UnlockByAd(std::function<void()> OnComplete);

    // Stored-state mapper access under the entity name of the item's kind.
    virtual void Save() const = 0;
    virtual void Load() = 0;

    // {"id", "itemSprite", "unlockMethod" (number), "requireAdTimes", "color", "glow"}; colours as
    // ColorFromJson reads them.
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
    // Wears the item by its kind through the skin data.
    void Wear();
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
    // The head shape (a mesh of the renderer) placed on the rider, with its local placement.
    std::string obj = "RiderHead";
    engine::Vector3 position{0.f, 0.f, 0.f};
    engine::Vector3 rotation{0.f, 0.f, 0.f};  // Euler angles in degrees
    engine::Vector3 scale{1.f, 1.f, 1.f};

    SkinListStatus Kind() const override { return SkinListStatus::Head; }
    // Also "obj", "position", "rotation", "scale" (three numbers each).
    void FromJson(const nlohmann::json& fields) override;
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerSkinItemData_Head> DescribeEntity() {
        return Describe<PlayerSkinItemData_Head>("PlayerSkinItemData_Head");
    }
};

class PlayerSkinItemData_BodyPaint : public PlayerSkinItemKind<PlayerSkinItemData_BodyPaint> {
public:
    SkinListStatus Kind() const override { return SkinListStatus::Body; }
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerSkinItemData_BodyPaint> DescribeEntity() {
        return Describe<PlayerSkinItemData_BodyPaint>("PlayerSkinItemData_BodyPaint");
    }
};

class PlayerSkinItemData_BoardPaint : public PlayerSkinItemKind<PlayerSkinItemData_BoardPaint> {
public:
    SkinListStatus Kind() const override { return SkinListStatus::Board; }
    static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerSkinItemData_BoardPaint> DescribeEntity() {
        return Describe<PlayerSkinItemData_BoardPaint>("PlayerSkinItemData_BoardPaint");
    }
};
