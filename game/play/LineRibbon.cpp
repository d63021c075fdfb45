#include "game/play/LineRibbon.h"

using engine::Vector3;

LineRibbon::LineRibbon(const LineRibbon& other)
    : Cloneable(other), width(other.width), useWorldSpace(other.useWorldSpace), faceAxis(other.faceAxis),
      positions_(other.positions_) {}

Vector3 LineRibbon::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3{};
}

void LineRibbon::SetPositions(const std::vector<Vector3>& points) {
    positions_.assign(points.begin(), points.end());
    Rebuild();
}

engine::MeshRenderer* LineRibbon::meshRenderer() {
    // A copied renderer still points at the original's mesh: give it this line's own.
    if (!renderer_ || renderer_->gameObject() != gameObject()) {
        engine::MeshRenderer* r = GetComponent<engine::MeshRenderer>();
        if (!r && gameObject()) r = gameObject()->AddComponent<engine::MeshRenderer>();
        renderer_ = engine::Ref<engine::MeshRenderer>(r);
    }
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    if (renderer_ && renderer_->customMesh != mesh_) renderer_->customMesh = mesh_;
    return renderer_.get();
}

void LineRibbon::Awake() { Rebuild(); }

void LineRibbon::Rebuild() {
    meshRenderer();
    engine::Mesh& m = *mesh_;
    const std::size_t n = positions_.size();
    if (n < 2) {
        m.vertices.clear();
        m.indices.clear();
        m.MarkChanged();
        return;
    }
    const engine::Transform* t = transform();
    const float half = width * 0.5f;
    m.vertices.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = positions_[i];
        const Vector3 along = positions_[i + 1 < n ? i + 1 : i] - positions_[i > 0 ? i - 1 : i];
        Vector3 side = Vector3::Cross(along, faceAxis).Normalized();
        if (side == Vector3{}) side = Vector3::Cross(along, Vector3::Up()).Normalized();
        if (side == Vector3{}) side = Vector3::Right();
        m.vertices[2 * i] = p - side * half;
        m.vertices[2 * i + 1] = p + side * half;
    }
    if (useWorldSpace && t) t->InverseTransformPoints(m.vertices.data(), m.vertices.size());
    m.indices.resize(6 * (n - 1));
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const auto v = static_cast<std::uint32_t>(2 * i);
        std::uint32_t* q = &m.indices[6 * i];
        q[0] = v;
        q[1] = v + 1;
        q[2] = v + 2;
        q[3] = v + 1;
        q[4] = v + 3;
        q[5] = v + 2;
    }
    m.MarkChanged();
}
