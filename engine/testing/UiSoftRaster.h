#pragma once
// Draws UiDrawData on the CPU the way the GPU backend does (premultiplied alpha, bilinear sampling, scissor),
// for tests that look at UI pixels without a GPU, and for writing a picture to look at.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/ui/UiDrawData.h"

namespace engine::testing {

class UiSoftRaster {
public:
    UiSoftRaster(int width, int height, std::uint32_t clearRgba = 0xFF000000u);

    void Draw(const render::ui::UiDrawData& data);
    // RGBA of a pixel, r in the lowest byte.
    std::uint32_t At(int x, int y) const;
    int width() const { return width_; }
    int height() const { return height_; }
    bool WritePng(const std::string& path) const;

private:
    int width_, height_;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace engine::testing
