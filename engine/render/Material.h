#pragma once
// A material as a property bag: a shader by name and named values (floats, colours and vectors, textures).
// Renderers share one material between many objects; changing it changes them all.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shaderName = "Tuneway/Lit") : shader(std::move(shaderName)) {}

    std::string shader;

    void SetFloat(std::string_view name, float value) { SetVector(name, {value, 0.f, 0.f, 0.f}); }
    void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    void SetVector(std::string_view name, Vector4 v);
    void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture);
    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    std::shared_ptr<RenderTexture> GetTexture(std::string_view name) const;
    // Takes every value of the other material (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

    // For the renderer: values and textures by interned name.
    const Vector4* FindValue(render::NameId id) const;
    const std::shared_ptr<RenderTexture>* FindTexture(render::NameId id) const;
    const std::vector<std::pair<render::NameId, std::shared_ptr<RenderTexture>>>& textures() const { return textures_; }

private:
    std::vector<std::pair<render::NameId, Vector4>> values_;
    std::vector<std::pair<render::NameId, std::shared_ptr<RenderTexture>>> textures_;
};

// Values every shader can read when its material doesn't set them (Shader.SetGlobal…); main thread only.
class Shader {
public:
    static int PropertyToID(std::string_view name) { return static_cast<int>(render::InternName(name)); }
    static void SetGlobalFloat(std::string_view name, float v) { SetGlobalVector(PropertyToID(name), {v, 0.f, 0.f, 0.f}); }
    static void SetGlobalFloat(int id, float v) { SetGlobalVector(id, {v, 0.f, 0.f, 0.f}); }
    static void SetGlobalColor(std::string_view name, Color c) { SetGlobalColor(PropertyToID(name), c); }
    static void SetGlobalColor(int id, Color c) { SetGlobalVector(id, {c.r, c.g, c.b, c.a}); }
    static void SetGlobalVector(std::string_view name, Vector4 v) { SetGlobalVector(PropertyToID(name), v); }
    static void SetGlobalVector(int id, Vector4 v);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<RenderTexture> t) {
        SetGlobalTexture(PropertyToID(name), std::move(t));
    }
    static void SetGlobalTexture(int id, std::shared_ptr<RenderTexture> t);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalVector(PropertyToID(name)).x; }
    static Color GetGlobalColor(std::string_view name) {
        Vector4 v = GetGlobalVector(PropertyToID(name));
        return {v.x, v.y, v.z, v.w};
    }
    static Vector4 GetGlobalVector(int id);
    static const Vector4* FindGlobal(render::NameId id);
    static std::shared_ptr<RenderTexture> GetGlobalTexture(int id);
    // Forgets every global value (tests).
    static void ResetGlobals();
};

}  // namespace engine
