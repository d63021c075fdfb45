#pragma once
// A texture as the CPU sees it: RGBA float pixels, row by row from the bottom. `Apply` marks the pixels as
// uploaded (the renderer copies them to the GPU when it draws); nothing here needs a GPU.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture2D : public Object {
public:
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    const std::vector<Color>& GetPixels() const { return pixels_; }
    void SetPixels(std::vector<Color> pixels);
    Color GetPixel(int x, int y) const { return pixels_.at(static_cast<std::size_t>(y) * width_ + x); }
    void SetPixel(int x, int y, Color c) { pixels_.at(static_cast<std::size_t>(y) * width_ + x) = c; }
    // New size; the pixels are cleared to transparent black.
    void Resize(int width, int height);
    void Apply() { ++uploadCount_; }
    int uploadCount() const { return uploadCount_; }

    // PNG bytes (8 bits a channel, top row first as PNG files store them). Empty on failure.
    std::vector<unsigned char> EncodeToPNG() const;

private:
    int width_, height_;
    std::vector<Color> pixels_;
    int uploadCount_ = 0;
};

// A region of a texture that images show. A sprite without a texture is one of the renderer's procedural
// sprites, found by its name; its rect then spans its own picture ({0, 0, width, height}).
class Sprite : public Object {
public:
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    const Texture2D* texture = nullptr;
    // Edges kept unscaled when a sliced image stretches: left, bottom, right, top, in texels.
    Vector4 border;
    // Texels per canvas unit: a sliced edge of n texels is n / pixelsPerUnit units wide.
    float pixelsPerUnit = 1.f;
};

}  // namespace engine::ui
