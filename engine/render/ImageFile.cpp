/*
 * Saves an RGBA8 image as a PNG by encoding into a side file and moving it over the target once
 * complete, so a failed encode leaves an earlier picture at that path as it was.
 */
#include "engine/render/ImageFile.h"

// Private to this file, like the other users of the header.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <filesystem>

namespace engine::render {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A 2 × 2 image needs 16 bytes; extra bytes are ignored, too few fail here.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    const std::string temp = path + ".part";
    if (!stbi_write_png(temp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::remove(temp.c_str());
    return !ec;
}

}  // namespace engine::render
