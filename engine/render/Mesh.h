#pragma once
// Geometry that game code builds itself (path roads, trails): positions, optional colours, triangles.
// Renderers upload it when `version` changes.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Mesh;

// Fills a mesh when it is read rather than each time its inputs change (a mesh only pictures use).
class MeshSource {
public:
    virtual void FillMesh(Mesh& mesh) = 0;

protected:
    ~MeshSource() = default;
};

struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;  // empty, or one per vertex
    std::vector<Vector2> uv;    // empty, or one per vertex
    std::vector<std::uint32_t> indices;  // triangles
    std::uint64_t version = 0;

    void Clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        indices.clear();
        ++version;
    }
    void MarkChanged() { ++version; }

    // Set by a source whose inputs changed; whoever reads the geometry calls Ready() first.
    MeshSource* pending = nullptr;
    void Ready() {
        if (MeshSource* source = pending) {
            pending = nullptr;
            source->FillMesh(*this);
        }
    }
};

}  // namespace engine
