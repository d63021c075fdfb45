#pragma once
// Checks a FrameCommands before any backend runs it: every handle resolves, draws sit inside their pass,
// no pass samples its own target, and a frame-local target is never read before a pass of the frame wrote
// it. Returns one line per fault (empty when the frame is sound).
#include <functional>
#include <string>
#include <vector>

#include "engine/render/FrameCommands.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

std::vector<std::string> ValidateFrame(const FrameCommands& frame, const RenderBackend& backend,
                                       const std::function<bool(TextureHandle)>& isFrameLocal = nullptr);

}  // namespace engine::render
