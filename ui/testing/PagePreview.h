#pragma once
// Draws the world's screens offscreen with the GL backend and writes the frame as a PNG, for looking at
// pages while they are made (see PagePreview_test.cpp). False with the reason when no GL is available.
#include <string>

#include "engine/core/World.h"

namespace engine::render::ui {
class UiDrawListBuilder;
}

namespace ui_testing {

// `builder` draws the UI when given (and keeps what it drew for looking at), else one made for this frame.
bool WritePagePng(engine::World& world, int width, int height, const std::string& path, std::string& error,
                  engine::render::ui::UiDrawListBuilder* builder = nullptr);

}  // namespace ui_testing
