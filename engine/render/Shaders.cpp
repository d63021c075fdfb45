/*
 * Keeps the renderer's GLSL as string constants and a table that ties each shader name to its
 * sources, samplers and default values. A caller passes a name to FindShader, which searches the
 * table returned by All and hands back a pointer into it. Nothing here calls GL, so a mistake in
 * the GLSL shows only when the text is compiled. The mesh shaders share one vertex source and one
 * block of shading text, so a varying changed in one must change in the other. Likewise the
 * sampler and property names in the table must match the uniforms spelled in the GLSL.
 */
#include "engine/render/Shaders.h"

namespace engine::render {

namespace {

// Instanced meshes: a 3 × 4 world matrix, colour, a colour that replaces the vertex colours (flag 1), and
// emission per instance. Vertex alpha in the mesh is reserved: `aGlow` marks emissive edges instead.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
layout(location = 4) in vec4 iRow0;
layout(location = 5) in vec4 iRow1;
layout(location = 6) in vec4 iRow2;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iOverride;
layout(location = 9) in float iFlags;
layout(location = 10) in vec3 iEmission;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vEmission;
out vec3 vNormal;
out vec3 vWorld;
out float vGlow;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vNormal = vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal));
    vColor = (iFlags > 0.5 ? iOverride : aColor) * iColor;
    vEmission = iEmission;
    vWorld = w;
    vGlow = aGlow;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Flat, gradient-like shading: faces towards the eye and upwards are brighter; glowing edges add the
// object's own colour and its emission; exponential fog towards the horizon colour.
#define TUNEWAY_MESH_SHADING                                                                  \
    "uniform vec3 uCameraPos;\n"                                                              \
    "uniform vec4 uFogColor;\n"                                                               \
    "uniform float uFogDensity;\n"                                                            \
    "in vec4 vColor;\n in vec3 vEmission;\n in vec3 vNormal;\n in vec3 vWorld;\n in float vGlow;\n" \
    "out vec4 oColor;\n"                                                                      \
    "vec3 Shade() {\n"                                                                        \
    "    float len = length(vNormal);\n"                                                      \
    "    float light = 1.0;\n"                                                                \
    "    if (len > 1e-4) {\n"                                                                 \
    "        vec3 n = vNormal / len;\n"                                                       \
    "        vec3 toEye = normalize(uCameraPos - vWorld);\n"                                  \
    "        light = 0.42 + 0.38 * abs(dot(n, toEye)) + 0.22 * (n.y * 0.5 + 0.5);\n"          \
    "    }\n"                                                                                 \
    "    vec3 c = vColor.rgb * light;\n"                                                      \
    "    c += vGlow * (vColor.rgb * 0.7 + vEmission) + vEmission * 0.3;\n"                    \
    "    return c;\n"                                                                         \
    "}\n"                                                                                     \
    "float Fog() { return exp(-uFogDensity * length(vWorld - uCameraPos)); }\n"

// The version directive must come before any other GLSL, so each mesh fragment source starts with
// it and only then pastes in the shared block. Fog() is 1 at the camera and falls with distance,
// so it weighs the object's own colour: with density 0.01 at distance 100 it is about 0.37,
// leaving 37% object and 63% fog colour. Alpha is not fogged. The light factor in Shade() runs
// from 0.42 to 1.02, the same for both sides of a face apart from the upward term; a normal of
// zero length skips it and keeps the plain colour.
const char* kLitFs = "#version 330 core\n" TUNEWAY_MESH_SHADING R"(
void main() {
    float f = Fog();
    oColor = vec4(mix(uFogColor.rgb, Shade(), f), vColor.a);
}
)";

// The floor shows the mirrored picture of the reflection camera, which is turned upside down (so its
// picture is also mirrored left to right): sample it at the fragment's screen place, x flipped.
const char* kReflectiveFloorFs = "#version 330 core\n" TUNEWAY_MESH_SHADING R"(
uniform sampler2D _ReflectionTex;
uniform vec2 uScreenSize;
uniform float _Reflectivity;
void main() {
    vec2 uv = gl_FragCoord.xy / uScreenSize;
    vec3 r = texture(_ReflectionTex, vec2(1.0 - uv.x, uv.y)).rgb;
    float f = Fog();
    vec3 c = Shade() + r * _Reflectivity;
    oColor = vec4(mix(uFogColor.rgb, c, f), vColor.a);
}
)";

const char* kAlphaCutoutFs = "#version 330 core\n" TUNEWAY_MESH_SHADING R"(
void main() {
    vec2 q = vWorld.xy / 40.0;
    float ragged = fract(sin(dot(floor(vWorld.xy * 1.5), vec2(12.9898, 78.233))) * 43758.5453);
    float mask = clamp(0.75 * length(q) + 0.25 * ragged, 0.0, 1.0);
    if (mask > vColor.a) discard;
    oColor = vec4(mix(uFogColor.rgb, Shade(), Fog()), 1.0);
}
)";

const char* kRoadShineFs = "#version 330 core\n" TUNEWAY_MESH_SHADING R"(
uniform float Global_PathAddLight;
void main() {
    float f = Fog();
    vec3 c = Shade() * (1.0 + 0.3 * Global_PathAddLight);
    oColor = vec4(mix(uFogColor.rgb, c, f), min(1.0, vColor.a * (1.0 + 0.05 * Global_PathAddLight)));
}
)";

// Bends what is behind it: samples the grab of the frame (named after the grab feature) off its place.
const char* kRefractionFs = "#version 330 core\n" TUNEWAY_MESH_SHADING R"(
uniform sampler2D _GrabRefraction;
uniform vec2 uScreenSize;
uniform float _Distortion;
void main() {
    vec2 uv = gl_FragCoord.xy / uScreenSize;
    float len = length(vNormal);
    vec2 bend = len > 1e-4 ? (vNormal.xy / len) * _Distortion : vec2(0.0);
    vec3 behind = texture(_GrabRefraction, uv + bend).rgb;
    float f = Fog();
    vec3 c = mix(behind, Shade(), vColor.a);
    oColor = vec4(mix(uFogColor.rgb, c, f), 1.0);
}
)";

// A full-screen triangle at the far plane: drawn after the opaque meshes, so only the uncovered pixels
// pay for the sky.
const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
// Each pixel is taken back to a world point on the far plane, and the camera position is
// subtracted to get the view direction. The matrix must therefore be the inverse of the full
// view-projection, camera translation included. The gradient reaches the top colour at dir.y of
// about 0.42, some 25 degrees up, and everything below the horizon keeps the horizon colour. The
// square root makes it leave the horizon quickly: dir.y 0.1 gives 0.24, then a mix of about 0.49.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
out vec4 oColor;
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPos);
    float up = clamp(dir.y * 2.4, 0.0, 1.0);
    oColor = vec4(mix(uSkyHorizon.rgb, uSkyTop.rgb, sqrt(up)), 1.0);
}
)";

// Camera-facing round dots, added to what is behind them.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 iPos;
layout(location = 1) in float iSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
uniform float uFogDensity;
out vec2 vCorner;
out vec3 vColor;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vec3 w = iPos + (uCamRight * c.x + uCamUp * c.y) * iSize;
    vCorner = c;
    float f = exp(-uFogDensity * length(iPos - uCameraPos));
    vColor = iColor.rgb * iColor.a * f;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";
// The brightness depends on the squared distance from the centre: halfway out it is 0.75 squared
// times 1.6, or 0.9. Beyond radius 1 the clamp gives 0, which hides the quad's corners. The vertex
// shader has already multiplied alpha and fog into the colour, so a distant dot fades to black,
// which adds nothing, instead of to the fog colour.
const char* kParticleFs = R"(#version 330 core
in vec2 vCorner;
in vec3 vColor;
out vec4 oColor;
void main() {
    float a = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    oColor = vec4(vColor * (a * a) * 1.6, 0.0);
}
)";

// Flat pictures in the scene: a unit quad in the object's x-y plane; the picture is a procedural shape.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec4 iRow0;
layout(location = 1) in vec4 iRow1;
layout(location = 2) in vec4 iRow2;
layout(location = 3) in vec4 iColor;
layout(location = 4) in float iShape;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uFogDensity;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
out float vFog;
void main() {
    vec2 c = vec2((gl_VertexID & 1) == 0 ? -0.5 : 0.5, (gl_VertexID & 2) == 0 ? -0.5 : 0.5);
    vec4 p = vec4(c, 0.0, 1.0);
    vec3 w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vUv = c + 0.5;
    vColor = iColor;
    vShape = int(iShape + 0.5);
    vFog = exp(-uFogDensity * length(w - uCameraPos));
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";
// d runs from -1 to 1 across the quad, and each branch turns it into a coverage that scales the
// tint's alpha. Shape 1 is a hard disc, 2 a soft dot and 3 a ramp from clear at the bottom to full
// at the top; any number without a branch gets the rounded square. The heart's sd is a signed
// distance, negative inside, and fwidth makes its edge and the ring's about a pixel wide at any
// size. Fog changes the colour but not the alpha, and the colour is not premultiplied.
const char* kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
in float vFog;
uniform vec4 uFogColor;
out vec4 oColor;
void main() {
    vec2 d = vUv * 2.0 - 1.0;
    float a;
    vec3 rgb = vColor.rgb;
    if (vShape == 1) {
        a = 1.0 - smoothstep(0.92, 1.0, length(d));
    } else if (vShape == 2) {
        float r = clamp(1.0 - length(d), 0.0, 1.0);
        a = r * r;
    } else if (vShape == 3) {
        a = vUv.y;
    } else if (vShape == 4) {
        // A heart, point down, in the game's heart red under the tint (a white tint keeps it red).
        vec2 q = vec2(abs(d.x) * 0.65, d.y * 0.65 + 0.55);
        float sd;
        if (q.x + q.y > 1.0) {
            sd = length(q - vec2(0.25, 0.75)) - 0.35355;
        } else {
            vec2 u = q - vec2(0.0, 1.0);
            vec2 v = q - vec2(0.5 * max(q.x + q.y, 0.0));
            sd = sqrt(min(dot(u, u), dot(v, v))) * sign(q.x - q.y);
        }
        float w = max(fwidth(sd), 1e-4);
        a = 1.0 - smoothstep(-w, w, sd);
        rgb *= vec3(1.0, 0.302, 0.427);
    } else if (vShape == 5) {
        // A thin ring with a soft inner glow.
        float r = length(d);
        float w = max(fwidth(r), 1e-4);
        float band = 1.0 - smoothstep(0.07 - w, 0.07 + w, abs(r - 0.84));
        float inner = 0.22 * smoothstep(0.2, 0.84, r) * step(r, 0.84);
        a = max(band, inner);
    } else {
        vec2 q = max(abs(d) - vec2(0.8), 0.0);
        a = 1.0 - smoothstep(0.15, 0.2, length(q));
    }
    oColor = vec4(mix(uFogColor.rgb, rgb, vFog), vColor.a * a);
}
)";

// Needs three vertices and no vertex attributes. The corners (-1,-1), (3,-1) and (-1,3) get the
// texture coordinates (0,0), (2,0) and (0,2), so after clipping the screen covers exactly 0 to 1.
// One triangle also avoids the diagonal seam that two would have.
const char* kFullScreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// Samples by relative position, so source and target may differ in size; the texture's own filter
// settings decide how texels are mixed. kCopyFs below reads by pixel index instead and needs equal
// sizes.
const char* kBlitFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 oColor;
void main() { oColor = texture(_MainTex, vUv); }
)";
// A copy texel for texel: no filtering, which a software renderer pays for at every pixel.
const char* kCopyFs = R"(#version 330 core
uniform sampler2D _MainTex;
out vec4 oColor;
void main() { oColor = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0); }
)";
// A copy into a smaller target: four bilinear taps cover the source texels under each target texel, so
// thin bright lines don't flicker in and out of the reduced copy.
const char* kDownsampleFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec2 uRatio;
out vec4 oColor;
void main() {
    vec2 o = _MainTex_TexelSize.xy * uRatio * 0.25;
    oColor = (texture(_MainTex, vUv + vec2(o.x, o.y)) + texture(_MainTex, vUv + vec2(-o.x, o.y)) +
              texture(_MainTex, vUv + vec2(o.x, -o.y)) + texture(_MainTex, vUv - o)) * 0.25;
}
)";
// Four bilinear taps on the diagonals `_Offset` texels out: each tap already averages four texels.
const char* kBlurFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Offset;
out vec4 oColor;
void main() {
    vec2 o = _MainTex_TexelSize.xy * (_Offset + 0.5);
    vec4 c = texture(_MainTex, vUv + vec2(o.x, o.y)) + texture(_MainTex, vUv + vec2(-o.x, o.y)) +
             texture(_MainTex, vUv + vec2(o.x, -o.y)) + texture(_MainTex, vUv - o);
    oColor = c * 0.25;
}
)";
// The frame plus the blurred light above the threshold, tinted by the scene's bloom colour.
const char* kBloomCompositeFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
uniform sampler2D BloomBlurTex;
uniform vec4 GlobalBloomColor;
uniform float _BloomIntensity;
uniform float _BloomThreshold;
out vec4 oColor;
void main() {
    vec4 c = texture(_MainTex, vUv);
    vec3 b = texture(BloomBlurTex, vUv).rgb;
    b = max(b - vec3(_BloomThreshold), vec3(0.0)) / max(1.0 - _BloomThreshold, 1e-3);
    vec3 tint = vec3(0.35) + 0.65 * GlobalBloomColor.rgb;
    oColor = vec4(c.rgb + b * tint * _BloomIntensity, c.a);
}
)";
// Passes the frame through unchanged and reads only _MainTex, so it needs no blurred texture,
// unlike kBloomCompositeFs.
const char* kBloomNoBlurFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D _MainTex;
out vec4 oColor;
void main() { oColor = texture(_MainTex, vUv); }
)";

// The UI's draw list: pixels with a top-left origin, premultiplied colours.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
// Multiplying two premultiplied colours gives a premultiplied one: a half-covered white texel
// (0.5, 0.5, 0.5, 0.5) under half-transparent red (0.5, 0, 0, 0.5) gives (0.25, 0, 0, 0.25). A
// plain-coloured shape needs a white texel under its coordinates.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = texture(uTexture, vUv) * vColor; }
)";

// The table is built on the first call, once even if threads race for it, so it is ready whenever
// a lookup comes, even during another file's static initialisation.
const std::vector<ShaderDef>& All() {
    // Each row gives name, kind, vertex source, fragment source, samplers, then properties with
    // their fallbacks; a Float uses only the first of the four numbers. Names must be unique,
    // since the search stops at the first match. With the bloom defaults, a blurred value of 0.56
    // adds (0.56 - 0.12) / 0.88 = 0.5, and the white bloom colour makes the tint 1.
    static const std::vector<ShaderDef> defs = {
        {kLitShader, ShaderKind::Mesh, kMeshVs, kLitFs, {}, {}},
        {kReflectiveFloorShader, ShaderKind::Mesh, kMeshVs, kReflectiveFloorFs, {"_ReflectionTex"},
         {{"_Reflectivity", UniformType::Float, {0.45f, 0, 0, 0}}}},
        {kAlphaCutoutShader, ShaderKind::Mesh, kMeshVs, kAlphaCutoutFs, {}, {}},
        {kRoadShineShader, ShaderKind::Mesh, kMeshVs, kRoadShineFs, {}, {{"Global_PathAddLight", UniformType::Float, {0, 0, 0, 0}}}},
        {kRefractionShader, ShaderKind::Mesh, kMeshVs, kRefractionFs, {"_GrabRefraction"},
         {{"_Distortion", UniformType::Float, {0.02f, 0, 0, 0}}}},
        {kSkyShader, ShaderKind::Sky, kSkyVs, kSkyFs, {}, {}},
        {kParticleShader, ShaderKind::Particle, kParticleVs, kParticleFs, {}, {}},
        {kSpriteShader, ShaderKind::Sprite, kSpriteVs, kSpriteFs, {}, {}},
        {kUiShader, ShaderKind::Ui, kUiVs, kUiFs, {"uTexture"}, {}},
        {kBlitShader, ShaderKind::FullScreen, kFullScreenVs, kBlitFs, {"_MainTex"}, {}},
        {kDownsampleShader, ShaderKind::FullScreen, kFullScreenVs, kDownsampleFs, {"_MainTex"}, {}},
        {kCopyShader, ShaderKind::FullScreen, kFullScreenVs, kCopyFs, {"_MainTex"}, {}},
        {kBlurShader, ShaderKind::FullScreen, kFullScreenVs, kBlurFs, {"_MainTex"},
         {{"_Offset", UniformType::Float, {0, 0, 0, 0}}}},
        {kBloomCompositeShader, ShaderKind::FullScreen, kFullScreenVs, kBloomCompositeFs, {"_MainTex", "BloomBlurTex"},
         {{"GlobalBloomColor", UniformType::Vec4, {1, 1, 1, 1}},
          {"_BloomIntensity", UniformType::Float, {1.0f, 0, 0, 0}},
          {"_BloomThreshold", UniformType::Float, {0.12f, 0, 0, 0}}}},
        {kBloomNoBlurShader, ShaderKind::FullScreen, kFullScreenVs, kBloomNoBlurFs, {"_MainTex"}, {}},
    };
    // Returned by reference because FindShader gives out addresses of these elements; addresses
    // into a copy would dangle.
    return defs;
}

}  // namespace

// Compares the whole name, case included, in a plain walk over the few rows. The result belongs to
// the table: it stays valid until the program's static objects are destroyed, and the caller must
// not delete it.
const ShaderDef* FindShader(std::string_view name) {
    // The loop variable has to stay a reference: by value, the returned address would be that of a
    // local copy.
    for (const ShaderDef& d : All())
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace engine::render
