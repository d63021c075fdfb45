#pragma once
// The dot on a button that tells the player something waits there (a new or free skin, a new song, a store
// gift, a draw left). A badge follows its rule while its element is shown; one Refresh re-evaluates every
// shown badge after the game state changed.
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

enum class NotifyType {
    None = 0,
    Battle = 1,
    Skin = 2,
    SongList = 3,
    Song = 4,
    Skin_Head = 6,
    Skin_Body = 7,
    Skin_Board = 8,
    Store = 9,
    Store_Daily_Item = 10,
    Pack_Select_Item_Battle = 11,
    Difficulty_Switch_Battle = 12,
    Difficulty_Switch_SongList = 13,
    Pack_Info_SongList = 14,
    Skin_Gacha_Free = 15,
    Pack_Select_Item_SongList = 16,
    LuckyDraw = 17,
};

class UI_NotifySceneObject : public engine::Cloneable<UI_NotifySceneObject, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_NotifySceneObject() = default;
    UI_NotifySceneObject(const UI_NotifySceneObject& o)
        : engine::Cloneable<UI_NotifySceneObject, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          notifyType(o.notifyType),
          paths_(o.paths_) {}

    NotifyType notifyType = NotifyType::None;
    std::vector<engine::Ref<engine::GameObject>> notifySceneObjects;

    // Badges shown now, in the order they were shown (one entry per show).
    static std::vector<engine::Ref<UI_NotifySceneObject>>& avaliableNotify();

    // Drops the badges that are gone, then applies each remaining badge's rule.
    static void Refresh();
    void RefreshSelf();
    bool CheckNotify(NotifyType kind) const;
    void ApplyNotify(bool show);

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;
    void OnBeforeShow() override;
    void OnBeforeLeave() override;
    void OnStartShow() override;
    void OnChangedPage() override;

private:
    void Unregister(bool all);

    ScreenPaths paths_;
};
