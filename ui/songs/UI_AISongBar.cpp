#include "ui/songs/UI_AISongBar.h"

#include <fmt/format.h>

#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

void UI_AISongBar::SwitchToLoadingView() {
    auto* controller = ViewController::Instance.get();
    bool shown = controller && controller->currentViewPage && controller->currentViewPage->name == "WorkshopLoading";
    if (!shown) ViewController::FullPageChanger()->SetPage("WorkshopLoading").Show();
    if (cancelButton) cancelButton->SetActive(false);
    if (cancelRoutine_) StopRoutine(cancelRoutine_);
    cancelRoutine_ = StartRoutine(ShowCancelLater());
    OnProgress(0.15f);
}

engine::Routine UI_AISongBar::ShowCancelLater() {
    co_await engine::WaitForSeconds{kCancelDelay};
    if (cancelButton) cancelButton->SetActive(true);
}

void UI_AISongBar::SwitchToNormalView() {
    ViewController::FullPageChanger()->SetPage("Workshop").Show();
    if (cancelRoutine_) StopRoutine(cancelRoutine_);
    cancelRoutine_.reset();
    if (cancelButton) cancelButton->SetActive(false);
    if (customSongLoader.stopLoadingCustomSong) customSongLoader.stopLoadingCustomSong();
}

void UI_AISongBar::StartCustomSong(MusicSource source) {
    if (!customSongLoader.tryLoadAudioClipAndStartSong) return;
    engine::Ref<UI_AISongBar> self(this);
    customSongLoader.tryLoadAudioClipAndStartSong(
        source,
        [self](float value) {
            if (auto* bar = self.get()) bar->OnProgress(value);
        },
        static_cast<SongDifficulty>(selectedDifficultyTab),
        [self](const std::string& title) {
            if (auto* bar = self.get()) bar->OnTitle(title);
        });
}

void UI_AISongBar::OnProgress(float value) {
    if (progressText) progressText->SetText(fmt::format("{:.2f}%", value * 100.f));
    if (progressBar) progressBar->SetFillAmount(value);
}

void UI_AISongBar::OnTitle(const std::string& title) {
    if (titleText) titleText->SetText(title);
}
