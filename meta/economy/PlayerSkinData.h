#pragma once
// Owns every skin item of the three kinds, knows which items the player owns, which set the player wears and
// what the next skin draw of each kind costs; carries out draws and picks items to give away.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsMapper.h"
#include "framework/GameSystem/LifeCycles.h"
#include "meta/economy/PlayerSkinItemData.h"

class AudioController;
class CurrencySystem;
namespace engine {
class Transform;
}

class PlayerSkinData : public engine::CloneableAsset<PlayerSkinData, ZelkorGames::GameSystem::DataAssetLifeCycle> {
public:
    static constexpr const char* DefaultHeadId = "Head_00";
    static constexpr const char* DefaultBoardId = "BoardPaint_00";
    static constexpr const char* DefaultBodyId = "BodyPaint_00";

    // The worn set; the three ids are stored. Records only ids whose item is owned.
    class PlayerStatus : public Assets::Plugins::EntityToPlayerPrefs::EntityLifeToken {
    public:
        PlayerSkinData* playerSkinData = nullptr;
        std::string head = DefaultHeadId;
        std::string body = DefaultBodyId;
        std::string board = DefaultBoardId;

        // The recorded id; one whose item is no longer owned falls back to the kind's default, stored.
        const std::string& CurrentHead();
        const std::string& CurrentBody();
        const std::string& CurrentBoard();
        void SetHead(const std::string& id) { Record(SkinListStatus::Head, id); }
        void SetBody(const std::string& id) { Record(SkinListStatus::Body, id); }
        void SetBoard(const std::string& id) { Record(SkinListStatus::Board, id); }
        static Assets::Plugins::EntityToPlayerPrefs::EntityDescription<PlayerStatus> DescribeEntity();

    private:
        void Record(SkinListStatus kind, const std::string& id);
        const std::string& Current(SkinListStatus kind);
        std::string& Slot(SkinListStatus kind);
    };

    CurrencySystem* currencySystem = nullptr;    // injected
    AudioController* audioController = nullptr;  // injected
    // Coin price of a draw of the kind by the number of that kind's Normal items already owned; past the end,
    // the last entry.
    std::vector<int> gachaPrice_head;
    std::vector<int> gachaPrice_body;
    std::vector<int> gachaPrice_board;
    std::vector<std::shared_ptr<PlayerSkinItemData_Head>> headDatas;
    std::vector<std::shared_ptr<PlayerSkinItemData_BodyPaint>> bodyPaintDatas;
    std::vector<std::shared_ptr<PlayerSkinItemData_BoardPaint>> boardPaintDatas;

    // Every character follows these, owned ids or tried-on ones.
    engine::Event<const std::string&> OnHeadChange;
    engine::Event<const std::string&> OnBodyChange;
    engine::Event<const std::string&> OnBoardChange;

    PlayerStatus playerStatus;

    PlayerSkinData() = default;
    // Copies the items too, so a run never changes the configured asset.
    PlayerSkinData(const PlayerSkinData& other);

    void VisitInjections(engine::Injector& injector) override;
    // Loads every item, then the worn set.
    void Init() override;
    // Draws every item's picture, under its `itemSprite` name, into the UI's sprite library.
    void DrawItemPictures() const;

    // The item of that id, else the kind's default item (null when that is missing too).
    PlayerSkinItemData* GetHeadData(const std::string& id) const;
    PlayerSkinItemData* GetBodyPaintData(const std::string& id) const;
    PlayerSkinItemData* GetBoardPaintData(const std::string& id) const;
    PlayerSkinItemData* GetItem(SkinListStatus kind, const std::string& id) const;
    // A won item of any kind, by its id: owned and worn in its own kind's place. False, changing nothing, when
    // no list has that id (the lookups above would hand out a default item of the wrong kind instead).
    bool UnlockAndWear(const std::string& id);

    // Every character shows the id at once; the worn set records and stores it only when the item is owned.
    void SetHead(const std::string& id);
    void SetBody(const std::string& id);
    void SetBoard(const std::string& id);

    bool IsHeadAvailableToDraw() const;
    bool IsBodyAvailableToDraw() const;
    bool IsBoardAvailableToDraw() const;
    bool IsAnySkinAvailableToDraw() const;
    bool IsNewHead() const;
    bool IsNewBody() const;
    bool IsNewBoard() const;
    bool IsAnyNewSkin() const;
    int GetGachaHeadPrice() const;
    int GetGachaBodyPrice() const;
    int GetGachaBoardPrice() const;
    bool IsHeadFree() const { return GetGachaHeadPrice() == 0; }
    bool IsBodyFree() const { return GetGachaBodyPrice() == 0; }
    bool IsBoardFree() const { return GetGachaBoardPrice() == 0; }
    bool IsAnyFree() const { return IsHeadFree() || IsBodyFree() || IsBoardFree(); }
    // The price of the tab's kind; 0 for anything else.
    int GetGachaPrice(SkinListStatus status) const;

    // One draw of the kind: a random not-owned Normal item is won, shown and offered to wear. Charges nothing
    // (the caller has charged); false, changing nothing, when nothing is left to draw.
    bool Gacha(SkinListStatus status, engine::Transform* btnPos);
    bool GachaHead();
    bool GachaBody();
    bool GachaBoard();
    // The offer to wear a newly won skin.
    void ShowSkinApplyConfirm(PlayerSkinItemData* skin);

    // A random not-owned Normal item, or null.
    PlayerSkinItemData* GetOneNotOwnedHeadData() const;
    PlayerSkinItemData* GetOneNotOwnedBodyPaintData() const;
    PlayerSkinItemData* GetOneNotOwnedBoardPaintData() const;
    // Over all three kinds together.
    PlayerSkinItemData* GetOneNotOwnedPrize() const;
    // The gifts after the first and second plays.
    PlayerSkinItemData* GetFirstGachaHead_First() const { return GetOneNotOwnedHeadData(); }
    PlayerSkinItemData* GetFirstGachaBoard_First() const { return GetOneNotOwnedBoardPaintData(); }

    // {"gachaPrice_head": [...], "gachaPrice_body", "gachaPrice_board", "headDatas": [...], "bodyPaintDatas",
    // "boardPaintDatas"}, items as the item kinds read them. Refused (engine::AssetError naming the table):
    // an empty price list, a list without the kind's default item, or one id twice in a list.
    void FromJson(const nlohmann::json& fields) override;

private:
    bool Draw(PlayerSkinItemData* item);
};
