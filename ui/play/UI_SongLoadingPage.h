#pragma once
// The overlay "SongLoading", shown while a song's audio and sheet load: the song's title, author and cover,
// which a dark cover uncovers from the bottom as the progress rises.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class RuntimeSongData;

class UI_SongLoadingPage : public engine::Cloneable<UI_SongLoadingPage>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    UI_SongLoadingPage() = default;
    UI_SongLoadingPage(const UI_SongLoadingPage& o) : engine::Cloneable<UI_SongLoadingPage>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::Text> textSongTitle;
    engine::Ref<engine::ui::Text> textSongAuthor;
    engine::Ref<engine::ui::Text> textProgress;
    // Its bottom anchor rises with the progress.
    engine::Ref<engine::ui::RectTransform> coverProgress;
    engine::Ref<engine::ui::RawImage> cover;

    // Shows ceil(clamp(value, 0, 1) * 100) followed by "%" and moves the bottom anchor to the value.
    void SetProgressView(float value);
    // Shows the song's title, author and cover, loading the cover when it is missing; a cover that arrives
    // after another song took the page is not shown.
    void SetSongData(RuntimeSongData& data);
    // The song the page shows now.
    const RuntimeSongData* shownSong() const { return shown_.get(); }

    void Awake() override;
    void Configure(const nlohmann::json& fields) override;

private:
    void ShowCover(const RuntimeSongData& data);
    ScreenPaths paths_;
    engine::Ref<RuntimeSongData> shown_;
};
