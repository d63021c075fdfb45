/*
 * Runs the store page, where the chosen tab decides which content is active and which one the
 * shared scroll view moves. Awake turns the template's paths into references and connects the
 * buttons and the tab strip. From then on OnTabChange does the switching, called by the strip's
 * event and once at each show. The coin counter comes in through two static callbacks; the second
 * leaves a flag when it finds no scroll view, and OnStartShow uses that flag up.
 */
#include "ui/economy/UI_StoreScrollView.h"

#include "engine/core/Injector.h"
#include "engine/core/Await.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/services/ServiceAPI.h"
#include "ui/common/UI_TabControl.h"
#include "ui/economy/UI_StoreDailyItem.h"
#include "ui/navigation/UI_CurrencyBar.h"
#include "ui/common/UiScreens.h"

// Only the paths are stored here. The copy constructor carries them over but not the references,
// so each clone binds its own objects in Awake.
void UI_StoreScrollView::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"tabControl", "tabContants", "scrollRect", "btnDiscord", "btnMail", "freeDaily"});
}

void UI_StoreScrollView::VisitInjections(engine::Injector& injector) { injector.Field(songSaveDataManager); }

void UI_StoreScrollView::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "tabControl", tabControl);
    paths_.BindList(*this, "tabContants", tabContants);
    paths_.Bind(*this, "scrollRect", scrollRect);
    paths_.Bind(*this, "btnDiscord", btnDiscord);
    paths_.Bind(*this, "btnMail", btnMail);
    paths_.BindList(*this, "freeDaily", freeDaily);
    if (auto* app = ZelkorGames::GameSystem::ApplicationController::Instance) app->ResolveInjection(*this);
    connections_.clear();
    if (auto* b = btnDiscord.get()) connections_.push_back(b->onClick.Connect([] { ServiceAPI::OpenDiscord(); }));
    if (auto* b = btnMail.get()) connections_.push_back(b->onClick.Connect([] { ServiceAPI::OpenGoogleForm(); }));
    // This handler holds `this`, so the connection must not outlive the page: OnDestroy clears the
    // list.
    if (auto* t = tabControl.get()) connections_.push_back(t->OnTabChange.Connect([this](int) { OnTabChange(); }));
}

void UI_StoreScrollView::InstallStoreView() {
    // The page is looked up at each press: it is made only when first shown, and may be gone again.
    UI_CurrencyBar::storeView = {
        [] {
            if (auto* s = UiScreens::Find<UI_StoreScrollView>()) s->ChangePageTo(StoreTabs::Goods);
        },
        [] {
            auto* s = UiScreens::Find<UI_StoreScrollView>();
            auto* r = s ? s->scrollRect.get() : nullptr;
            if (r) r->SetVerticalNormalizedPosition(0.f);
            else pendingScrollToBottom_ = true;  // the page comes with this press: it starts at the bottom
        }};
}

void UI_StoreScrollView::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    // The tab strip raises no change when its tab was already on: show that tab's content alone.
    OnTabChange();
    // Must come after OnTabChange, which puts the scroll view at the top (1); in the other order
    // the bottom position (0) would be lost.
    if (!pendingScrollToBottom_) return;
    pendingScrollToBottom_ = false;
    if (auto* r = scrollRect.get()) r->SetVerticalNormalizedPosition(0.f);
}

void UI_StoreScrollView::OnDestroy() {
    connections_.clear();
    ViewElementLifeCycle::OnDestroy();
}

void UI_StoreScrollView::OnTabChange() {
    auto* tabs = tabControl.get();
    if (!tabs) return;
    const int index = tabs->currentSelectedToggleIndex;
    currentStoreTabs = static_cast<StoreTabs>(index);
    engine::ui::RectTransform* shown = nullptr;
    for (std::size_t i = 0; i < tabContants.size(); ++i) {
        auto* content = tabContants[i].get();
        if (!content) continue;
        const bool on = static_cast<int>(i) == index;
        content->gameObject()->SetActive(on);
        if (on) shown = content;
    }
    auto* scroll = scrollRect.get();
    // If the index matches no bound content, every content is now off and the scroll view keeps
    // the one it had.
    if (!scroll || !shown) return;
    scroll->content = engine::Ref<engine::ui::RectTransform>(shown);
    scroll->SetVerticalNormalizedPosition(1.f);
    // The new content measures itself in the next frame; the scroll view needs its size now after.
    if (relayout_) StopRoutine(relayout_);
    relayout_ = StartRoutine(Relayout(engine::Ref<engine::ui::RectTransform>(shown)));
}

// Static and given a Ref, so it needs nothing of the page; a content destroyed during the wait
// reads as null and is skipped.
engine::Routine UI_StoreScrollView::Relayout(engine::Ref<engine::ui::RectTransform> content) {
    co_await engine::NextFrame{};
    if (auto* r = content.get()) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

// Goes through the strip, so that strip and content stay in step: OnTabChange reads the index back
// from it.
void UI_StoreScrollView::ChangePageTo(StoreTabs storeTab) {
    if (auto* t = tabControl.get()) t->ChangeTo(static_cast<int>(storeTab));
}

bool UI_StoreScrollView::GetIsNeedNotify() const {
    for (const auto& gift : freeDaily)
        if (auto* g = gift.get(); g && g->CheckIsAvailable()) return true;
    return false;
}
