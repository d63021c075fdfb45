#pragma once
// Sets global shader values by a small fixed set of property names, asking the engine for each name's id once.
#include <map>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

class ShaderPropertiesController {
public:
    enum class ShaderProperty : int {
        _MainTex = 0,
        _Color = 1,
        _Black = 2,
        _Invert = 3,
        _ColorIntensity = 4,
        _MainTexColor = 5,
        _ShadowColor = 6,
    };

    // Ids asked of the engine so far.
    static inline std::map<ShaderProperty, int> query;

    // The property's name as written in the enumeration; empty for a value outside it.
    static const char* NameOf(ShaderProperty property);
    static int GetID(ShaderProperty property);
    static void SetGlobalTexture(ShaderProperty property, std::shared_ptr<engine::RenderTexture> value);
    static void SetGlobalVector(ShaderProperty property, engine::Vector4 value);
    static void SetGlobalFloat(ShaderProperty property, float value);
    static void SetGlobalColor(ShaderProperty property, engine::Color value);
};
