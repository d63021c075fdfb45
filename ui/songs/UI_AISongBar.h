#pragma once
// The bar of the player's own songs on the workshop page: the load button (free the first time, a rewarded
// advert once an own song reached its result), the source overlay, and the loading view with its progress,
// title and a cancel button while a picked song is prepared.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TweenSequence.h"
#include "game/songs/SongRecords.h"
#include "meta/ads/AdTypes.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewSystemSaveData.h"

class UI_Marquee;
class UI_TabControl;
namespace platform {
class Localize;
}
namespace ZelkorGames::ViewSystem {
class ViewElement;
}

// Found by the view controller's lookup of injected screen components (the bar is unique on its pages).
class UI_AISongBar : public engine::Cloneable<UI_AISongBar>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr float kCancelDelay = 4.f;
    static constexpr float kTitleSwitchDelay = 0.4f;
    static constexpr float kLoadingViewProgress = 0.15f;
    static constexpr const char* kNormalPage = "Workshop";
    static constexpr const char* kLoadingPage = "WorkshopLoading";
    static constexpr const char* kSourcePage = "SelectMusicSource";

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

    UI_AISongBar() = default;
    UI_AISongBar(const UI_AISongBar& o);

    engine::Ref<ZelkorGames::ViewSystem::ViewElement> viewElement;
    engine::Ref<UI_Marquee> songTextMarquee;
    engine::Ref<engine::ui::Button> btnLoadSong;
    engine::Ref<engine::ui::Button> btnCancelLoading;
    ZelkorGames::ViewSystem::ViewElementOverride normalOverride, loadingOverride;
    engine::Ref<platform::Localize> progressText;
    engine::Ref<engine::ui::Slider> slider;
    // The difficulty tabs (Easy, Normal, Hard); the chosen index is the song's difficulty. The chosen tab takes
    // the on colour, the others the off colour.
    engine::Ref<UI_TabControl> ui_tabControl;
    engine::Color tabOnColor{0.38f, 0.98f, 1.f, 1.f}, tabOffColor{0.25f, 0.27f, 0.38f, 1.f};
    int Difficulty() const;
    std::shared_ptr<engine::RoutineHandle> cancelBtnCoroutine;
    // What the title change plays on the marquee (a short dip of its scale), and its length.
    float songAnimationTime = 0.4f;

    // The load button: the advert question when one is due, then the source overlay. A press while an
    // earlier one still waits for its answer or its advert does nothing.
    void OnBtnLoadSongClick();
    // Loads the song from the source and starts it at the chosen difficulty, reporting here.
    void StartCustomSong(MusicSource source);

    // Shows "WorkshopLoading" with the loading look, the cancel button after 4 s and 0.15 as progress; nothing
    // while that page is shown already.
    void SwitchToLoadingView();
    // Shows "Workshop" with the normal look, hides the cancel button and stops the loading of an own song.
    void SwitchToNormalView();
    void OnBtnCancelLoadingClick() { SwitchToNormalView(); }

    // The progress as a percentage with two decimals, and in the slider.
    void OnLoadCustomProgressUpdate(float progress);
    void OnSongNameParse(const std::string& songName);
    // Whether a press of the load button is still being answered (question or advert).
    bool startInFlight() const { return startRunner_ && startRunner_->IsRunning(); }

    // A file handed over by the desktop (dropped on the window, or named on the command line) takes the same
    // way as a pick from the load button: the own-songs page, the advert question when one is due, the loading
    // view, the song at the chosen difficulty tab (or at `difficulty` when given). The handle runs until the
    // song's play starts or its preparation ends.
    static std::shared_ptr<engine::RoutineHandle> HandOverFile(std::string path,
                                                               std::optional<SongDifficulty> difficulty = std::nullopt);

    // Connects the bar and the song catalogue's own-song flow both ways; the start-up calls it once.
    static void InstallCustomSongHooks();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    // The load button's way: the advert question when due, then the source overlay, or straight to the
    // handed-over file.
    engine::Routine StartCustomSongRunner(std::optional<std::string> handedOver = std::nullopt);
    static engine::Routine HandOverRunner(std::string path, std::optional<SongDifficulty> difficulty);
    engine::Routine ShowCancelLater();
    engine::Routine SwitchSongAnimation(std::string title);
    void ListenToPageChanges();
    void EnterNormalView(bool changePage);
    void PlaySongAnimation();
    void ShowTitle(const std::string& title);
    void TintTabs(int chosen);

    ScreenPaths paths_;
    engine::ConnectionList buttons_;
    engine::Connection pageChange_;
    std::shared_ptr<engine::RoutineHandle> startRunner_;
    std::shared_ptr<engine::RoutineHandle> titleRoutine_;
    // A change to the loading page asked for and not yet done.
    bool loadingRequested_ = false;
    // The normal view was asked for while that change was on its way.
    bool normalAfterLoading_ = false;
    std::shared_ptr<engine::ui::TweenSequence> songAnimation_;
};

// The overlay "SelectMusicSource": where the player's song comes from.
class UI_SelectMusicSource : public engine::Cloneable<UI_SelectMusicSource, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_SelectMusicSource() = default;
    UI_SelectMusicSource(const UI_SelectMusicSource& o)
        : engine::Cloneable<UI_SelectMusicSource, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::Button> musicLibraryBtn;
    engine::Ref<engine::ui::Button> fileBrowserBtn;

    void OnMusicLibraryClick();
    void OnFileBrowserClick();
    void Close();

    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"musicLibraryBtn", "fileBrowserBtn"}); }

private:
    void Pick(UI_AISongBar::MusicSource source);
    ScreenPaths paths_;
    engine::ConnectionList buttons_;
};
