/*
 * Drives the player's own-song flow, from the load button or a handed-over file to a song being
 * prepared. A press runs a routine that may ask for a rewarded advert and then opens the source
 * overlay, whose choice comes back to the bar and goes on to the catalogue through static hooks.
 * The catalogue reports progress, title and view changes the other way, through hooks that look
 * the bar up on each call. Two flags order page changes that overlap. Callbacks that can outlast
 * the bar hold a handle and check it before use.
 */
#include "ui/songs/UI_AISongBar.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/songs/CustomSongs.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/ApplovinAdManager.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CZ_APIController.h"
#include "platform/localization/Localize.h"
#include "platform/native/FilePicker.h"
#include "ui/common/LocalizeExtensions.h"
#include "ui/common/ScriptLocalization.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/common/UI_TabControl.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {

// Null while there is no application controller, so callers check the result before using it.
SongSaveDataManager* Songs() {
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<SongSaveDataManager>() : nullptr;
}

// With no controller or no current page the name is empty, which equals neither of the bar's page
// names, so the comparisons below simply fail.
std::string CurrentPage() {
    auto* views = ViewController::Instance.get();
    return views && views->currentViewPage ? views->currentViewPage->name : std::string();
}

// Takes a handle rather than a pointer because page-change completions call it, and the bar may be
// gone by then.
void ApplyLook(const engine::Ref<UI_AISongBar>& self, bool loading) {
    auto* bar = self.get();
    if (!bar) return;
    if (auto* ve = bar->viewElement.get()) ve->ApplyOverrides(loading ? bar->loadingOverride : bar->normalOverride);
}

}  // namespace

// Copies settings and widget paths only. Bound widgets, connections, running routines and the two
// page flags stay at their defaults, so a copy binds its own widgets in Awake and never shares a
// routine or a pending page change with its source.
UI_AISongBar::UI_AISongBar(const UI_AISongBar& o)
    : engine::Cloneable<UI_AISongBar>(o),
      normalOverride(o.normalOverride),
      loadingOverride(o.loadingOverride),
      tabOnColor(o.tabOnColor),
      tabOffColor(o.tabOffColor),
      songAnimationTime(o.songAnimationTime),
      paths_(o.paths_) {}

// Has to run before Awake, which resolves the widgets from the paths read here. A widget that
// Awake binds by name needs its name in this list too.
void UI_AISongBar::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"viewElement", "songTextMarquee", "btnLoadSong", "btnCancelLoading", "progressText", "slider",
                         "ui_tabControl"});
    screen_fields::Read(fields, "tabOnColor", tabOnColor);
    screen_fields::Read(fields, "tabOffColor", tabOffColor);
    normalOverride = screen_fields::ReadOverride(fields, "normalOverride");
    loadingOverride = screen_fields::ReadOverride(fields, "loadingOverride");
    screen_fields::Read(fields, "songAnimationTime", songAnimationTime);
}

void UI_AISongBar::Awake() {
    paths_.Bind(*this, "viewElement", viewElement);
    // Without a configured path the bar uses the view element on its own object.
    if (!viewElement) viewElement = engine::Ref<ZelkorGames::ViewSystem::ViewElement>(GetComponent<ZelkorGames::ViewSystem::ViewElement>());
    paths_.Bind(*this, "songTextMarquee", songTextMarquee);
    paths_.Bind(*this, "btnLoadSong", btnLoadSong);
    paths_.Bind(*this, "btnCancelLoading", btnCancelLoading);
    paths_.Bind(*this, "progressText", progressText);
    paths_.Bind(*this, "slider", slider);
    // Dropping earlier connections first keeps a repeated Awake from answering one press twice.
    buttons_.Clear();
    if (auto* b = btnLoadSong.get()) buttons_ += b->onClick.Connect([this] { OnBtnLoadSongClick(); });
    if (auto* b = btnCancelLoading.get()) {
        buttons_ += b->onClick.Connect([this] { OnBtnCancelLoadingClick(); });
        // Hidden from the start; only the delayed routine of the loading view shows it.
        b->gameObject()->SetActive(false);
    }
    paths_.Bind(*this, "ui_tabControl", ui_tabControl);
    if (auto* tabs = ui_tabControl.get()) {
        buttons_ += tabs->OnTabChange.Connect([this](int index) { TintTabs(index); });
        // Colours the tab that is selected already, since the connection above reports later
        // changes only.
        TintTabs(tabs->currentSelectedToggleIndex);
    }
    ListenToPageChanges();
}

// The tab index doubles as the numeric SongDifficulty value, so the tabs must keep the enum's
// order: index 2 is Hard. Without a tab control the first difficulty is used.
int UI_AISongBar::Difficulty() const {
    auto* tabs = ui_tabControl.get();
    return tabs ? tabs->currentSelectedToggleIndex : 0;
}

// Recolours the whole row on each change, so the tab chosen before loses its colour without being
// remembered. An index outside the row leaves every tab in the off colour.
void UI_AISongBar::TintTabs(int chosen) {
    auto* tabs = ui_tabControl.get();
    if (!tabs) return;
    for (std::size_t i = 0; i < tabs->toggles.size(); ++i)
        if (auto* t = tabs->toggles[i].get())
            if (auto* image = t->GetComponent<engine::ui::Image>())
                image->SetColor(static_cast<int>(i) == chosen ? tabOnColor : tabOffColor);
}

void UI_AISongBar::Start() {
    // The tabs gather their toggles when they wake, which may come after this bar woke.
    TintTabs(Difficulty());
    // A second try for the case that no view controller existed in Awake. If the first one
    // connected, this call returns at once.
    ListenToPageChanges();
}

// The button and page handlers capture the bare object, so they must be disconnected before it
// goes away.
void UI_AISongBar::OnDestroy() {
    buttons_.Clear();
    pageChange_.Disconnect();
    if (songAnimation_) songAnimation_->Kill();
    // The advert question outlives the bar on the shared runner; it finds no bar and ends.
}

// Catches moves to the normal page that the bar did not ask for, so they too reset the title, hide
// the cancel button and stop the loading. The connection check makes repeated calls harmless.
void UI_AISongBar::ListenToPageChanges() {
    if (pageChange_.Connected()) return;
    auto* views = ViewController::Instance.get();
    if (!views) return;
    pageChange_ = views->OnViewPageChangeStart.Connect(
        [this](ZelkorGames::ViewSystem::ViewControllerBase*, const ViewController::ViewPageTrisitionEventArgs& args) {
            // The change is on its way already: asking for it again would start it again, and again.
            if (args.viewPageWillShow && args.viewPageWillShow->name == kNormalPage) EnterNormalView(false);
        });
}

// The hooks capture nothing and look up the catalogue or the bar on each call, so they stay valid
// when either is replaced, and do nothing while it is absent.
void UI_AISongBar::InstallCustomSongHooks() {
    customSongLoader.tryLoadAudioClipAndStartSong =
        [](MusicSource source, std::function<void(float)> onProgress, SongDifficulty difficulty,
           std::function<void(const std::string&)> onSongName) -> std::shared_ptr<engine::RoutineHandle> {
        SongSaveDataManager* songs = Songs();
        if (!songs) return nullptr;
        // The cast goes by number, so both MusicSource enums must keep the same values in the same
        // order.
        return songs->TryLoadAudioClipAndStartSong(static_cast<SongSaveDataManager::MusicSource>(source),
                                                   std::move(onProgress), difficulty, std::move(onSongName));
    };
    customSongLoader.stopLoadingCustomSong = [] {
        if (SongSaveDataManager* songs = Songs()) songs->StopLoadingCustomSong();
    };
    CustomSongScreens& screens = CustomSongScreens::Current();
    screens.switchToLoadingView = [] {
        if (auto* bar = UiScreens::Find<UI_AISongBar>()) bar->SwitchToLoadingView();
    };
    screens.switchToNormalView = [] {
        if (auto* bar = UiScreens::Find<UI_AISongBar>()) bar->SwitchToNormalView();
    };
    screens.showProgress = [](float value) {
        if (auto* bar = UiScreens::Find<UI_AISongBar>()) bar->OnLoadCustomProgressUpdate(value);
    };
    screens.showTitle = [](const std::string& title) {
        if (auto* bar = UiScreens::Find<UI_AISongBar>()) bar->OnSongNameParse(title);
    };
    screens.showAlertDialog = [](const std::string& title, const std::string& message, const std::string& positive,
                                 std::function<void()> onPositive, std::function<void()> onNegative) {
        CZ_APIController::ShowAlertDialog(title, message, positive,
                                          std::make_shared<CZDialogCallback>(std::move(onPositive), std::move(onNegative)));
    };
}

void UI_AISongBar::OnBtnLoadSongClick() {
    // One answer per press: a second press while the question or its advert runs would pay twice.
    if (startInFlight()) return;
    ZelkorGames::CoroutineManager* host = ZelkorGames::CoroutineManager::Instance();
    // Without the shared runner the routine runs on the bar itself.
    startRunner_ = host ? host->StartRoutine(StartCustomSongRunner()) : StartRoutine(StartCustomSongRunner());
}

// Gives null when there is no shared runner, so a caller must check the handle before polling it.
std::shared_ptr<engine::RoutineHandle> UI_AISongBar::HandOverFile(std::string path,
                                                                  std::optional<SongDifficulty> difficulty) {
    ZelkorGames::CoroutineManager* host = ZelkorGames::CoroutineManager::Instance();
    if (!host) return nullptr;
    return host->StartRoutine(HandOverRunner(std::move(path), difficulty));
}

// Works in stages: wait for the lobby, bring up the own-songs page, run the load button's routine
// with the file, then follow the preparation. The first wait has no time limit; the page wait
// gives up after ten seconds.
engine::Routine UI_AISongBar::HandOverRunner(std::string path, std::optional<SongDifficulty> difficulty) {
    using ZelkorGames::GameSystem::ApplicationController;
    // Waits for a lobby that can take it: the catalogue loaded, no play running.
    auto lobbyReady = [] {
        auto* app = ApplicationController::Instance;
        SongSaveDataManager* songs = Songs();
        return app && songs && songs->IsInit && !app->isInGame() &&
               app->CurrentApplicationState() == ApplicationController::ApplicationState::Lobby;
    };
    while (!lobbyReady()) co_await engine::NextFrame{};
    engine::Log::Info("[CustomSong] Handed over " + path);
    // No change is asked for while the loading page shows: another own song may be in preparation,
    // and the loop below then waits for the normal page to return by itself.
    if (CurrentPage() != kNormalPage && CurrentPage() != kLoadingPage)
        ViewController::FullPageChanger()->SetPage(kNormalPage).SetWaitPreviousPageFinish(true).Show();
    engine::Ref<UI_AISongBar> bar;
    // Counts unscaled time, so a paused or slowed game clock does not stretch the limit. Both the
    // bar's active state and the page name must fit, because the bar can be found before its page
    // is the current one.
    for (float waited = 0.f;; waited += engine::Time::unscaledDeltaTime()) {
        auto* found = UiScreens::Find<UI_AISongBar>();
        if (found && found->gameObject()->activeInHierarchy() && CurrentPage() == kNormalPage) {
            bar = engine::Ref<UI_AISongBar>(found);
            break;
        }
        if (waited > 10.f) {
            engine::Log::Warning("[CustomSong] The own-songs page did not open for " + path);
            co_return;
        }
        co_await engine::NextFrame{};
    }
    // Checked after the waits, since a press of the load button may have started a routine in the
    // meantime. Overwriting its handle would let two run at once.
    if (bar->startInFlight()) {
        engine::Log::Warning("[CustomSong] An own song is being started already; " + path + " is left");
        co_return;
    }
    // The file answers the source question the overlay would ask.
    if (auto* views = ViewController::Instance.get(); views && views->IsOverPageLive(kSourcePage, false))
        views->LeaveOverlayViewPage(kSourcePage);
    // The difficulty travels through the tab: StartCustomSong reads the selected tab later. The
    // tab therefore stays changed even if the advert is declined.
    if (difficulty)
        if (auto* tabs = bar->ui_tabControl.get()) tabs->ChangeTo(static_cast<int>(*difficulty));
    bar->startRunner_ = ZelkorGames::CoroutineManager::Instance()->StartRoutine(bar->StartCustomSongRunner(path));
    // Polls its own copy of the handle, so the wait does not depend on the bar still existing.
    auto start = bar->startRunner_;
    while (start && start->IsRunning()) co_await engine::NextFrame{};
    // Then the preparation of the song, until its play starts or it ends without one.
    while (SongSaveDataManager* songs = Songs()) {
        // The preparation is a separate routine of the catalogue, so the end of the start routine
        // says nothing about it. A missing or finished preparation ends the wait too, which covers
        // cancelled and failed picks.
        auto* app = ApplicationController::Instance;
        if (app && app->isInGame()) break;
        if (!songs->prepareCustomSongRoutine || !songs->prepareCustomSongRoutine->IsRunning()) break;
        co_await engine::NextFrame{};
    }
}

// With a file it ends by starting the load, without one by opening the source overlay. The advert
// question comes first in both cases, and any result but Success ends the routine on the normal
// view.
engine::Routine UI_AISongBar::StartCustomSongRunner(std::optional<std::string> handedOver) {
    // Runs on the shared runner: the bar is reached through a handle that goes null with it.
    engine::Ref<UI_AISongBar> self(this);
    if (SongSaveDataManager::IsPlayedAISong()) {
        struct Answer {
            std::optional<RewardResult> result;
            bool advertAsked = false;
        };
        // Shared ownership, because the box's buttons and the advert's callback write the result
        // and may be called after this routine has ended.
        auto answer = std::make_shared<Answer>();
        auto watch = [answer] {
            // Set before the advert is requested, so that the closing of the box can no longer
            // count as a refusal.
            answer->advertAsked = true;
            AnalyticsManager::LogCustomEvent("ad_click_PlayMyOwnSong", {});
            ApplovinAdManager::RewardScene = "PlayMyOwnSong";
            AdFactory::Instance()->ShowRewardedAds([answer](RewardResult r) { answer->result = r; }, "",
                                                   "StartAISong_StartAISong");
        };
        auto decline = [answer] {
            // Does nothing once the advert was asked for; from then on only the advert's own
            // callback decides.
            if (!answer->advertAsked) answer->result = RewardResult::Faild;
        };
        UI_MessageBox::Show(ScriptLocalization::Info(), ScriptLocalization::AISongAdMsg(),
                            {BtnWrapper{"<sprite=1> " + ScriptLocalization::OK(), watch, BtnColor::Green, true},
                             BtnWrapper{ScriptLocalization::No(), decline, BtnColor::Flat, true}},
                            "", nullptr, BtnLayout::Vertical, nullptr, true);
        // Closing the box without pressing a button must also leave a result, or the loop below
        // would keep waiting and the load button would stay blocked.
        UI_MessageBox::SetOnClosedUnanswered(decline);
        const UI_MessageBox::Request* shown = UI_MessageBox::Current();
        while (!answer->result) {
            // A box shown over this one takes its buttons: the question counts as declined.
            if (!answer->advertAsked && UI_MessageBox::Current() != shown && UI_MessageBox::Current() != nullptr) {
                // No box at all does not lead here: the box may just have closed, and its
                // callbacks supply the result.
                answer->result = RewardResult::Faild;
                break;
            }
            co_await engine::NextFrame{};
        }
        if (*answer->result != RewardResult::Success) {
            if (auto* bar = self.get()) bar->SwitchToNormalView();
            co_return;
        }
    }
    // Reached only past the advert question, so a refused question offers no file that a later
    // pick could receive by mistake.
    if (handedOver) {
        // The file is the pick: the desktop's picker answers with it at once.
        platform::FilePicker::Current()->Offer(*handedOver);
        if (auto* bar = self.get()) bar->StartCustomSong(MusicSource::FileBrowser);
        co_return;
    }
    ViewController::OverlayPageChanger()->SetPage(kSourcePage).Show();
}

// Reads the difficulty at this moment, so a tab changed while the question or overlay was up still
// counts. The returned handle is not kept; loading is stopped through the stopLoadingCustomSong
// hook instead.
void UI_AISongBar::StartCustomSong(MusicSource source) {
    if (!customSongLoader.tryLoadAudioClipAndStartSong) return;
    engine::Ref<UI_AISongBar> self(this);
    customSongLoader.tryLoadAudioClipAndStartSong(
        source,
        [self](float value) {
            if (auto* bar = self.get()) bar->OnLoadCustomProgressUpdate(value);
        },
        static_cast<SongDifficulty>(Difficulty()),
        [self](const std::string& title) {
            if (auto* bar = self.get()) bar->OnSongNameParse(title);
        });
}

void UI_AISongBar::SwitchToLoadingView() {
    // Shown, or on its way: a second request would start a second cancel timer.
    if (CurrentPage() == kLoadingPage || loadingRequested_) return;
    // Set before the change is requested, so a completion that arrives during the request is not
    // overwritten afterwards.
    loadingRequested_ = true;
    engine::Ref<UI_AISongBar> self(this);
    auto change = ViewController::FullPageChanger()
                      ->SetPage(kLoadingPage)
                      .SetWaitPreviousPageFinish(true)
                      .OnComplete([self] {
                          auto* bar = self.get();
                          if (!bar) return;
                          // Must be cleared before EnterNormalView below; while it is set, that
                          // call would only postpone the page change again, and no completion
                          // would follow to carry it out.
                          bar->loadingRequested_ = false;
                          // The pick ended (cancelled, failed) while the loading page was still coming in.
                          if (bar->normalAfterLoading_) {
                              bar->normalAfterLoading_ = false;
                              bar->EnterNormalView(true);
                              return;
                          }
                          // The loading look waits for the page to arrive, whereas the cancel
                          // timer and the first progress value start with the request.
                          ApplyLook(self, true);
                      })
                      .Show();
    // A refused change never completes: the next request must not wait for it.
    if (!change) loadingRequested_ = false;
    if (auto* b = btnCancelLoading.get()) b->gameObject()->SetActive(false);
    // An older timer would show the cancel button too early in this new wait.
    if (cancelBtnCoroutine) StopRoutine(cancelBtnCoroutine);
    cancelBtnCoroutine = StartRoutine(ShowCancelLater());
    OnLoadCustomProgressUpdate(kLoadingViewProgress);
}

engine::Routine UI_AISongBar::ShowCancelLater() {
    co_await engine::WaitForSeconds{kCancelDelay};
    if (auto* b = btnCancelLoading.get()) b->gameObject()->SetActive(true);
}

void UI_AISongBar::SwitchToNormalView() { EnterNormalView(true); }

// True asks for the page change as well; false only resets the bar, for when the page is already
// changing. Example: a pick cancelled while the loading page comes in sets normalAfterLoading_ and
// applies the normal look at once, and the completion of that page then calls this again with
// true.
void UI_AISongBar::EnterNormalView(bool changePage) {
    ShowTitle(ScriptLocalization::AISong_LoadSongTip());
    if (auto* b = btnCancelLoading.get()) b->gameObject()->SetActive(false);
    engine::Ref<UI_AISongBar> self(this);
    // A page change asked while the loading page is on its way would be dropped: it follows that one.
    normalAfterLoading_ = changePage && loadingRequested_;
    if (changePage && !normalAfterLoading_) {
        ViewController::FullPageChanger()
            ->SetPage(kNormalPage)
            .SetWaitPreviousPageFinish(true)
            .OnComplete([self] { ApplyLook(self, false); })
            .Show();
    } else {
        ApplyLook(self, false);
    }
    // Runs on every way back to the normal view, so leaving the loading page by any route also
    // ends the loading behind it.
    if (customSongLoader.stopLoadingCustomSong) customSongLoader.stopLoadingCustomSong();
    if (cancelBtnCoroutine) StopRoutine(cancelBtnCoroutine);
    // Stopped as well as forgotten, or the timer would bring the cancel button back on the normal
    // view.
    cancelBtnCoroutine.reset();
}

void UI_AISongBar::OnLoadCustomProgressUpdate(float progress) {
    if (auto* t = progressText.get()) LocalizeExtensions::SetText(t, fmt::format("{:.2f}%", progress * 100.f));
    if (auto* s = slider.get()) s->SetValue(progress);
}

void UI_AISongBar::OnSongNameParse(const std::string& songName) {
    // The name comes from the player's file: shown as written, never as markup.
    ShowTitle(UiAssets::EscapeRichText(songName));
}

// Expects text that is ready to show as markup, since it adds a sprite tag in front; names from
// outside must be escaped by the caller.
void UI_AISongBar::ShowTitle(const std::string& title) {
    // A title still in its delay would otherwise be written after this one and replace it.
    if (titleRoutine_) StopRoutine(titleRoutine_);
    titleRoutine_ = nullptr;
    if (gameObject()->activeInHierarchy()) {
        titleRoutine_ = StartRoutine(SwitchSongAnimation(title));
    } else if (auto* m = songTextMarquee.get()) {
        // Off screen (the page is still on its way): the line is set without its animation.
        m->SetText("<sprite=4>" + title, 45.f, true);
    }
}

void UI_AISongBar::PlaySongAnimation() {
    auto* marquee = songTextMarquee.get();
    if (!marquee) return;
    // Two sequences running together would both write the line's vertical scale.
    if (songAnimation_) songAnimation_->Kill();
    // The line folds away and opens again with the new title at its narrowest.
    engine::Ref<engine::Transform> line(marquee->transform());
    const float half = songAnimationTime * 0.5f;
    auto scaleY = [line](float y) {
        // Only the vertical scale moves. The handle is checked on each step because the sequence
        // can outlast the marquee.
        if (auto* t = line.get()) t->SetLocalScale({1.f, y, 1.f});
    };
    songAnimation_ = engine::ui::TweenSequence::Create();
    songAnimation_->Append(half, [scaleY](float p) { scaleY(1.f - p); }, UiAssets::Ease(ZelkorGames::EaseStyle::CubicEaseIn))
        .Append(half, [scaleY](float p) { scaleY(p); }, UiAssets::Ease(ZelkorGames::EaseStyle::CubicEaseOut))
        .OnComplete([scaleY] { scaleY(1.f); });
    songAnimation_->Play();
}

// The new text is set only after the delay, so the old one stays readable as the animation begins.
// The marquee is fetched again after the wait because it may have been destroyed meanwhile.
engine::Routine UI_AISongBar::SwitchSongAnimation(std::string title) {
    if (auto* m = songTextMarquee.get()) {
        m->gameObject()->SetActive(true);
        m->Scroll(true);
        PlaySongAnimation();
    }
    co_await engine::WaitForSeconds{kTitleSwitchDelay};
    if (auto* m = songTextMarquee.get()) {
        m->gameObject()->SetActive(true);
        m->SetText("<sprite=4>" + title, 45.f, true);
        m->Scroll(true);
    }
}

// ---- source overlay ----

void UI_SelectMusicSource::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "musicLibraryBtn", musicLibraryBtn);
    paths_.Bind(*this, "fileBrowserBtn", fileBrowserBtn);
    buttons_.Clear();
    if (auto* b = musicLibraryBtn.get()) buttons_ += b->onClick.Connect([this] { OnMusicLibraryClick(); });
    if (auto* b = fileBrowserBtn.get()) buttons_ += b->onClick.Connect([this] { OnFileBrowserClick(); });
}

void UI_SelectMusicSource::OnDestroy() {
    buttons_.Clear();
    ViewElementLifeCycle::OnDestroy();
}

// Starts the flow on the bar before leaving. The overlay closes even when no bar is found, so the
// player is not left in front of buttons without effect.
void UI_SelectMusicSource::Pick(UI_AISongBar::MusicSource source) {
    if (auto* bar = UiScreens::Find<UI_AISongBar>()) bar->StartCustomSong(source);
    else engine::Log::Warning("[CustomSong] There is no song bar to start an own song from");
    Close();
}

void UI_SelectMusicSource::OnMusicLibraryClick() { Pick(UI_AISongBar::MusicSource::MusicLibrary); }
void UI_SelectMusicSource::OnFileBrowserClick() { Pick(UI_AISongBar::MusicSource::FileBrowser); }

void UI_SelectMusicSource::Close() { ViewController::OverlayPageChanger()->SetPage(UI_AISongBar::kSourcePage).Leave(); }
