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

    // Off in a run that no renderer draws (headless): sources of meshes only pictures use may leave them as
    // they are. On by default (every renderer, every test).
    static bool picturesDrawn() { return picturesDrawn_; }
    static void SetPicturesDrawn(bool drawn) { picturesDrawn_ = drawn; }

    // Set by a source whose inputs changed; whoever reads the geometry calls Ready() first.
    MeshSource* pending = nullptr;
    void Ready() {
        if (MeshSource* source = pending) {
            pending = nullptr;
            source->FillMesh(*this);
        }
    }

private:
    inline static bool picturesDrawn_ = true;
};

}  // namespace engine
