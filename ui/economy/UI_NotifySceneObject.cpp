/*
 * Keeps the shown badges in one static list and switches each badge's marker objects on or off by
 * a rule chosen by its notifyType. A badge joins the list in OnBeforeShow, leaves it in
 * OnBeforeLeave or OnDestroy, and evaluates itself in OnStartShow and OnChangedPage. After the
 * game state changes, the static Refresh repeats that evaluation over the whole list. The rules
 * ask game services, the store screen or a component beside the badge, and treat an absent source
 * as nothing to show.
 */
#include "ui/economy/UI_NotifySceneObject.h"

#include <string>

#include "framework/GameSystem/ApplicationController.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "ui/common/UiScreens.h"
#include "ui/economy/UI_StoreDailyItem.h"
#include "ui/economy/UI_StoreScrollView.h"

using ZelkorGames::GameSystem::ApplicationController;

namespace {

template <class T>
T* Service() {
    // Looked up each time: the application controller holds them, and a new run brings new ones.
    auto* app = ApplicationController::Instance;
    // Null while there is no application controller, so each rule tests the pointer before using
    // it.
    return app ? app->GetDataAssetLifeCycle<T>() : nullptr;
}

// An integer is cast as it stands, so 17 gives LuckyDraw; a number with no rule falls to
// CheckNotify's default and hides the badge. Unknown names and other JSON types give None.
NotifyType ParseKind(const nlohmann::json& v) {
    if (v.is_number_integer()) return static_cast<NotifyType>(v.get<int>());
    if (!v.is_string()) return NotifyType::None;
    static const std::pair<const char*, NotifyType> names[] = {
        {"None", NotifyType::None}, {"Battle", NotifyType::Battle}, {"Skin", NotifyType::Skin},
        {"SongList", NotifyType::SongList}, {"Song", NotifyType::Song}, {"Skin_Head", NotifyType::Skin_Head},
        {"Skin_Body", NotifyType::Skin_Body}, {"Skin_Board", NotifyType::Skin_Board}, {"Store", NotifyType::Store},
        {"Store_Daily_Item", NotifyType::Store_Daily_Item}, {"LuckyDraw", NotifyType::LuckyDraw},
    };
    for (const auto& [name, kind] : names)
        if (v.get<std::string>() == name) return kind;
    return NotifyType::None;
}

}  // namespace

std::vector<engine::Ref<UI_NotifySceneObject>>& UI_NotifySceneObject::avaliableNotify() {
    static std::vector<engine::Ref<UI_NotifySceneObject>> badges;
    return badges;
}

void UI_NotifySceneObject::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"notifySceneObjects"});
    if (fields.contains("notifyType")) notifyType = ParseKind(fields["notifyType"]);
}

void UI_NotifySceneObject::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.BindList(*this, "notifySceneObjects", notifySceneObjects);
}

void UI_NotifySceneObject::OnDestroy() {
    Unregister(true);
    ViewElementLifeCycle::OnDestroy();
}

// A badge can hold several entries, one per show. With all false only its first entry goes,
// pairing one leave with one show; OnDestroy passes true so that no entry for this object remains.
// erase already returns the next position, so the iterator advances only when nothing was removed.
void UI_NotifySceneObject::Unregister(bool all) {
    auto& list = avaliableNotify();
    for (auto it = list.begin(); it != list.end();) {
        if (it->raw() == this) {
            it = list.erase(it);
            if (!all) return;
        } else {
            ++it;
        }
    }
}

void UI_NotifySceneObject::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    avaliableNotify().emplace_back(this);
}

void UI_NotifySceneObject::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    Unregister(false);
}

void UI_NotifySceneObject::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    RefreshSelf();
}

void UI_NotifySceneObject::OnChangedPage() {
    ViewElementLifeCycle::OnChangedPage();
    RefreshSelf();
}

void UI_NotifySceneObject::Refresh() {
    auto& list = avaliableNotify();
    std::erase_if(list, [](const engine::Ref<UI_NotifySceneObject>& b) { return !b; });
    // Adding or erasing entries during a loop over the live list would invalidate its iterators.
    // The copied Refs are tested again because a badge may go away midway.
    auto shown = list;  // a rule may show or hide badges
    for (auto& b : shown)
        if (b) b->RefreshSelf();
}

void UI_NotifySceneObject::RefreshSelf() { ApplyNotify(CheckNotify(notifyType)); }

// Kinds without a case here, such as Battle or Song, give false, so their markers are switched
// off.
bool UI_NotifySceneObject::CheckNotify(NotifyType kind) const {
    switch (kind) {
        case NotifyType::Skin: {
            auto* skins = Service<PlayerSkinData>();
            return skins && (skins->IsAnyNewSkin() || skins->IsAnyFree());
        }
        case NotifyType::SongList: {
            auto* songs = Service<SongSaveDataManager>();
            return songs && songs->IsAnySongNew();
        }
        case NotifyType::Skin_Head: {
            auto* skins = Service<PlayerSkinData>();
            return skins && (skins->IsNewHead() || skins->IsHeadFree());
        }
        case NotifyType::Skin_Body: {
            auto* skins = Service<PlayerSkinData>();
            return skins && (skins->IsNewBody() || skins->IsBodyFree());
        }
        case NotifyType::Skin_Board: {
            auto* skins = Service<PlayerSkinData>();
            return skins && (skins->IsNewBoard() || skins->IsBoardFree());
        }
        case NotifyType::Store: {
            auto* store = UiScreens::Find<UI_StoreScrollView>();
            return store && store->GetIsNeedNotify();
        }
        case NotifyType::Store_Daily_Item: {
            // The gift has to sit on the same object as the badge; otherwise the badge stays off.
            auto* gift = GetComponent<UI_StoreDailyItem>();
            return gift && gift->CheckIsAvailable();
        }
        case NotifyType::LuckyDraw: {
            auto* draw = Service<LuckyDrawSystem>();
            return draw && draw->LeftDrawTimes() > 0;
        }
        default:
            return false;
    }
}

void UI_NotifySceneObject::ApplyNotify(bool show) {
    for (auto& o : notifySceneObjects)
        if (auto* go = o.get()) go->SetActive(show);
}
