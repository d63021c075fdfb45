#pragma once
// The overlay shown while a song's audio and sheet load.
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

class UI_SongLoadingPage : public engine::Component {
public:
    engine::ui::Text* progressText = nullptr;
    // Filled to the progress.
    engine::ui::Image* progressCover = nullptr;

    // Shows ceil(clamp(value, 0, 1) * 100) followed by "%" and moves the cover to the value.
    void SetProgressView(float value);
};
