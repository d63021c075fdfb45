/*
 * Turns encoded image bytes in memory into a CoverImage and compiles stb_image's implementation
 * into this unit.
 */
#include "game/songs/CoverImage.h"

#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb_image.h>

std::shared_ptr<CoverImage> CoverImage::Decode(std::string_view bytes) {
    // stb_image takes the length as an int, so a larger buffer cannot be passed.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever the source holds: a grey 2 × 3 image gives 24 bytes.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) return nullptr;
    auto image = std::make_shared<CoverImage>();
    image->width = w;
    image->height = h;
    image->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}
