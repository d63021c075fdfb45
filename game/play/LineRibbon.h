#pragma once
// A line of points drawn as a thin ribbon into the MeshRenderer of its object (the renderer has no lines):
// the points are kept as given and the ribbon's mesh is rewritten in place, so a line that keeps its length
// allocates nothing once warmed up.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

class LineRibbon : public engine::Cloneable<LineRibbon> {
public:
    float width = 0.1f;
    // Points in world space (drawn through the object's transform), else in the object's own space.
    bool useWorldSpace = true;
    // The ribbon faces along this axis (the game camera looks along +z).
    engine::Vector3 faceAxis{0.f, 0.f, 1.f};

    LineRibbon() = default;
    // A copy draws into a mesh of its own.
    LineRibbon(const LineRibbon& other);

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // The drawn point; the zero vector outside the line.
    engine::Vector3 GetPosition(int index) const;
    const std::vector<engine::Vector3>& positions() const { return positions_; }
    void SetPositions(const std::vector<engine::Vector3>& points);

    // The renderer that draws the ribbon (found on the object, or added); its customMesh is the ribbon.
    engine::MeshRenderer* meshRenderer();
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

    void Awake() override;

private:
    void Rebuild();

    std::vector<engine::Vector3> positions_;
    std::shared_ptr<engine::Mesh> mesh_;
    engine::Ref<engine::MeshRenderer> renderer_;
};
