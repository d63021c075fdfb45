#pragma once
// Plain types shared by the renderer and its backends: typed handles (slot index plus generation, so a
// handle to a freed and reused slot is caught), interned names, and the descriptions of textures, buffers
// and pipelines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

template <class Tag>
struct Handle {
    std::uint32_t id = 0;  // 0: none; else (generation << 16) | (slot + 1)
    constexpr bool valid() const { return id != 0; }
    constexpr explicit operator bool() const { return id != 0; }
    constexpr bool operator==(const Handle&) const = default;
};
struct TextureTag;
struct BufferTag;
struct PipelineTag;
using TextureHandle = Handle<TextureTag>;
using BufferHandle = Handle<BufferTag>;
using PipelineHandle = Handle<PipelineTag>;

// Names of uniforms, samplers, passes and global shader values, interned once so that per-frame commands
// carry small ids. Id 0 is the empty name.
using NameId = std::uint32_t;
NameId InternName(std::string_view name);
const std::string& NameOf(NameId id);

enum class Filter : std::uint8_t { Nearest, Linear };
enum class Wrap : std::uint8_t { Clamp, Repeat };

struct TextureDesc {
    int width = 0, height = 0;  // RGBA8
    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Clamp;
    bool renderTarget = false;  // passes may draw into it
    std::string label;
};

enum class BufferKind : std::uint8_t { Vertex, Index };
enum class BufferUsage : std::uint8_t { Static, Dynamic };

struct BufferDesc {
    BufferKind kind = BufferKind::Vertex;
    BufferUsage usage = BufferUsage::Static;
    std::size_t size = 0;
    std::string label;
};

enum class VertexFormat : std::uint8_t { Float1, Float2, Float3, Float4, UByte4Norm };

struct VertexAttribute {
    std::uint8_t location = 0;
    VertexFormat format = VertexFormat::Float3;
    std::uint8_t buffer = 0;  // 0: per vertex, 1: per instance
    std::uint32_t offset = 0;
};

enum class BlendMode : std::uint8_t { Opaque, Alpha, Premultiplied, Additive };
enum class CullMode : std::uint8_t { None, Back };
enum class Primitive : std::uint8_t { Triangles, TriangleStrip };

// Fixed at creation: the backend applies only what differs from the state it last set.
struct PipelineDesc {
    std::string label;
    std::string vertexSource, fragmentSource;  // GLSL 330 core
    std::vector<VertexAttribute> attributes;
    std::uint32_t vertexStride = 0, instanceStride = 0;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = false;
    bool depthWrite = false;
    CullMode cull = CullMode::None;
    Primitive primitive = Primitive::Triangles;
    bool indexed = false;  // 32-bit indices
};

}  // namespace engine::render
