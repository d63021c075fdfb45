#pragma once
// The bar of the player's own songs on the workshop page: its loading view while a picked song is prepared.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/songs/SongRecords.h"
#include "viewsystem/ViewElementLifeCycle.h"

// Found by the view controller's lookup of injected screen components (the bar is unique on its page).
class UI_AISongBar : public engine::Cloneable<UI_AISongBar>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr float kCancelDelay = 4.f;

    // Where the player's own song comes from.
    enum class MusicSource { MusicLibrary = 0, FileBrowser = 1 };
    // The song catalogue's loading of an own song, handed over at start-up; empty hooks do nothing.
    struct CustomSongLoader {
        std::function<std::shared_ptr<engine::RoutineHandle>(MusicSource source, std::function<void(float)> onProgress,
                                                             SongDifficulty difficulty,
                                                             std::function<void(const std::string&)> onSongName)>
            tryLoadAudioClipAndStartSong;
        std::function<void()> stopLoadingCustomSong;
    };
    static inline CustomSongLoader customSongLoader;

    engine::GameObject* cancelButton = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::Image* progressBar = nullptr;  // the progress slider's fill
    engine::ui::Text* titleText = nullptr;
    // The difficulty tab chosen (0 Easy, 1 Normal, 2 Hard).
    int selectedDifficultyTab = 0;

    // Loads the song from the source and starts it at the chosen difficulty, reporting here.
    void StartCustomSong(MusicSource source);

    // Shows "WorkshopLoading" unless it is shown, the cancel button after 4 s, and 0.15 as progress.
    void SwitchToLoadingView();
    // Shows "Workshop", hides the cancel button and stops the loading of an own song.
    void SwitchToNormalView();

    // The progress as a percentage with two decimals, and in the slider.
    void OnProgress(float value);
    void OnTitle(const std::string& title);

    // Connects the bar and the song catalogue's own-song flow both ways; the start-up calls it once.
    static void InstallCustomSongHooks();

private:
    engine::Routine ShowCancelLater();
    std::shared_ptr<engine::RoutineHandle> cancelRoutine_;
};
