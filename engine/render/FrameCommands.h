#pragma once
// One frame as plain data, the same for every backend: passes in order, each naming its target (a render
// texture or the screen), its clears and its draws. Draws name a pipeline, their buffers, textures by
// sampler name and a range of uniform values. Built fresh each frame; the vectors keep their capacity.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine::render {

enum class UniformType : std::uint8_t { Float, Vec2, Vec3, Vec4, Mat4 };

struct UniformValue {
    NameId name = 0;
    UniformType type = UniformType::Float;
    float v[16] = {};
};

struct TextureBinding {
    NameId sampler = 0;
    TextureHandle texture;
};

struct ScissorRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels of the target, from its bottom-left corner
};

struct DrawCommand {
    PipelineHandle pipeline;
    BufferHandle vertexBuffer;
    std::uint32_t vertexOffset = 0;  // bytes
    BufferHandle instanceBuffer;
    std::uint32_t instanceOffset = 0;  // bytes
    BufferHandle indexBuffer;
    std::uint32_t firstIndex = 0;   // or first vertex when not indexed
    std::uint32_t count = 0;        // indices, or vertices
    std::uint32_t instanceCount = 1;
    std::int32_t baseVertex = 0;
    std::uint32_t uniformFirst = 0, uniformCount = 0;
    std::array<TextureBinding, 4> textures{};
    std::uint8_t textureCount = 0;
    bool scissor = false;
    ScissorRect scissorRect;
    NameId tag = 0;  // what it draws, for tests and traces
};

struct PassCommand {
    NameId name = 0;
    TextureHandle target;  // none: the screen
    int width = 0, height = 0;
    bool depth = false;  // the pass uses a depth buffer (kept with its target)
    bool clearColor = false;
    Color clearColorValue = Color::Clear();
    bool clearDepth = false;
    bool coversTarget = false;  // its draws set every pixel of the target, whatever it held (a full-screen copy)
    std::uint32_t drawFirst = 0, drawCount = 0;
};

struct FrameCommands {
    std::vector<PassCommand> passes;
    std::vector<DrawCommand> draws;
    std::vector<UniformValue> uniforms;
    int screenWidth = 0, screenHeight = 0;

    void Clear() {
        passes.clear();
        draws.clear();
        uniforms.clear();
    }

    // Building: a pass, then its draws (each draw goes to the last pass begun).
    PassCommand& BeginPass(NameId name, TextureHandle target, int width, int height) {
        PassCommand p;
        p.name = name;
        p.target = target;
        p.width = width;
        p.height = height;
        p.drawFirst = static_cast<std::uint32_t>(draws.size());
        passes.push_back(p);
        return passes.back();
    }
    DrawCommand& AddDraw(const DrawCommand& d) {
        draws.push_back(d);
        draws.back().uniformFirst = static_cast<std::uint32_t>(uniforms.size());
        draws.back().uniformCount = 0;
        if (!passes.empty()) ++passes.back().drawCount;
        return draws.back();
    }
    // Adds a uniform to the last draw.
    void AddUniform(NameId name, UniformType type, const float* values, int count) {
        UniformValue u;
        u.name = name;
        u.type = type;
        for (int i = 0; i < count && i < 16; ++i) u.v[i] = values[i];
        uniforms.push_back(u);
        if (!draws.empty()) ++draws.back().uniformCount;
    }
    void AddUniform(NameId name, float value) { AddUniform(name, UniformType::Float, &value, 1); }
    void AddUniform(NameId name, Vector2 v) {
        float f[2] = {v.x, v.y};
        AddUniform(name, UniformType::Vec2, f, 2);
    }
    void AddUniform(NameId name, Vector3 v) {
        float f[3] = {v.x, v.y, v.z};
        AddUniform(name, UniformType::Vec3, f, 3);
    }
    void AddUniform(NameId name, Color c) {
        float f[4] = {c.r, c.g, c.b, c.a};
        AddUniform(name, UniformType::Vec4, f, 4);
    }
    void AddUniform(NameId name, Vector4 c) {
        float f[4] = {c.x, c.y, c.z, c.w};
        AddUniform(name, UniformType::Vec4, f, 4);
    }
    // Adds a texture to the last draw (at most four).
    bool AddTexture(NameId sampler, TextureHandle texture) {
        if (draws.empty()) return false;
        DrawCommand& d = draws.back();
        if (d.textureCount >= d.textures.size()) return false;
        d.textures[d.textureCount++] = {sampler, texture};
        return true;
    }

    const PassCommand* FindPass(NameId name) const {
        for (auto& p : passes)
            if (p.name == name) return &p;
        return nullptr;
    }
};

}  // namespace engine::render
