#pragma once
// Writes RGBA8 pixels (top row first) as a PNG file: screenshots of the renderer's frame.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::render {

// Written to a temporary file beside the target and renamed into place; false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine::render
