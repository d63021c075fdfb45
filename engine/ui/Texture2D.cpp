/*
 * Stores float pixels in a buffer that matches the texture's dimensions and encodes them as PNG.
 * The constructor and Resize fill the buffer with the clear colour, and SetPixels replaces it
 * whole. EncodeToPNG converts a flipped 8-bit copy, leaving the stored pixels as they are.
 */
#include "engine/ui/Texture2D.h"

#include <algorithm>
#include <cmath>

// Kept private to this file so that other users of the same header do not clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine::ui {

// Negative sizes become 0 and give an empty buffer. The buffer's size reads width_ and height_, so
// they must stay declared before pixels_.
Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, Color::Clear()) {}

void Texture2D::SetPixels(std::vector<Color> pixels) {
    // A list of another length is ignored, which keeps the buffer at width times height.
    if (pixels.size() == pixels_.size()) pixels_ = std::move(pixels);
}

void Texture2D::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Color::Clear());
}

std::vector<unsigned char> Texture2D::EncodeToPNG() const {
    std::vector<unsigned char> out;
    if (width_ == 0 || height_ == 0) return out;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width_) * height_ * 4);
    // Out-of-range channels are clamped before scaling; 0.5 becomes 127.5 and rounds to 128.
    auto byte = [](float f) { return static_cast<unsigned char>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            // Rows are stored bottom first, so with height 4 output row 0 reads stored row 3.
            const Color& c = pixels_[static_cast<std::size_t>(height_ - 1 - y) * width_ + x];
            unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width_ + x) * 4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
    // The writer hands its output to the callback, which appends it to out through the context
    // pointer.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* v = static_cast<std::vector<unsigned char>*>(ctx);
            auto* b = static_cast<unsigned char*>(data);
            v->insert(v->end(), b, b + size);
        },
        &out, width_, height_, 4, rgba.data(), width_ * 4);
    return out;
}

}  // namespace engine::ui
