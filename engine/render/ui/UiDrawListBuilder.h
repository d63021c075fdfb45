#pragma once
// Turns the UI toolkit's model (the canvases of a world and their graphics) into UiDrawData, on the CPU.
// Canvases draw in sort order, graphics in hierarchy order; canvas-group alpha goes into vertex colours and
// rect masks become clip rectangles. One builder lives as long as the renderer: it owns the UI atlas, the
// procedural sprites and the text engine, and reuses its buffers from frame to frame.
#include <memory>

#include "engine/render/ui/UiDrawData.h"

namespace engine::render::ui {

class UiAtlas;
class SpriteLibrary;
class TextEngine;

class UiDrawListBuilder {
public:
    UiDrawListBuilder();
    ~UiDrawListBuilder();
    UiDrawListBuilder(const UiDrawListBuilder&) = delete;
    UiDrawListBuilder& operator=(const UiDrawListBuilder&) = delete;

    // The draw data of every active screen-space canvas of `world` on a screen of the given size in pixels.
    // The result stays valid until the next call.
    const UiDrawData& Build(engine::World& world, int screenWidth, int screenHeight);

    UiAtlas& atlas();
    SpriteLibrary& sprites();
    TextEngine& text();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render::ui
