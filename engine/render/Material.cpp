/*
 * Keeps shader values under interned name ids, per material and in one process-wide set of
 * globals. A material searches small vectors from front to back, while the globals sit in hash
 * maps behind a single accessor. Floats, colours and vectors share the same Vector4 storage, so a
 * property written as one kind can be read as another.
 */
#include "engine/render/Material.h"

#include <unordered_map>

namespace engine {

using render::InternName;
using render::NameId;

void Material::SetVector(std::string_view name, Vector4 v) {
    NameId id = InternName(name);
    // Overwriting in place keeps one entry per id, which FindValue relies on as it stops at the
    // first match.
    for (auto& [k, value] : values_)
        if (k == id) {
            value = v;
            return;
        }
    values_.emplace_back(id, v);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture) {
    NameId id = InternName(name);
    for (auto& [k, value] : textures_)
        if (k == id) {
            value = std::move(texture);
            return;
        }
    textures_.emplace_back(id, std::move(texture));
}

bool Material::HasProperty(std::string_view name) const {
    NameId id = InternName(name);
    // A texture entry counts even when it holds null, because FindTexture points at the entry, not
    // at the texture.
    return FindValue(id) || FindTexture(id);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const Vector4* v = FindValue(InternName(name));
    return v ? v->x : fallback;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    const Vector4* v = FindValue(InternName(name));
    return v ? Color{v->x, v->y, v->z, v->w} : fallback;
}

std::shared_ptr<RenderTexture> Material::GetTexture(std::string_view name) const {
    const auto* t = FindTexture(InternName(name));
    return t ? *t : nullptr;
}

// Replaces and does not merge: properties that only this material had are gone. The textures
// themselves stay shared between both.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    values_ = other.values_;
    textures_ = other.textures_;
}

// The pointer goes into the vector, so adding a new property afterwards may leave it dangling.
const Vector4* Material::FindValue(NameId id) const {
    for (auto& [k, v] : values_)
        if (k == id) return &v;
    return nullptr;
}

const std::shared_ptr<RenderTexture>* Material::FindTexture(NameId id) const {
    for (auto& [k, v] : textures_)
        if (k == id) return &v;
    return nullptr;
}

namespace {
struct Globals {
    std::unordered_map<NameId, Vector4> values;
    std::unordered_map<NameId, std::shared_ptr<RenderTexture>> textures;
};
// Built on first use, so the globals don't depend on the order of static initialisation.
Globals& TheGlobals() {
    static Globals g;
    return g;
}
}  // namespace

void Shader::SetGlobalVector(int id, Vector4 v) { TheGlobals().values[static_cast<NameId>(id)] = v; }
void Shader::SetGlobalTexture(int id, std::shared_ptr<RenderTexture> t) {
    TheGlobals().textures[static_cast<NameId>(id)] = std::move(t);
}
Vector4 Shader::GetGlobalVector(int id) {
    const Vector4* v = FindGlobal(static_cast<NameId>(id));
    return v ? *v : Vector4{};
}
const Vector4* Shader::FindGlobal(NameId id) {
    auto& g = TheGlobals();
    auto it = g.values.find(id);
    return it == g.values.end() ? nullptr : &it->second;
}
std::shared_ptr<RenderTexture> Shader::GetGlobalTexture(int id) {
    auto& g = TheGlobals();
    auto it = g.textures.find(static_cast<NameId>(id));
    return it == g.textures.end() ? nullptr : it->second;
}
void Shader::ResetGlobals() {
    TheGlobals().values.clear();
    TheGlobals().textures.clear();
}

}  // namespace engine
