#pragma once
// What the UI hands the GPU backend each frame: one vertex and one index buffer for every canvas, the draws
// over them, and the CPU images of the textures those draws sample.
//
// Coordinates are screen pixels with the origin at the top-left corner (y grows downwards); clip rectangles
// use the same space and are already intersected with the screen, so a backend sets them as scissors as they
// are (flipping y for GL).
//
// Colours are premultiplied alpha, both in the vertices and in the texture images: the fragment is
// texture(uv) * vertexColour and blends with (GL_ONE, GL_ONE_MINUS_SRC_ALPHA).
//
// Draws are in painter's order. Every texture a draw names is listed in `textures`; a backend uploads an
// image when its id is new or its `version` changed. The `rgba` pointers stay valid until the next build.
// A draw may instead name a picture that a camera draws (`renderTextures`): it has no CPU image, the renderer
// binds the GPU texture the camera drew earlier in the same frame, and its rows run from the bottom (v = 0 is
// the picture's bottom edge).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class RenderTexture;
class World;
}

namespace engine::render::ui {

struct UiVertex {
    float x, y, u, v;
    std::uint32_t rgba;  // r in the lowest byte, a in the highest (bytes R, G, B, A in memory)
};

struct UiDrawCmd {
    std::uint32_t texture;
    engine::Rect clip;
    std::uint32_t indexOffset, indexCount;
};

struct UiTextureImage {
    std::uint32_t id;
    int width, height;
    const std::vector<std::uint8_t>* rgba;  // width * height * 4 bytes, top row first
    std::uint64_t version;
};

struct UiRenderTextureRef {
    std::uint32_t id;
    std::shared_ptr<engine::RenderTexture> texture;
};

struct UiDrawData {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCmd> cmds;
    std::vector<UiTextureImage> textures;
    std::vector<UiRenderTextureRef> renderTextures;

    // Empties the lists and keeps their capacity.
    void Clear() {
        vertices.clear();
        indices.clear();
        cmds.clear();
        textures.clear();
        renderTextures.clear();
    }
};

// The UI atlas (procedural sprites and glyphs, a white texel included) always has this id; textures of
// images get ids of their own.
inline constexpr std::uint32_t kUiAtlasTexture = 1;

}  // namespace engine::render::ui
