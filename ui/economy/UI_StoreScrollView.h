#pragma once
// The full page "Store": two tabs over one vertical scroll view (the daily free gifts, and the song packs),
// and the links to the game's Discord server and feedback form.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class SongSaveDataManager;
class UI_StoreDailyItem;
class UI_TabControl;

enum class StoreTabs { Goods = 0, SongPack = 1 };

class UI_StoreScrollView : public engine::Cloneable<UI_StoreScrollView, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                           public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr const char* kPage = "Store";

    UI_StoreScrollView() = default;
    UI_StoreScrollView(const UI_StoreScrollView& o)
        : engine::Cloneable<UI_StoreScrollView, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    SongSaveDataManager* songSaveDataManager = nullptr;  // injected
    engine::Ref<UI_TabControl> tabControl;
    std::vector<engine::Ref<engine::ui::RectTransform>> tabContants;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    StoreTabs currentStoreTabs = StoreTabs::Goods;
    engine::Ref<engine::ui::Button> btnDiscord, btnMail;
    std::vector<engine::Ref<UI_StoreDailyItem>> freeDaily;

    void OnTabChange();
    void ChangePageTo(StoreTabs storeTab);
    // Any gift waits.
    bool GetIsNeedNotify() const;
    void RefreshSongPackPage() {}

    // Fills the coin counter's way into the store.
    static void InstallStoreView();

    void VisitInjections(engine::Injector& injector) override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static inline bool pendingScrollToBottom_ = false;
    static engine::Routine Relayout(engine::Ref<engine::ui::RectTransform> content);

    ScreenPaths paths_;
    std::vector<engine::Connection> connections_;
    std::shared_ptr<engine::RoutineHandle> relayout_;
};
