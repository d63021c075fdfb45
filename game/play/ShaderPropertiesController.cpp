/*
 * Turns a property into the engine's integer id and hands that id with the value to the engine's
 * global shader state. Each setter goes through GetID, which looks in the shared static map first
 * and asks the engine by name only on a miss. Clearing the map makes the next call ask again.
 */
#include "game/play/ShaderPropertiesController.h"

#include <utility>

#include "engine/render/Material.h"

const char* ShaderPropertiesController::NameOf(ShaderProperty property) {
    switch (property) {
        case ShaderProperty::_MainTex: return "_MainTex";
        case ShaderProperty::_Color: return "_Color";
        case ShaderProperty::_Black: return "_Black";
        case ShaderProperty::_Invert: return "_Invert";
        case ShaderProperty::_ColorIntensity: return "_ColorIntensity";
        case ShaderProperty::_MainTexColor: return "_MainTexColor";
        case ShaderProperty::_ShadowColor: return "_ShadowColor";
    }
    // Reached by a value cast from outside the enumeration. The switch has no default case, so
    // compilers can warn when a new enumerator has no name here.
    return "";
}

// A found id is returned without comparing it to the engine's, so an entry written into the map
// from outside decides where the setters write.
int ShaderPropertiesController::GetID(ShaderProperty property) {
    if (auto it = query.find(property); it != query.end()) return it->second;
    const int id = engine::Shader::PropertyToID(NameOf(property));
    query.emplace(property, id);
    return id;
}

void ShaderPropertiesController::SetGlobalTexture(ShaderProperty property, std::shared_ptr<engine::RenderTexture> value) {
    engine::Shader::SetGlobalTexture(GetID(property), std::move(value));
}

void ShaderPropertiesController::SetGlobalVector(ShaderProperty property, engine::Vector4 value) {
    engine::Shader::SetGlobalVector(GetID(property), value);
}

void ShaderPropertiesController::SetGlobalFloat(ShaderProperty property, float value) {
    engine::Shader::SetGlobalFloat(GetID(property), value);
}

void ShaderPropertiesController::SetGlobalColor(ShaderProperty property, engine::Color value) {
    engine::Shader::SetGlobalColor(GetID(property), value);
}
