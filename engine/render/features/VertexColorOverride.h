#pragma once
// Gives one mesh its own vertex colour while it keeps sharing its shape and material: a copy of the mesh
// with only positions and colours, drawn as an extra vertex stream over the shared mesh. Our mesh renderer
// holds the shape itself, so `meshFilter` and `meshRenderer` name the same component.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

class VertexColorOverride : public engine::Cloneable<VertexColorOverride> {
public:
    engine::Ref<engine::MeshRenderer> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Color vertexColor = engine::Color::White();
    std::shared_ptr<engine::Mesh> meshEdited;
    std::vector<engine::Color> colorsEdited;
    std::int64_t lastFrameCount = 0;
    engine::Color lastApplyColor = engine::Color::White();

    VertexColorOverride() = default;
    VertexColorOverride(const VertexColorOverride& other);

    // The editor's reset: picks up the mesh renderer of its object.
    void Reset();
    void OnEnable() override;
    static void SetVertexColor(VertexColorOverride* vco, engine::Color color);
};
