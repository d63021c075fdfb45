#pragma once
// A screen in the house look (panel, title, texts in English, Japanese and Russian, icons, a progress bar, a
// button and a masked list) on a 1080 × 1920 design canvas, for looking at the UI's drawing.
#include "engine/core/World.h"

namespace engine::render::ui {
class SpriteLibrary;
}

namespace engine::testing {

// Adds the screen's root canvas (with a canvas scaler) to the world.
void BuildUiPreviewScreen(World& world, render::ui::SpriteLibrary& sprites);

}  // namespace engine::testing
