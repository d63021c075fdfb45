/*
 * Runs four small home-screen views on a common pattern: Configure reads object paths, Awake binds
 * them and connects the buttons, and OnDestroy drops those connections before the base class
 * cleans up. The scroll view turns list movement into header and tab positions, the lucky-draw
 * button shows a count from its injected system, the side buttons react to page changes, and the
 * song-pack entry sends itself away when it is about to show. A reference that did not bind skips
 * its step.
 */
#include "ui/economy/UI_HomeParts.h"

#include <string>

#include "engine/core/Injector.h"
#include "framework/GameSystem/ApplicationController.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "ui/common/UiScreens.h"
#include "ui/economy/UI_StoreScrollView.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "ui/songs/UI_FirstGift.h"
#include "ui/songs/UI_SongListFull.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {

// Prefers the navigation bar and turns to the ViewController only when no bar is found; with
// neither, the request is dropped silently.
void GoToPage(const std::string& page) {
    if (auto* bar = UiScreens::Find<UI_NavigationBar>()) bar->GoToPage(page);
    else if (auto* views = ViewController::Instance.get()) views->ChangePage(page);
}

}  // namespace

// ---- scroll header

void UI_HomeScrollView::Configure(const nlohmann::json& fields) {
    // Awake binds by these same keys, so a new reference needs its name in both places.
    paths_.Read(fields, {"ui_SongListFull", "topRect", "songScroll", "tabs", "tabLocation", "tabLocationFloat", "btnSkin"});
    screen_fields::Read(fields, "scrollSensitivity", scrollSensitivity);
}

void UI_HomeScrollView::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "ui_SongListFull", ui_SongListFull);
    paths_.Bind(*this, "topRect", topRect);
    paths_.Bind(*this, "songScroll", songScroll);
    paths_.Bind(*this, "tabs", tabs);
    paths_.Bind(*this, "tabLocation", tabLocation);
    paths_.Bind(*this, "tabLocationFloat", tabLocationFloat);
    paths_.Bind(*this, "btnSkin", btnSkin);
    // Emptied first so that a second Awake does not leave two handlers on one button. The scroll
    // handler captures this, so OnDestroy empties the list again.
    connections_.clear();
    if (auto* b = btnSkin.get()) connections_.push_back(b->onClick.Connect([] { GoToPage("Skin"); }));
    if (auto* s = songScroll.get())
        connections_.push_back(s->onValueChanged.Connect([this](engine::Vector2) { SongScrollOnValueChanged(ScrollerPosition()); }));
    // The first cell starts under the header.
    if (auto* list = ui_SongListFull.get(); list && topRect) list->SetPaddingTop(topRect->rect().height);
}

void UI_HomeScrollView::Start() {
    if (auto* s = songScroll.get()) s->SetContentPosition({s->contentPosition().x, 0.f});
}

void UI_HomeScrollView::OnDestroy() {
    connections_.clear();
    ViewElementLifeCycle::OnDestroy();
}

void UI_HomeScrollView::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    UI_FirstGift::TryShow();
}

float UI_HomeScrollView::ViewportSize() const {
    auto* s = songScroll.get();
    auto* view = s ? s->viewRect() : nullptr;
    return view ? view->rect().height : 0.f;
}

// Content offset in viewports times the sensitivity: an offset of 400 in a viewport of 800 with
// sensitivity 2 gives 400 / 800 * 2 = 1. Without a scroller, or with a viewport of no height, it
// answers 0 instead of dividing by zero.
float UI_HomeScrollView::ScrollerPosition() const {
    const float viewport = ViewportSize();
    auto* s = songScroll.get();
    if (!s || viewport <= 0.f) return 0.f;
    return s->contentPosition().y / viewport * scrollSensitivity;
}

// Undoes ScrollerPosition: value 1 with viewport 800 and sensitivity 2 gives 1 * 800 / 2 = 400,
// the content offset again, so the header travels with the list. The header is moved before the
// heights of the tab places are read.
void UI_HomeScrollView::SongScrollOnValueChanged(float value) {
    auto* top = topRect.get();
    const float viewport = ViewportSize();
    if (top && scrollSensitivity != 0.f) top->SetAnchoredPosition({0.f, value * viewport / scrollSensitivity});
    auto* t = tabs.get();
    auto* at = tabLocation.get();
    auto* pin = tabLocationFloat.get();
    if (!t || !at || !pin) return;
    const float here = at->position().y;
    const float there = pin->position().y;
    // The parent checks keep the tabs from being reparented on every scroll event. At equal
    // heights neither branch runs, so the tabs stay where they were.
    if (here > there && t->parent() != pin) MoveTabsUnder(*t, *pin);
    else if (here < there && t->parent() != at) MoveTabsUnder(*t, *at);
}

void UI_HomeScrollView::MoveTabsUnder(engine::ui::RectTransform& t, engine::ui::RectTransform& place) {
    t.SetParent(&place, false);
    t.SetLocalPosition({0.f, 0.f, 0.f});
    // Keeps the anchored values in step, so a later relayout of the place leaves the tabs where they are.
    t.AdoptLocalPosition();
}

// ---- lucky-draw button

void UI_HomeLuckyDraw::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"button", "countText", "countBG"});
    screen_fields::Read(fields, "countBGColor", countBGColor);
    screen_fields::Read(fields, "countBGColorEmpty", countBGColorEmpty);
}

void UI_HomeLuckyDraw::VisitInjections(engine::Injector& injector) { injector.Field(luckyDrawSystem); }

void UI_HomeLuckyDraw::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "button", button);
    paths_.Bind(*this, "countText", countText);
    paths_.Bind(*this, "countBG", countBG);
    click_.Disconnect();
    if (auto* b = button.get()) click_ = b->onClick.Connect([this] { OnClick(); });
    // Fills luckyDrawSystem through VisitInjections; without an application it keeps its value,
    // and while it is null Refresh counts 0 draws.
    if (auto* app = ZelkorGames::GameSystem::ApplicationController::Instance) app->ResolveInjection(*this);
}

void UI_HomeLuckyDraw::OnDestroy() {
    click_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_HomeLuckyDraw::OnClick() {
    auto* views = ViewController::Instance.get();
    if (!views) return;
    // The overlay is asked for before the full page changes, so a view that notes currentViewPage
    // in its OnBeforeShow, as UI_LuckyDrawPage does, can still find the page the player came from.
    views->ShowOverlayViewPage("LuckyDraw");
    views->ChangePage("SolidBG_FullPage");
}

void UI_HomeLuckyDraw::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    Refresh();
}

void UI_HomeLuckyDraw::Refresh() {
    const int left = luckyDrawSystem ? luckyDrawSystem->LeftDrawTimes() : 0;
    if (auto* t = countText.get()) t->SetText(std::to_string(left));
    if (auto* bg = countBG.get()) bg->SetColor(left <= 0 ? countBGColorEmpty : countBGColor);
}

// ---- side buttons

void UI_HomeSideBtns::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"luckyDrawViewElement"}); }

void UI_HomeSideBtns::Awake() {
    ViewElementLifeCycle::Awake();
    ve = engine::Ref<ZelkorGames::ViewSystem::ViewElement>(GetComponent<ZelkorGames::ViewSystem::ViewElement>());
    paths_.Bind(*this, "luckyDrawViewElement", luckyDrawViewElement);
}

// The page check and the state check are independent, so one call may both send this element away
// and show the lucky-draw element.
void UI_HomeSideBtns::OnChangedPage() {
    ViewElementLifeCycle::OnChangedPage();
    auto* views = ViewController::Instance.get();
    if (!views) return;
    if (views->currentViewPage && views->currentViewPage->name == UI_StoreScrollView::kPage) {
        if (auto* e = ve.get()) e->OnLeave(true, false);
    }
    if (views->currentViewState && views->currentViewState->name == "Welcome") {
        if (auto* e = luckyDrawViewElement.get()) e->OnShow(true);
    }
}

// ---- song-pack entry

void UI_HomeSongPack::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"button"}); }

void UI_HomeSongPack::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "button", button);
    click_.Disconnect();
    if (auto* b = button.get()) click_ = b->onClick.Connect([this] { OnClick(); });
}

void UI_HomeSongPack::Start() {
    isDemandClose = true;
    if (auto* e = viewElement.get()) e->OnLeave(false, true);
}

void UI_HomeSongPack::OnDestroy() {
    click_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_HomeSongPack::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    RefreshView();
}

// Sends the entry away again each time OnBeforeShow runs, as Start did the first time, so a page
// that includes it does not bring it back.
void UI_HomeSongPack::RefreshView() {
    if (auto* e = viewElement.get()) e->OnLeave(true, false);
}

void UI_HomeSongPack::OnClick() {
    GoToPage(UI_StoreScrollView::kPage);
    // Looked up after GoToPage; if no store view is found, the page change stands and only the tab
    // choice is skipped.
    if (auto* store = UiScreens::Find<UI_StoreScrollView>()) store->ChangePageTo(StoreTabs::SongPack);
    if (auto* views = ViewController::Instance.get()) views->LeaveOverlayViewPage("PackList");
}
