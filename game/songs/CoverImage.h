#pragma once
// A decoded song cover: RGBA pixels, rows from the top.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct CoverImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width × height × 4

    // PNG, JPEG and the other formats stb_image reads; null when the bytes are not an image.
    static std::shared_ptr<CoverImage> Decode(std::string_view bytes);
};
