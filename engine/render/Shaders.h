#pragma once
// The renderer's shaders by name: their GLSL, what kind of geometry they draw, the textures they sample and
// the values they read (from the material, else the global values, else the default given here).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameCommands.h"

namespace engine::render {

enum class ShaderKind { Mesh, Sky, Particle, Sprite, FullScreen, Ui };

struct ShaderProperty {
    std::string name;
    UniformType type = UniformType::Float;
    Vector4 fallback{};
};

struct ShaderDef {
    std::string name;
    ShaderKind kind = ShaderKind::Mesh;
    const char* vertexSource = nullptr;
    const char* fragmentSource = nullptr;
    std::vector<std::string> samplers;
    std::vector<ShaderProperty> properties;
};

// Null for an unknown name.
const ShaderDef* FindShader(std::string_view name);

// Names of the built-in shaders.
inline constexpr const char* kLitShader = "Tuneway/Lit";
inline constexpr const char* kReflectiveFloorShader = "Tuneway/ReflectiveFloor";
inline constexpr const char* kRefractionShader = "Tuneway/Refraction";
// Lit and opaque, cut away where a mask pattern falls under the colour's alpha cut-off (alpha 1: whole, 0: gone):
// as the cut-off rises a layer goes from its edges inwards, with a ragged edge.
inline constexpr const char* kAlphaCutoutShader = "Tuneway/AlphaCutout";
// Lit, brightened by the global "Global_PathAddLight" (0: plain lit): the road the rider rides shines.
inline constexpr const char* kRoadShineShader = "Tuneway/RoadShine";
inline constexpr const char* kSkyShader = "Tuneway/Sky";
inline constexpr const char* kParticleShader = "Tuneway/Particle";
inline constexpr const char* kSpriteShader = "Tuneway/Sprite";
inline constexpr const char* kUiShader = "Tuneway/UI";
inline constexpr const char* kBlitShader = "Hidden/Blit";
inline constexpr const char* kDownsampleShader = "Hidden/Downsample";  // a plain copy into a smaller target
inline constexpr const char* kCopyShader = "Hidden/Copy";  // a plain copy into a target of the same size
inline constexpr const char* kBlurShader = "Hidden/ZelkorBlur";
inline constexpr const char* kBloomCompositeShader = "Hidden/ZelkorBloomComposite";
inline constexpr const char* kBloomNoBlurShader = "Hidden/ZelkorBloomNoBlur";

}  // namespace engine::render
