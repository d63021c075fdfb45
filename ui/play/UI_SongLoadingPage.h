#pragma once
// The overlay shown while a song's audio and sheet load.
#include <memory>

#include "engine/core/GameObject.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "engine/ui/Image.h"

class RuntimeSongData;
struct CoverImage;

class UI_SongLoadingPage : public engine::Cloneable<UI_SongLoadingPage>, public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    engine::ui::Text* progressText = nullptr;
    // Filled to the progress.
    engine::ui::Image* progressCover = nullptr;

    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* authorText = nullptr;
    // The cover now shown.
    std::shared_ptr<CoverImage> cover;

    // Shows ceil(clamp(value, 0, 1) * 100) followed by "%" and moves the cover to the value.
    void SetProgressView(float value);
    // Shows the song's title, author and cover, loading the cover first when it is missing.
    void SetSongData(RuntimeSongData& data);
};
