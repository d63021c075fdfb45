/*
 * Keeps the points of a line and writes them into a ribbon mesh on demand. Setting points records
 * the width, facing and world-to-local map of that moment and marks the mesh as pending on this
 * line. The geometry is worked out from that record in FillMesh, when a reader asks the mesh to be
 * ready. Later changes to width or transform therefore show only after the next Rebuild.
 */
#include "game/play/LineRibbon.h"

using engine::Vector3;

// The mesh, the renderer and the recorded build values stay at their defaults, so the copy has
// nothing to draw until its own Rebuild runs.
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

// Ready has to run here, while the points still exist; a pending pointer left behind would outlive
// the line it points to.
LineRibbon::~LineRibbon() {
    // A renderer may keep the mesh after this line is gone: leave it built.
    if (mesh_ && mesh_->pending == this) mesh_->Ready();
}

void LineRibbon::Rebuild() {
    meshRenderer();
    if (!engine::Mesh::picturesDrawn()) {
        // Nobody will read the mesh: leave it as it is, not to be built from these points later.
        if (mesh_->pending == this) mesh_->pending = nullptr;
        return;
    }
    builtWidth_ = width;
    builtFace_ = faceAxis;
    const engine::Transform* t = transform();
    // With fewer than two points FillMesh clears the mesh, so no map is needed.
    toLocal_ = useWorldSpace && t && positions_.size() >= 2;
    if (toLocal_) {
        // The world -> local map, composed from the root down in the steps of Transform::InverseTransformPoints.
        Vector3 col[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
        Vector3 offset{};
        std::vector<const engine::Transform*> chain;
        for (const engine::Transform* c = t; c; c = c->parent()) chain.push_back(c);
        // A zero scale on an axis flattens it to 0 instead of giving infinities.
        auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const engine::Transform& c = **it;
            const engine::Quaternion inverse = c.localRotation().Inverse();
            const Vector3 scale = c.localScale();
            Vector3 level[3];
            for (int j = 0; j < 3; ++j) {
                const Vector3 r = inverse * (j == 0 ? Vector3::Right() : j == 1 ? Vector3::Up() : Vector3::Forward());
                level[j] = {div(r.x, scale.x), div(r.y, scale.y), div(r.z, scale.z)};
            }
            auto apply = [&level](Vector3 v) { return level[0] * v.x + level[1] * v.y + level[2] * v.z; };
            // Only the offset takes the position; the columns are directions. One unrotated,
            // unscaled level at (3,0,0) gives offset (-3,0,0), so world (3,1,0) becomes (0,1,0).
            offset = apply(offset - c.localPosition());
            for (Vector3& v : col) v = apply(v);
        }
        for (int j = 0; j < 3; ++j) toLocalCol_[j] = col[j];
        toLocalOffset_ = offset;
    }
    mesh_->pending = this;
    mesh_->MarkChanged();
}

void LineRibbon::FillMesh(engine::Mesh& m) {
    const std::size_t n = positions_.size();
    if (n < 2) {
        m.vertices.clear();
        m.indices.clear();
        return;
    }
    const float half = builtWidth_ * 0.5f;
    m.vertices.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = positions_[i];
        // Inner points use the direction between both neighbours, end points their one segment.
        const Vector3 along = positions_[i + 1 < n ? i + 1 : i] - positions_[i > 0 ? i - 1 : i];
        Vector3 side = Vector3::Cross(along, builtFace_).Normalized();
        // The cross product is zero when the line runs along the face axis or neighbours coincide,
        // hence two fallbacks.
        if (side == Vector3{}) side = Vector3::Cross(along, Vector3::Up()).Normalized();
        if (side == Vector3{}) side = Vector3::Right();
        m.vertices[2 * i] = p - side * half;
        m.vertices[2 * i + 1] = p + side * half;
    }
    // The width was applied in world units, so the object's scale does not change it.
    if (toLocal_)
        for (Vector3& v : m.vertices) {
            const Vector3 p = v;
            v = toLocalCol_[0] * p.x + toLocalCol_[1] * p.y + toLocalCol_[2] * p.z + toLocalOffset_;
        }
    // Six indices a segment: three points give 12. The early return keeps n - 1 from wrapping.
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
}
