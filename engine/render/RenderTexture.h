#pragma once
// A texture that cameras draw into and materials sample, as scene code sees it. The renderer makes the GPU
// texture the first time it meets one and frees it when the last reference goes.
#include <string>

#include "engine/render/RenderTypes.h"

namespace engine {

class RenderTexture {
public:
    RenderTexture(int width, int height, render::Filter filter = render::Filter::Linear)
        : width_(width), height_(height), filter_(filter) {}
    int width() const { return width_; }
    int height() const { return height_; }
    render::Filter filter() const { return filter_; }
    // No depth buffer is kept with the picture; a camera drawing into it still tests depth while it draws.
    int depthBufferBits() const { return 0; }
    std::string name;

private:
    int width_, height_;
    render::Filter filter_;
};

}  // namespace engine
