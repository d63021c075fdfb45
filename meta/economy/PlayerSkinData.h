#pragma once
// Owns every skin item of the three kinds, knows which set the player wears and picks items to give away.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"
#include "framework/GameSystem/LifeCycles.h"
#include "meta/economy/PlayerSkinItemData.h"

class PlayerSkinData : public engine::CloneableAsset<PlayerSkinData, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    static constexpr const char* DefaultHeadId = "Head_00";
    static constexpr const char* DefaultBoardId = "BoardPaint_00";
    static constexpr const char* DefaultBodyId = "BodyPaint_00";

    // The worn set; the three ids are stored.
    class PlayerStatus : public Assets::Plugins::EntityToPlayerPrefs::EntityLifeToken {
    public:
        std::string head = DefaultHeadId;
        std::string body = DefaultBodyId;
        std::string board = DefaultBoardId;
        static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerStatus> DescribeEntity();
    };

    std::vector<std::shared_ptr<PlayerSkinItemData_Head>> headDatas;
    std::vector<std::shared_ptr<PlayerSkinItemData_BodyPaint>> bodyPaintDatas;
    std::vector<std::shared_ptr<PlayerSkinItemData_BoardPaint>> boardPaintDatas;

    engine::Event<const std::string&> OnHeadChange;
    engine::Event<const std::string&> OnBodyChange;
    engine::Event<const std::string&> OnBoardChange;

    PlayerStatus playerStatus;

    PlayerSkinData() = default;
    // Copies the items too, so a run never changes the configured asset.
    PlayerSkinData(const PlayerSkinData& other);

    // Loads every item, then the worn set.
    void Init() override;

    // The item of that id, else the kind's default item (null when that is missing too).
    PlayerSkinItemData* GetHeadData(const std::string& id) const;
    PlayerSkinItemData* GetBoardPaintData(const std::string& id) const;

    // Every character shows the id at once; the worn set records and stores it only when the item is owned.
    void SetHead(const std::string& id);
    void SetBoard(const std::string& id);

    // A random head (board paint) that can be drawn, or null when none can.
    PlayerSkinItemData* GetFirstGachaHead_First() const;
    PlayerSkinItemData* GetFirstGachaBoard_First() const;

    // {"headDatas": [...], "bodyPaintDatas": [...], "boardPaintDatas": [...]}, items as PlayerSkinItemData reads them.
    void FromJson(const nlohmann::json& fields) override;
};
