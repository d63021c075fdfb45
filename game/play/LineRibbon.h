#pragma once
// A line of points drawn as a thin ribbon into the MeshRenderer of its object (the renderer has no lines):
// the points are kept as given and the ribbon's mesh is rewritten in place, so a line that keeps its length
// allocates nothing once warmed up. The mesh is written when it is read (drawn), from the points, width and
// placement as they were when the points were set, so a run that draws nothing never builds it.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

class LineRibbon : public engine::Cloneable<LineRibbon>, private engine::MeshSource {
public:
    float width = 0.1f;
    // Points in world space (drawn through the object's transform), else in the object's own space.
    bool useWorldSpace = true;
    // The ribbon faces along this axis (the game camera looks along +z).
    engine::Vector3 faceAxis{0.f, 0.f, 1.f};

    LineRibbon() = default;
    // A copy draws into a mesh of its own.
    LineRibbon(const LineRibbon& other);
    ~LineRibbon() override;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // The drawn point; the zero vector outside the line.
    engine::Vector3 GetPosition(int index) const;
    const std::vector<engine::Vector3>& positions() const { return positions_; }
    void SetPositions(const std::vector<engine::Vector3>& points);

    // The renderer that draws the ribbon (found on the object, or added); its customMesh is the ribbon.
    engine::MeshRenderer* meshRenderer();
    // The ribbon's mesh, written first if the points changed since it was last read.
    const std::shared_ptr<engine::Mesh>& mesh() const {
        if (mesh_) mesh_->Ready();
        return mesh_;
    }

    void Awake() override;

private:
    // Takes what the mesh is built from now and leaves the building to the mesh's first reader.
    void Rebuild();
    void FillMesh(engine::Mesh& m) override;

    std::vector<engine::Vector3> positions_;
    // As they were at the last Rebuild.
    float builtWidth_ = 0.1f;
    engine::Vector3 builtFace_{0.f, 0.f, 1.f};
    bool toLocal_ = false;
    engine::Vector3 toLocalCol_[3];
    engine::Vector3 toLocalOffset_{};
    std::shared_ptr<engine::Mesh> mesh_;
    engine::Ref<engine::MeshRenderer> renderer_;
};
