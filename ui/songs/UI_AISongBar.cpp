#include "ui/songs/UI_AISongBar.h"

#include <fmt/format.h>

#include <typeindex>

#include "framework/GameSystem/ApplicationController.h"
#include "game/songs/CustomSongs.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/services/CZ_APIController.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;

namespace {

// The bar of the loaded screens, or none (no screens, or the workshop page is not built); asked without the
// lookup's error line, as the flow asks every frame.
UI_AISongBar* SongBar() {
    auto* controller = ViewController::Instance.get();
    if (!controller) return nullptr;
    auto it = controller->InjectionDictionary.find(std::type_index(typeid(UI_AISongBar)));
    if (it == controller->InjectionDictionary.end() || !it->second) return nullptr;
    return controller->GetInjectionInstance<UI_AISongBar>();
}

SongSaveDataManager* Songs() {
    auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<SongSaveDataManager>() : nullptr;
}

}  // namespace

void UI_AISongBar::InstallCustomSongHooks() {
    customSongLoader.tryLoadAudioClipAndStartSong =
        [](MusicSource source, std::function<void(float)> onProgress, SongDifficulty difficulty,
           std::function<void(const std::string&)> onSongName) -> std::shared_ptr<engine::RoutineHandle> {
        SongSaveDataManager* songs = Songs();
        if (!songs) return nullptr;
        return songs->TryLoadAudioClipAndStartSong(static_cast<SongSaveDataManager::MusicSource>(source),
                                                   std::move(onProgress), difficulty, std::move(onSongName));
    };
    customSongLoader.stopLoadingCustomSong = [] {
        if (SongSaveDataManager* songs = Songs()) songs->StopLoadingCustomSong();
    };
    CustomSongScreens& screens = CustomSongScreens::Current();
    screens.switchToLoadingView = [] {
        if (UI_AISongBar* bar = SongBar()) bar->SwitchToLoadingView();
    };
    screens.switchToNormalView = [] {
        if (UI_AISongBar* bar = SongBar()) bar->SwitchToNormalView();
    };
    screens.showProgress = [](float value) {
        if (UI_AISongBar* bar = SongBar()) bar->OnProgress(value);
    };
    screens.showTitle = [](const std::string& title) {
        if (UI_AISongBar* bar = SongBar()) bar->OnTitle(title);
    };
    screens.showAlertDialog = [](const std::string& title, const std::string& message, const std::string& positive,
                                 std::function<void()> onPositive, std::function<void()> onNegative) {
        CZ_APIController::ShowAlertDialog(title, message, positive,
                                          std::make_shared<CZDialogCallback>(std::move(onPositive), std::move(onNegative)));
    };
}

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
