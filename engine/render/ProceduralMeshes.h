#pragma once
// The renderer's own shapes, built once by code (no outside models): notes and their marks and digits,
// coins, beads, the rider, the road and the scenery. All live in one vertex and one index list, so the
// renderer keeps them in one static buffer and draws them by ranges.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;     // zero: unlit (the colour as it is)
    std::uint32_t color;  // RGBA8, R in the lowest byte
    float glow;           // 0..1: how much this vertex shines (emissive edges)
};
static_assert(sizeof(MeshVertex) == 32);

struct MeshRange {
    std::uint32_t firstIndex = 0, indexCount = 0;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    Vector3 center;  // bounding sphere in the mesh's own space
    float radius = 0.f;
};

class ProceduralMeshes {
public:
    static const ProceduralMeshes& Get();

    // -1 for a name that is not one of the shapes.
    int Find(std::string_view name) const;
    int cube() const { return cube_; }
    int noteMark() const { return noteMark_; }
    int digit(int d) const { return digits_[static_cast<std::size_t>(d % 10)]; }
    const MeshRange& range(int id) const { return ranges_.at(static_cast<std::size_t>(id)); }
    const std::string& name(int id) const { return names_.at(static_cast<std::size_t>(id)); }
    std::size_t count() const { return ranges_.size(); }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }  // absolute vertex numbers

    // The vertex positions of a shape (an unknown name gives the cube's), for per-vertex colour streams.
    std::vector<Vector3> Positions(std::string_view name) const;

private:
    ProceduralMeshes();
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<MeshRange> ranges_;
    std::vector<std::string> names_;
    int cube_ = 0, noteMark_ = 0;
    int digits_[10] = {};
};

std::uint32_t PackColor(Color c);

// The rider's body mesh stands with its feet at its origin; its head's origin sits this high above them.
inline constexpr float kRiderHeadHeight = 0.82f;

}  // namespace engine::render
