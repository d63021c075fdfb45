#pragma once
// Turns the UI toolkit's model (the canvases of a world and their graphics) into UiDrawData, on the CPU.
// Canvases draw in sort order (a nested canvas with override sorting on its own, by its order), graphics in
// hierarchy order; canvas-group alpha goes into vertex colours (a group at alpha 0 draws nothing), rect masks
// become clip rectangles intersected with the ones above, and triangles wholly outside their clip are
// dropped here. One builder lives as long as the renderer: it owns the UI atlas (procedural sprites, glyphs
// and a white block, so plain panels, sprites and text share draws) and the text engine, caches laid-out
// texts and converted textures, and reuses its buffers, so an unchanged screen allocates nothing.
#include <memory>

#include "engine/render/ui/TextEngine.h"
#include "engine/render/ui/UiDrawData.h"

namespace engine::render::ui {

class UiAtlas;
class SpriteLibrary;

class UiDrawListBuilder {
public:
    struct Options {
        int atlasSize = 1024;
        int atlasMaxSize = 4096;
        FontFiles fonts;
    };

    UiDrawListBuilder();
    explicit UiDrawListBuilder(Options options, SpriteLibrary* sprites = nullptr);
    ~UiDrawListBuilder();
    UiDrawListBuilder(const UiDrawListBuilder&) = delete;
    UiDrawListBuilder& operator=(const UiDrawListBuilder&) = delete;

    // The draw data of every active screen-space canvas of `world` on a screen of the given size in pixels
    // (the size engine::ui::Screen reports). The result stays valid until the next call.
    const UiDrawData& Build(engine::World& world, int screenWidth, int screenHeight);

    UiAtlas& atlas();
    SpriteLibrary& sprites();
    TextEngine& text();
    // Where a sprite of the library sits in the atlas.
    AtlasRegion SpriteRegion(const engine::ui::Sprite* sprite);

    // The graphics the last build drew, in painter's order, with the alpha of their groups and their clip
    // (screen pixels), for tests that check what a screen shows; valid until the next build.
    struct DrawnGraphic {
        const engine::ui::Graphic* graphic;
        float groupAlpha;
        engine::Rect clip;
    };
    const std::vector<DrawnGraphic>& drawnGraphics() const;
    // How the last build laid out a text it drew (local units, y up); null for one it did not draw.
    const TextLayout* TextLayoutOf(const engine::ui::Text& text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render::ui
