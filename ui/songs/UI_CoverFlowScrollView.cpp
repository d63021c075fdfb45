/*
 * Shows songs as a horizontal carousel of recycled cells and plays a preview of the chosen one.
 * Scroller movement becomes a scroll position, from which the carousel works out the visible
 * items, binds pooled cells to them and poses each one. A cell click returns through the shared
 * context to the carousel, which selects the item, scrolls to it and asks its cell for the preview
 * once the scroll has snapped. The cell plays loaded audio directly, or first loads it behind an
 * overlay page with a time limit.
 */
#include "ui/songs/UI_CoverFlowScrollView.h"

#include <cmath>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UITemplate.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/Gradient.h"
#include "game/audio/AudioController.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "ui/common/UiAssets.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {

void LeaveLoadingPage() {
    // Leaving is requested only while the overlay is live, so callers may call this on every path,
    // including those where no load ever showed the page.
    auto* views = ViewController::Instance.get();
    if (views && views->IsOverPageLive(UI_CoverFlowItem::kLoadingPage, false))
        // A load that finished while the cover was still coming in takes it away once it is in.
        ViewController::OverlayPageChanger()->SetPage(UI_CoverFlowItem::kLoadingPage).SetWaitPreviousPageFinish(true).Leave();
}

}  // namespace

// ---- cell ----

UI_CoverFlowItem::SongLoads UI_CoverFlowItem::SongLoads::Catalogue() {
    SongLoads loads;
    loads.loadImage = [](RuntimeSongData& song, std::function<void()> onComplete) { return song.LoadImage(std::move(onComplete)); };
    loads.loadSong = [](RuntimeSongData& song, std::function<void()> onStart, std::function<void()> onComplete) {
        return song.LoadSong(nullptr, std::move(onStart), std::move(onComplete));
    };
    // The song's own handle is cleared only if it still refers to the load being stopped; a newer
    // load of the same song keeps its handle.
    loads.stopLoad = [](RuntimeSongData& song, const std::shared_ptr<engine::RoutineHandle>& load) {
        if (song.songSaveDataManager) song.songSaveDataManager->StopLoad(load);
        if (song.loadSongCoroutine == load) song.loadSongCoroutine = nullptr;
    };
    return loads;
}

// A clone takes over only the services and configuration. Bound references, the click connection,
// the song and any running load or pulse stay with the source, and the clone binds its own in
// Awake.
UI_CoverFlowItem::UI_CoverFlowItem(const UI_CoverFlowItem& o)
    : engine::Cloneable<UI_CoverFlowItem>(o),
      audioController(o.audioController),
      songSaveDataManager(o.songSaveDataManager),
      scrollCurve(o.scrollCurve),
      paths_(o.paths_) {}

void UI_CoverFlowItem::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(songSaveDataManager);
}

void UI_CoverFlowItem::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"animator", "button", "loading", "cover", "coverRoot", "canvas", "textTitle", "textArtist",
                         "difficultyText", "songTypeTag"});
    // A curve is replaced only when the field is an array. Entries that are not objects are
    // skipped, and a key without scale or alpha counts as full size and opaque.
    if (auto it = fields.find("scrollCurve"); it != fields.end() && it->is_array()) {
        scrollCurve.clear();
        for (const auto& k : *it) {
            if (!k.is_object()) continue;
            scrollCurve.push_back({k.value("time", 0.f), k.value("x", 0.f), k.value("y", 0.f), k.value("scale", 1.f),
                                   k.value("alpha", 1.f)});
        }
    }
}

void UI_CoverFlowItem::Awake() {
    paths_.Bind(*this, "animator", animator);
    paths_.Bind(*this, "button", button);
    paths_.Bind(*this, "loading", loading);
    paths_.BindList(*this, "cover", cover);
    paths_.Bind(*this, "coverRoot", coverRoot);
    paths_.Bind(*this, "canvas", canvas);
    paths_.Bind(*this, "textTitle", textTitle);
    paths_.Bind(*this, "textArtist", textArtist);
    paths_.Bind(*this, "difficultyText", difficultyText);
    paths_.Bind(*this, "songTypeTag", songTypeTag);
    Initialize();
}

// UpdatePosition skips the animator while the cell is inactive, so the last stored position is
// applied again on enabling.
void UI_CoverFlowItem::OnEnable() { UpdatePosition(currentPosition); }

void UI_CoverFlowItem::OnDestroy() {
    click_.Disconnect();
    // The overlay must not outlive the load that showed it.
    if (previewLoad_) EndPreviewLoad(true);
}

void UI_CoverFlowItem::Initialize() {
    // A second pass would connect the button twice and report each click twice.
    if (initialized_) return;
    initialized_ = true;
    if (auto* b = button.get())
        click_ = b->onClick.Connect([this] {
            // Index and context are read at click time, so a recycled cell reports the item it
            // shows now rather than the one it was created for.
            if (context_ && context_->OnCellClicked) context_->OnCellClicked(index_);
        });
}

void UI_CoverFlowItem::UpdateContent(std::shared_ptr<RuntimeSongData> song) {
    songData = std::move(song);
    RefreshCover(songData);
    // A pulse belongs to the song shown before; a reused cell must not keep beating for it.
    KillPulse();
}

// Shows the cover if the song has one; otherwise hides the first image, turns the spinner on and
// requests a load that calls back here. That second call finds HasCover true and takes the first
// branch, so it requests nothing more.
void UI_CoverFlowItem::RefreshCover(const std::shared_ptr<RuntimeSongData>& song) {
    if (auto* root = coverRoot.get()) root->SetLocalScale(engine::Vector3::One());
    engine::ui::RawImage* first = cover.empty() ? nullptr : cover.front().get();
    if (song && song->HasCover()) {
        if (first) first->SetAlpha(1.f);
        auto texture = UiAssets::CoverTexture(song->cover());
        for (auto& image : cover)
            if (auto* i = image.get()) i->SetTexture(texture);
        if (auto* l = loading.get()) l->SetActive(false);
    } else {
        if (first) first->SetAlpha(0.f);
        if (auto* l = loading.get()) l->SetActive(true);
        if (song && songLoads.loadImage) {
            // The callback may run after the cell is destroyed or the song released, so it holds
            // neither alive and checks both.
            engine::Ref<UI_CoverFlowItem> self(this);
            std::weak_ptr<RuntimeSongData> wanted = song;
            songLoads.loadImage(*song, [self, wanted] {
                auto* cell = self.get();
                auto s = wanted.lock();
                // Only while the cell still shows that song; a cover that could not be had keeps the spinner
                // (asking again at once would ask for ever).
                if (cell && s && cell->songData == s && s->HasCover()) cell->RefreshCover(s);
            });
        }
    }
    if (!song) return;
    // The sprite tag stays outside the escaping so that it is still read as markup, while markup
    // characters in the title itself appear as plain text.
    if (auto* t = textTitle.get()) t->SetText("<sprite=4>" + UiAssets::EscapeRichText(song->title()));
    if (auto* t = textArtist.get()) t->SetText(UiAssets::EscapeRichText(song->author()));
    if (songSaveDataManager) {
        if (auto* t = difficultyText.get()) t->SetText(songSaveDataManager->GetSongTypeDisplayName(song->difficulty));
        if (auto* tag = songTypeTag.get()) {
            const ZelkorGames::ColorPair pair = songSaveDataManager->GetSongListPackTypeGradientColor(song->difficulty);
            tag->SetVertex1(pair.Vertext1);
            tag->SetVertex2(pair.Vertext2);
        }
    }
}

void UI_CoverFlowItem::UpdatePosition(float position) {
    currentPosition = position;
    if (auto* a = animator.get(); a && a->isActiveAndEnabled() && a->HasState(0, kScrollState))
        a->Play(kScrollState, 0, position);
    // The state only poses the cell: the pose is its curve at the position, never advanced by time.
    const CoverFlowLayout::Key pose = CoverFlowLayout::Evaluate(scrollCurve, position);
    // With no curve configured, position, scale and alpha are left untouched here instead of being
    // overwritten by a default pose.
    if (!scrollCurve.empty()) {
        if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform())) rt->SetAnchoredPosition({pose.x, pose.y});
        transform()->SetLocalScale({pose.scale, pose.scale, 1.f});
        if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = pose.alpha;
    }
    // Recycled cells sit in the hierarchy in no useful order, so which one overlaps its neighbours
    // is decided by the scroll position through the canvas sorting order.
    if (auto* c = canvas.get()) {
        c->overrideSorting = true;
        c->sortingOrder = CoverFlowLayout::SortingOrder(position);
    }
}

// Runs at most twice for one request. With audio present it drops the overlay and plays, and the
// start and stop callbacks drive the pulse. Without audio it starts a load whose completion calls
// this method again, now on the first path.
void UI_CoverFlowItem::PreviewSong() {
    if (!songData) return;
    std::shared_ptr<RuntimeSongData> song = songData;
    engine::Ref<UI_CoverFlowItem> self(this);
    if (song->HasSong()) {
        LeaveLoadingPage();
        if (!audioController) return;
        audioController->PreviewMusic(
            song->song(), song->previewTime(),
            [self] {
                if (auto* cell = self.get()) cell->StartPulse();
            },
            [self] {
                if (auto* cell = self.get()) cell->KillPulse();
            });
        return;
    }
    if (!songLoads.loadSong) return;
    // The loader may complete before it returns its handle. The shared flag records that, so a
    // finished load is not stored as pending and given a timeout.
    auto done = std::make_shared<bool>(false);
    std::weak_ptr<RuntimeSongData> wanted = song;
    auto handle = songLoads.loadSong(
        *song, [] { ViewController::OverlayPageChanger()->SetPage(kLoadingPage).Show(); },
        [self, wanted, done] {
            *done = true;
            auto* cell = self.get();
            auto s = wanted.lock();
            if (!cell) {
                LeaveLoadingPage();
                return;
            }
            // The overlay is kept at this point because both branches below remove it themselves:
            // PreviewSong on its playing path, the other one directly.
            cell->EndPreviewLoad(false);
            // A late load for a song the cell no longer shows, or one that brought no audio, previews nothing.
            if (s && cell->songData == s && s->HasSong()) {
                cell->PreviewSong();
            } else {
                if (s && !s->HasSong()) engine::Log::Warning("[CoverFlow] No audio came for the preview of " + s->id);
                LeaveLoadingPage();
            }
        });
    if (*done || !handle) return;
    previewLoad_ = handle;
    // Only one timeout may run per cell; one left from an earlier request would otherwise cut the
    // new load short.
    if (previewTimeout_) StopRoutine(previewTimeout_);
    previewTimeout_ = StartRoutine(PreviewLoadTimeout(song));
}

engine::Routine UI_CoverFlowItem::PreviewLoadTimeout(std::shared_ptr<RuntimeSongData> song) {
    // Waits in real time, so a paused or slowed game clock does not stretch the limit.
    co_await engine::WaitForSecondsRealtime{previewLoadTimeout};
    // No pending handle means the load has already ended and there is nothing to stop. The handle
    // is needed for stopLoad below, so EndPreviewLoad, which clears it, has to come last.
    if (!previewLoad_) co_return;
    engine::Log::Warning("[CoverFlow] The preview of " + song->id + " did not load in time");
    if (songLoads.stopLoad) songLoads.stopLoad(*song, previewLoad_);
    previewTimeout_ = nullptr;  // this routine ends here; it must not stop itself
    EndPreviewLoad(true);
}

void UI_CoverFlowItem::EndPreviewLoad(bool leaveLoadingPage) {
    previewLoad_ = nullptr;
    if (previewTimeout_) StopRoutine(previewTimeout_);
    previewTimeout_ = nullptr;
    if (leaveLoadingPage) LeaveLoadingPage();
}

void UI_CoverFlowItem::StartPulse() {
    // Ends the previous pulse first, so that two animations never write the same scale.
    KillPulse();
    engine::Ref<engine::Transform> root = coverRoot;
    pulse_ = UiAssets::PlayCoverPulse([root](float s) {
        if (auto* t = root.get()) t->SetLocalScale({s, s, 1.f});
    });
}

void UI_CoverFlowItem::KillPulse() {
    if (pulse_) pulse_->Kill();
    pulse_ = nullptr;
    // A pulse can be killed in mid-beat, so the scale is put back to one explicitly.
    if (auto* root = coverRoot.get()) root->SetLocalScale(engine::Vector3::One());
}

// ---- carousel ----

UI_CoverFlowScrollView::UI_CoverFlowScrollView(const UI_CoverFlowScrollView& o)
    : engine::Cloneable<UI_CoverFlowScrollView>(o),
      audioController(o.audioController),
      songSaveDataManager(o.songSaveDataManager),
      cellInterval(o.cellInterval),
      scrollOffset(o.scrollOffset),
      cellPitch(o.cellPitch),
      paths_(o.paths_) {}

void UI_CoverFlowScrollView::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(songSaveDataManager);
}

void UI_CoverFlowScrollView::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"scroller", "cellPrefab", "cellContainer"});
    screen_fields::Read(fields, "cellInterval", cellInterval);
    screen_fields::Read(fields, "scrollOffset", scrollOffset);
    screen_fields::Read(fields, "cellPitch", cellPitch);
}

void UI_CoverFlowScrollView::Awake() {
    paths_.Bind(*this, "scroller", scroller);
    // Without a configured scroller, the one on this same object is used.
    if (!scroller) scroller = engine::Ref<engine::ui::ScrollRect>(GetComponent<engine::ui::ScrollRect>());
    paths_.Bind(*this, "cellPrefab", cellPrefab);
    paths_.Bind(*this, "cellContainer", cellContainer);
    // The prefab is a template inside the scene and is hidden; only its instances are shown.
    if (auto* p = cellPrefab.get()) p->SetActive(false);
}

void UI_CoverFlowScrollView::Start() { Initialize(); }

void UI_CoverFlowScrollView::OnDestroy() { scrollerEvents_.Clear(); }

// Reached from both Start and UpdateData, whichever comes first, so data may be supplied before
// Start. The guard keeps the scroller events from being connected twice.
void UI_CoverFlowScrollView::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    context_->OnCellClicked = [this](int index) { SelectCell(index); };
    if (auto* s = scroller.get()) {
        if (!s->content) {
            if (engine::Transform* t = s->transform()->Find("Content"))
                s->content = engine::Ref<engine::ui::RectTransform>(dynamic_cast<engine::ui::RectTransform*>(t));
        }
        s->horizontal = true;
        s->vertical = false;
        // Snapping uses the same pitch as ScrollPosition and the content width; if the three
        // differed, a snapped index would not match the item in the selected place.
        s->snapPitch = {cellPitch, 0.f};
        s->snapOrigin = {0.f, 0.f};
        scrollerEvents_ += s->onValueChanged.Connect([this](engine::Vector2) { UpdatePosition(ScrollPosition()); });
        scrollerEvents_ += s->onSnapped.Connect([this](int index) { OnSnapped(index); });
    }
    SetTotalCount(static_cast<int>(items_.size()));
}

float UI_CoverFlowScrollView::ScrollPosition() const {
    auto* s = scroller.get();
    if (!s || !s->content) return 0.f;
    return CoverFlowLayout::ScrollPosition(s->contentPosition().x, s->snapOrigin.x, cellPitch);
}

void UI_CoverFlowScrollView::UpdateData(std::vector<std::shared_ptr<RuntimeSongData>> items) {
    Initialize();
    const int count = static_cast<int>(items.size());
    UpdateContents(std::move(items));
    SetTotalCount(count);
}

void UI_CoverFlowScrollView::UpdateContents(std::vector<std::shared_ptr<RuntimeSongData>> items) {
    // UpdatePosition fills only cells it newly takes, so a cell left in place would go on showing
    // a song from the old list. Pooling all of them first forces each to be filled again.
    items_ = std::move(items);
    // Every cell takes its song from the new list.
    for (auto& [index, cell] : visible_)
        if (auto* c = cell.get()) {
            c->gameObject()->SetActive(false);
            pool_.push_back(cell);
        }
    visible_.clear();
    UpdatePosition(ScrollPosition());
}

void UI_CoverFlowScrollView::SetTotalCount(int count) {
    totalCount_ = count;
    auto* s = scroller.get();
    auto* content = s ? s->content.get() : nullptr;
    if (!content) return;
    const float viewWidth = s->viewRect() ? s->viewRect()->rect().width : 0.f;
    // One view width plus one pitch for each item after the first leaves exactly enough travel to
    // reach the last item. With a view of 800, a pitch of 300 and 5 items the width is 800 + 4 *
    // 300 = 2000, so the content can move 1200, or four pitches. An empty list gives just the view
    // width.
    content->SetSizeDelta({viewWidth + static_cast<float>(std::max(0, count - 1)) * cellPitch, content->sizeDelta().y});
    // Back inside the new bounds.
    s->SetContentPosition(s->contentPosition());
    UpdatePosition(ScrollPosition());
}

UI_CoverFlowItem* UI_CoverFlowScrollView::TakeCell() {
    while (!pool_.empty()) {
        engine::Ref<UI_CoverFlowItem> cell = pool_.back();
        pool_.pop_back();
        // Pooled cells may have been destroyed meanwhile; those are dropped and the search goes
        // on.
        if (cell) return cell.get();
    }
    auto* prefab = cellPrefab.get();
    if (!prefab) return nullptr;
    engine::Transform* parent = cellContainer ? cellContainer.get() : transform();
    engine::GameObject* go = engine::ui::UITemplate::Instantiate(gameObject()->world(), *prefab, parent);
    auto* cell = go ? go->GetComponent<UI_CoverFlowItem>() : nullptr;
    if (!cell) return nullptr;
    // Services the instance already holds are kept; the carousel's own only fill the gaps.
    if (!cell->audioController) cell->audioController = audioController;
    if (!cell->songSaveDataManager) cell->songSaveDataManager = songSaveDataManager;
    return cell;
}

void UI_CoverFlowScrollView::UpdatePosition(float scrollPosition) {
    const int count = static_cast<int>(items_.size());
    const CoverFlowLayout::Range range = CoverFlowLayout::VisibleItems(scrollPosition, count, cellInterval, scrollOffset);
    // Cells that left the range are pooled before new ones are taken, so they can be reused in the
    // same pass. When the range moves from 2..6 to 3..7, cell 2 goes into the pool and comes back
    // as cell 7 without a new instance.
    for (auto it = visible_.begin(); it != visible_.end();) {
        const bool keep = it->second && !range.empty() && it->first >= range.first && it->first <= range.last;
        if (keep) {
            ++it;
            continue;
        }
        if (auto* c = it->second.get()) {
            c->gameObject()->SetActive(false);
            pool_.push_back(it->second);
        }
        it = visible_.erase(it);
    }
    if (range.empty()) return;
    for (int i = range.first; i <= range.last; ++i) {
        UI_CoverFlowItem* cell = visible_.count(i) ? visible_[i].get() : nullptr;
        if (!cell) {
            cell = TakeCell();
            if (!cell) return;
            cell->SetIndex(i);
            cell->SetContext(context_);
            cell->gameObject()->SetActive(true);
            // The index goes straight into items_, so the range from VisibleItems must stay within
            // 0 and count - 1.
            cell->UpdateContent(items_[static_cast<std::size_t>(i)]);
            visible_[i] = engine::Ref<UI_CoverFlowItem>(cell);
        }
        // Runs for kept and new cells alike, after activation, since OnEnable poses a reused cell
        // at the position it had before it was pooled.
        cell->UpdatePosition(CoverFlowLayout::CellPosition(i, scrollPosition, cellInterval, scrollOffset));
    }
}

void UI_CoverFlowScrollView::Refresh() {
    // The keys of visible_ are valid for items_ because UpdateContents empties the map whenever
    // the list is replaced. Refilling also ends any running pulse.
    for (auto& [index, cell] : visible_)
        if (auto* c = cell.get()) c->UpdateContent(items_[static_cast<std::size_t>(index)]);
}

UI_CoverFlowItem* UI_CoverFlowScrollView::VisibleCell(int index) const {
    auto it = visible_.find(index);
    return it == visible_.end() ? nullptr : it->second.get();
}

std::vector<UI_CoverFlowItem*> UI_CoverFlowScrollView::VisibleCells() const {
    std::vector<UI_CoverFlowItem*> out;
    for (const auto& [index, cell] : visible_)
        if (auto* c = cell.get()) out.push_back(c);
    return out;
}

// A new item is selected at once but previewed only after the scroll arrives, because its preview
// needs a visible cell. Clicking 4 while 2 is selected sets pendingPreview_ to 4; OnSnapped(4)
// then clears it and previews. Clicking the item already selected, or having no scroller, previews
// immediately.
void UI_CoverFlowScrollView::SelectCell(int index) {
    const int count = static_cast<int>(items_.size());
    if (index >= 0 && index < count && index != context_->SelectedIndex) {
        UpdateSelection(index);
        if (auto* s = scroller.get()) {
            // Set before the scroll starts, so a snap reported during the call already finds the
            // request.
            pendingPreview_ = index;
            s->ScrollToCell(index, kSelectScrollTime);
            return;
        }
    }
    TryPreview(index);
}

void UI_CoverFlowScrollView::UpdateSelection(int index) {
    if (index == context_->SelectedIndex) return;
    // Stored before the listeners run, so a listener that selects the same index again returns at
    // the check above instead of looping.
    context_->SelectedIndex = index;
    Refresh();
    OnSelectionChanged(index);
    if (onSelectionChanged) onSelectionChanged(index);
}

void UI_CoverFlowScrollView::OnSnapped(int index) {
    // After a click this changes nothing, since SelectCell has already selected the item; after a
    // drag it is what makes the selection follow the scroll.
    UpdateSelection(index);
    if (pendingPreview_ == index) {
        pendingPreview_ = -1;
        TryPreview(index);
    } else {
        // Dragged elsewhere meanwhile: the scroll that asked for a preview never arrived.
        pendingPreview_ = -1;
    }
}

void UI_CoverFlowScrollView::TryPreview(int index) {
    UI_CoverFlowItem* cell = VisibleCell(index);
    if (!cell) {
        engine::Log::Warning("[CoverFlow] There is no cell on view for item " + std::to_string(index) + " to preview");
        return;
    }
    cell->PreviewSong();
}
