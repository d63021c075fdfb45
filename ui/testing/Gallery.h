#pragma once
// A frame of the game's screens, drawn offscreen and written as a PNG, then checked the way a person looking
// at it would: every text's ink inside its rect, no two texts' ink on top of each other, no rich-text tag
// shown as text, and, over a modal box's dimming, nothing but the box.
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::render::ui {
class UiDrawListBuilder;
}

namespace ui_testing {

struct GalleryShot {
    std::string name;
    // The object that holds a modal box (its dimming and the box); empty for a screen without one.
    std::string modalRoot;
    // English texts (to their terms) that read otherwise in the shot's language; null for an English shot.
    const std::map<std::string, std::string>* english = nullptr;
};

// The renderer the gallery draws with; made before the screens are built, so their layouts measure texts as
// it draws them.
engine::render::ui::UiDrawListBuilder* GalleryBuilder();

// Draws `world` at width × height, writes <dir>/<shot.name>.png and returns what is wrong with the frame, one
// line each (empty when it looks right). False with `error` when no GL is available.
bool ShootAndCheck(engine::World& world, int width, int height, const std::string& dir, const GalleryShot& shot,
                   std::vector<std::string>& problems, std::string& error);

}  // namespace ui_testing
