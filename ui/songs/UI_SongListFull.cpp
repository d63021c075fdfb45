/*
 * Builds the entries of the full song list and feeds them to a recycled list. A tab change, or the
 * first finished showing of the page, takes the source songs, filters and orders them for the
 * view, mixes in feedback cards and stores the result in entries_. The list then calls BindCell
 * with an index into entries_, and the cell draws itself from that entry. Awake has to bind the
 * references and install the bind callback before the list can show anything, and OnDestroy takes
 * that callback away again.
 */
#include "ui/songs/UI_SongListFull.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/AudioController.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "ui/common/UI_TabControl.h"
#include "ui/songs/UI_SongItem.h"
#include "ui/songs/UI_SongItem_Full.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewSystemSaveData.h"

using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::ViewSystem::ViewController;

namespace {

// The song must not be null; SongsForTab drops null songs before it compares difficulties.
int Difficulty(const std::shared_ptr<RuntimeSongData>& s) { return static_cast<int>(s->difficulty); }

}  // namespace

// Only the configured values are copied. References, entries and connections start empty in the
// copy, and its own Awake binds them to its own objects.
UI_SongListFull::UI_SongListFull(const UI_SongListFull& o)
    : engine::Cloneable<UI_SongListFull, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      cellSize(o.cellSize),
      paths_(o.paths_) {}

void UI_SongListFull::VisitInjections(engine::Injector& injector) {
    injector.Field(songDataManager);
    injector.Field(audioController);
}

void UI_SongListFull::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"list", "cellPrefab", "tabControl"});
    screen_fields::Read(fields, "cellSize", cellSize);
}

void UI_SongListFull::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "list", list);
    paths_.Bind(*this, "cellPrefab", cellPrefab);
    paths_.Bind(*this, "tabControl", tabControl);
    tabChanged_.Disconnect();
    if (auto* tabs = tabControl.get()) tabChanged_ = tabs->OnTabChange.Connect([this](int) { OnTabSwitch(); });
    if (auto* app = ApplicationController::Instance; app && !songDataManager) app->ResolveInjection(*this);
    // The template cell only lends its shape to the copies.
    if (auto* prefab = cellPrefab.get()) prefab->SetActive(false);
    if (auto* l = list.get()) {
        l->cellTemplate = cellPrefab;
        l->cellSize = cellSize;
        // The callback captures this, so OnDestroy resets it in case the list outlives this
        // object.
        l->bind = [this](engine::ui::RectTransform& cell, int index) { BindCell(cell, index); };
    }
    ConnectPageChanges();
}

void UI_SongListFull::Start() { ConnectPageChanges(); }

// Called from both Awake and Start: if no ViewController exists yet at Awake, Start tries again.
// The Connected check keeps the second call from subscribing twice, which would run the handler
// twice per page change.
void UI_SongListFull::ConnectPageChanges() {
    if (pageChanged_.Connected()) return;
    auto* views = ViewController::Instance.get();
    if (!views) return;
    pageChanged_ = views->OnViewPageChangeEnd.Connect([this](ZelkorGames::ViewSystem::ViewControllerBase*,
                                                                   const ZelkorGames::ViewSystem::ViewControllerBase::ViewPageEventArgs& args) {
        // The event arrives for other pages too, and its page may be null, so the null check must
        // come before the name is read. Once isFirst is cleared, later showings keep the entries
        // already in the list.
        if (!isFirst || !args.currentViewPage || args.currentViewPage->name != "SongList_Full") return;
        GenerateDefaultItems();
        isFirst = false;
    });
}

void UI_SongListFull::LateUpdate() {
    // Polled each frame until the position has been logged once, since the row, its layout and the
    // input may become ready in different frames.
    if (!firstPlayButtonLogged_) LogFirstPlayButton();
}

// Once the first row's play button can be pressed (shown, input on, nothing over it): where it sits in window
// pixels (from the top left), for a driver of the real window that clicks it wherever the layout puts it.
void UI_SongListFull::LogFirstPlayButton() {
    auto* l = list.get();
    auto* cell = l ? l->CellFor(0) : nullptr;
    auto* full = cell ? cell->gameObject()->GetComponent<UI_SongItem_Full>() : nullptr;
    auto* item = full ? full->songItem.get() : nullptr;
    auto* button = item ? item->playBtn.get() : nullptr;
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable()) return;
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(button->transform());
    auto* events = engine::ui::EventSystem::current();
    if (!rt || !events || !events->inputEnabled()) return;
    const engine::Vector2 c = rt->worldRect().center();
    const auto hits = events->RaycastAll(c);
    bool onTop = false;
    auto* top = hits.empty() ? nullptr : hits.front().gameObject;
    // The front hit may be a child of the button, such as its label, so the walk goes up through
    // the parents until it meets the button's own transform. Reaching the root without meeting it
    // means something else is in front, and the next frame tries again.
    for (auto* t = top ? top->transform() : nullptr; t && !onTop; t = t->parent())
        onTop = t == rt;
    if (!onTop) return;
    firstPlayButtonLogged_ = true;
    // The rect's y counts from the bottom, so it is flipped: with a screen height of 1920, a
    // centre at y 500 is logged as 1420.
    const long x = std::lround(c.x), y = std::lround(static_cast<float>(engine::ui::Screen::height()) - c.y);
    engine::Log::Info(fmt::format("[SongList] First Play button at {} {} of {} x {}", x, y, engine::ui::Screen::width(),
                                  engine::ui::Screen::height()));
}

void UI_SongListFull::OnDestroy() {
    pageChanged_.Disconnect();
    tabChanged_.Disconnect();
    if (auto* l = list.get()) l->bind = nullptr;
    ViewElementLifeCycle::OnDestroy();
}

void UI_SongListFull::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    // A song preview falls silent with the page.
    if (audioController) audioController->StopMusic();
}

void UI_SongListFull::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    if (auto* l = list.get()) l->Relayout();
}

// ---- views ----

UI_SongListFull::SongList UI_SongListFull::SourceList() const {
    // A filled _mixedDefaultList takes precedence over the catalogue. Until one of the two is
    // ready the result is empty, and the view shows just the feedback card.
    if (!_mixedDefaultList.empty()) return _mixedDefaultList;
    if (songDataManager && songDataManager->IsInit) return songDataManager->songDatas;
    return {};
}

// Works on its own copy, so the source keeps its order for the other tabs. The sorts are stable:
// songs that compare equal stay in the source's order.
UI_SongListFull::SongList UI_SongListFull::SongsForTab(int tab, const SongList& source) {
    SongList songs;
    // Null songs are dropped first, because the filters and comparisons below dereference their
    // arguments.
    for (const auto& s : source)
        if (s) songs.push_back(s);
    auto available = [](const std::shared_ptr<RuntimeSongData>& s) { return s->IsSongAvailableOnList(); };
    switch (tab) {
        case 1: {
            std::erase_if(songs, [&](const auto& s) { return !available(s); });
            std::stable_partition(songs.begin(), songs.end(), [](const auto& s) { return !s->IsNew(); });
            break;
        }
        case 2:
            // Keeps the hot songs that are not available on the list yet.
            std::erase_if(songs, [&](const auto& s) { return available(s) || !s->metadata.isHot; });
            break;
        case 3:
            // Availability outranks difficulty: an available song of difficulty 1 comes before an
            // unavailable one of difficulty 3. Within each group the harder song is first.
            std::stable_sort(songs.begin(), songs.end(), [&](const auto& a, const auto& b) {
                if (available(a) != available(b)) return available(a);
                return Difficulty(a) > Difficulty(b);
            });
            break;
        case 4:
            // Availability plays no part here. The harder song comes first, and between equal
            // difficulties the faster one.
            std::stable_sort(songs.begin(), songs.end(), [](const auto& a, const auto& b) {
                if (Difficulty(a) != Difficulty(b)) return Difficulty(a) > Difficulty(b);
                return a->bpm() > b->bpm();
            });
            break;
        default:  // 0, 5 and any other tab: the catalogue's order
            break;
    }
    return songs;
}

UI_SongListFull::Entries UI_SongListFull::WithFeedbackCards(const SongList& songs) {
    Entries out;
    if (songs.empty()) {
        out.push_back({SongItemType::Feedback, nullptr});
        return out;
    }
    const int count = static_cast<int>(songs.size());
    // 41 songs get no card at all, 42 are enough.
    const bool cards = count >= kFeedbackMinSongs;
    // i counts songs from 1, not entries, so cards already inserted do not shift the next ones.
    // With 56 songs, cards follow songs 8, 24 and 40; song 56 would be next but is the last one,
    // which leaves 59 entries.
    for (int i = 1; i <= count; ++i) {
        out.push_back({SongItemType::Song, songs[static_cast<std::size_t>(i - 1)]});
        // A card needs a song after it.
        if (cards && i >= kFeedbackFirst && (i - kFeedbackFirst) % kFeedbackEvery == 0 && i < count)
            out.push_back({SongItemType::Feedback, nullptr});
    }
    return out;
}

int UI_SongListFull::selectedTab() const { return tabControl ? tabControl->currentSelectedToggleIndex : 0; }

void UI_SongListFull::OnTabSwitch() {
    const int tab = selectedTab();
    // Tab 5 passes this check but falls into the default case of SongsForTab, so it shows the same
    // order as tab 0.
    if (tab <= 0 || tab >= kTabCount) {
        GenerateDefaultItems();
        return;
    }
    DoUpdateData(WithFeedbackCards(SongsForTab(tab, SourceList())));
}

void UI_SongListFull::GenerateDefaultItems() { DoUpdateData(WithFeedbackCards(SongsForTab(0, SourceList()))); }

void UI_SongListFull::UpdateData(const Entries& items) { DoUpdateData(items); }

void UI_SongListFull::DoUpdateData(const Entries& items) {
    // The entries are replaced before the list is touched, because BindCell reads entries_ while
    // the list rebinds its cells. Refresh is needed even when the count is unchanged, since the
    // same index may now hold another song.
    entries_ = items;
    engine::Log::Info(fmt::format("[SongList] {} entries, tab {}", entries_.size(), selectedTab()));
    if (auto* l = list.get()) {
        l->SetItemCount(static_cast<int>(entries_.size()));
        l->Refresh();
    }
}

void UI_SongListFull::UpdateSelection(int index) {
    // Selecting the current index again does nothing, which saves a rebind of the cells.
    if (index == context.SelectedIndex) return;
    context.SelectedIndex = index;
    if (auto* l = list.get()) l->Refresh();
}

void UI_SongListFull::BindCell(engine::ui::RectTransform& cell, int index) {
    // An index outside the current entries leaves the cell as it was.
    if (index < 0 || index >= DataCount()) return;
    if (auto* c = cell.gameObject()->GetComponent<UI_SongItem_Full>()) c->UpdateContent(entries_[static_cast<std::size_t>(index)]);
}

// ---- layout ----

float UI_SongListFull::PaddingTop() const { return list ? list->paddingStart : 0.f; }
// Without a bound list the layout getters return 0 and the setters below do nothing; the values
// live in the list, not here.
float UI_SongListFull::PaddingBottom() const { return list ? list->paddingEnd : 0.f; }
float UI_SongListFull::Spacing() const { return list ? list->spacing : 0.f; }

void UI_SongListFull::SetPaddingTop(float value) {
    if (auto* l = list.get()) {
        l->paddingStart = value;
        l->Relayout();
    }
}

void UI_SongListFull::SetPaddingBottom(float value) {
    if (auto* l = list.get()) {
        l->paddingEnd = value;
        l->Relayout();
    }
}

void UI_SongListFull::SetSpacing(float value) {
    if (auto* l = list.get()) {
        // The list is laid out again at once, so the new value shows without a rebind of the
        // entries.
        l->spacing = value;
        l->Relayout();
    }
}
