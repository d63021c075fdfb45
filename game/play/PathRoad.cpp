/*
 * Turns timed angles into a road that scrolls towards the rider. Build sorts the nodes, sets them
 * on a circle with time as depth and smooths them into a line, along which both Init methods place
 * the road notes. From then on Update moves the whole road by the clock, while RefreshLine pulls
 * distant points towards the axis and rewrites the ribbon. The full-width line, the drawn line and
 * the ribbon's side vectors share one index, so they have to be rebuilt together. A road without
 * nodes gives itself back on its next Update.
 */
#include "game/play/PathRoad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Injector.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shaders.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/NoteAgent.h"
#include "game/play/NoteBehaviour_Path.h"

using engine::Vector2;
using engine::Vector3;
using ZelkorGames::GameSystem::ApplicationController;

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDefaultFar = 20.f;  // 25 / 1.25, the play's usual depth per second

// (a.x, a.y) turned towards (b.x, b.y) around the axis by the share t of the shorter arc, its length moving
// from |a| to |b|: the spherical interpolation of two vectors of the steering plane.
Vector2 PlaneSlerp(Vector2 a, Vector2 b, float t) {
    const float la = a.Magnitude(), lb = b.Magnitude();
    // A vector this close to the axis has no usable direction, and the division below needs a real
    // length.
    if (la < 1e-5f || lb < 1e-5f) return Vector2::Lerp(a, b, t);
    const float cross = a.x * b.y - a.y * b.x, dot = a.x * b.x + a.y * b.y;
    // The signed angle lies within half a turn either way, which picks the shorter arc. From (5,
    // 0) to (0, 5) with t = 0.5 it is 90 degrees, so the turn is 45 and the result about (3.54,
    // 3.54).
    const float turn = std::atan2(cross, dot) * t;
    const float c = std::cos(turn), s = std::sin(turn);
    const Vector2 dir{(a.x * c - a.y * s) / la, (a.x * s + a.y * c) / la};
    return dir * (la + (lb - la) * t);
}

}  // namespace

// Depth counts in the lengths but not in the product, so a stretch with no turn is divided too:
// (5, 0, 0) to (5, 0, 20) gives about 0.24, or 76 degrees, and 8 steps of 10. unitAngle has to be
// above zero.
int PathRoad::SmoothingSteps(Vector3 p, Vector3 q, float unitAngle) {
    const Vector3 pn = p.Normalized(), qn = q.Normalized();
    // Rounding can take the product of two unit vectors just past ±1, where acos has no value.
    const float d = std::clamp(pn.x * qn.x + pn.y * qn.y, -1.f, 1.f);
    return static_cast<int>(std::ceil(std::fabs(std::acos(d) * kRadToDeg) / unitAngle));
}

// Each pair adds its start and the k - 1 points between, leaving its end to the next pair; the
// last point is therefore added once after the loop. A k of 0 or 1 adds nothing between.
std::vector<Vector3> PathRoad::Smooth(const std::vector<Vector3>& raw, float unitAngle) {
    std::vector<Vector3> out;
    if (raw.empty()) return out;
    out.reserve(raw.size() * 2);
    for (std::size_t i = 0; i + 1 < raw.size(); ++i) {
        const Vector3 p = raw[i], q = raw[i + 1];
        out.push_back(p);
        const int k = SmoothingSteps(p, q, unitAngle);
        for (int j = 1; j < k; ++j) {
            const float t = static_cast<float>(j) / static_cast<float>(k);
            const Vector2 xy = PlaneSlerp({p.x, p.y}, {q.x, q.y}, t);
            out.push_back({xy.x, xy.y, p.z + (q.z - p.z) * t});
        }
    }
    out.push_back(raw.back());
    return out;
}

std::optional<Vector3> PathRoad::LinePointAtDepth(const std::vector<Vector3>& byDepth, float z) {
    if (byDepth.empty()) return std::nullopt;
    std::size_t a = 0;
    // Ends on the last point not beyond z, and on the later one where depths are equal. A z before
    // the line leaves a at 0, and the clamp below then gives the first point.
    for (std::size_t i = 0; i < byDepth.size() && z >= byDepth[i].z; ++i) a = i;
    // A z at the very depth of the last point already gives none, so a line of one point never
    // gives any.
    if (a + 1 >= byDepth.size()) return std::nullopt;
    const Vector3 p = byDepth[a], q = byDepth[a + 1];
    const float u = q.z == p.z ? 0.f : std::clamp((z - p.z) / (q.z - p.z), 0.f, 1.f);
    return Vector3::Lerp(p, q, u);
}

float PathRoad::far() const {
    const float f = mainGamePlayData ? mainGamePlayData->note_far() : kDefaultFar;
    // Depth stands for time, so the rate has to be finite and above zero: zero would put all nodes
    // at one depth, and infinity times the first node's offset of 0 is not a number.
    return std::isfinite(f) && f > 0.f ? f : kDefaultFar;
}

Vector3 PathRoad::GetDestinationByPathTrack(float pathAngle) const {
    return {r * std::cos(pathAngle), r * std::sin(pathAngle), 0.f};
}

void PathRoad::VisitInjections(engine::Injector& injector) { injector.Field(mainGamePlayData); }

// Without a child of this name both references stay unset, and the code that uses them checks for
// that.
void PathRoad::Awake() {
    if (engine::Transform* view = transform()->Find("View")) {
        viewRoot = engine::Ref<engine::GameObject>(view->gameObject());
        lineRenderer = engine::Ref<engine::MeshRenderer>(view->gameObject()->GetComponent<engine::MeshRenderer>());
    }
}

void PathRoad::OnEnable() {
    if (!mainGamePlayData && ApplicationController::Instance) ApplicationController::Instance->ResolveInjection(*this);
}

PathRoad::Built PathRoad::Build(std::vector<PathNoteData> nodes, bool tutorial) {
    isForTutorial = tutorial;
    // The sheet's order can put equal or earlier times later; the road is built in time order, ties kept.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const PathNoteData& a, const PathNoteData& b) { return a.beatTime < b.beatTime; });
    noteDatas = std::move(nodes);
    Built built;
    // A pooled road can hold the line of its last use, so an empty build clears it and its mesh
    // too.
    if (noteDatas.empty()) {
        linePositionCache.clear();
        linePositions_.clear();
        BuildRibbon();
        return built;
    }
    const float depthPerSecond = far();
    const float t0 = noteDatas.front().beatTime;
    built.raw.reserve(noteDatas.size());
    for (const PathNoteData& node : noteDatas)
        built.raw.push_back(
            {r * std::cos(node.path_angle), r * std::sin(node.path_angle), depthPerSecond * (node.beatTime - t0)});
    built.tMin = noteDatas.front().beatTime;
    built.tMax = noteDatas.back().beatTime;
    linePositionCache = Smooth(built.raw);
    linePositions_ = linePositionCache;
    // Makes the next RefreshLine run even if the road stands at the depth where the previous line
    // was last refreshed.
    refreshed_ = false;
    BuildRibbon();
    return built;
}

namespace {

struct RoadNotePlace {
    float beatTime;
    Vector3 destination;
};

// The road notes every `interval` seconds along the line, then the closing note at the last node.
std::vector<RoadNotePlace> RoadNotePlaces(const std::vector<Vector3>& line, const std::vector<Vector3>& raw, float tMin,
                                          float tMax, float interval, float depthPerSecond) {
    std::vector<RoadNotePlace> places;
    if (raw.empty()) return places;
    std::vector<Vector3> byDepth = line;
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
    // The negated test also catches an interval that is not a number.
    if (!(interval > 0.f)) interval = 0.1f;  // a step of 0 would never leave the line
    // With 0.1 seconds and a rate of 20, a road 0.25 seconds long is 5 deep and is read at 0, 2
    // and 4; 6 is past the end, so the closing note follows at 0.25. A single node yields the
    // closing note alone.
    for (float s = 0.f;; s += interval) {
        const auto point = PathRoad::LinePointAtDepth(byDepth, s * depthPerSecond);
        if (!point) break;
        places.push_back({tMin + s, {point->x, point->y, 0.f}});
    }
    places.push_back({tMax, {raw.back().x, raw.back().y, 0.f}});
    return places;
}

}  // namespace

std::vector<std::shared_ptr<NoteAgent_Path>> PathRoad::Init(std::vector<PathNoteData> nodes) {
    const Built built = Build(std::move(nodes), false);
    const auto places =
        RoadNotePlaces(linePositionCache, built.raw, built.tMin, built.tMax, spawnTimeInterval, far());
    std::vector<std::shared_ptr<NoteAgent_Path>> agents;
    agents.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i)
        agents.push_back(std::make_shared<NoteAgent_Path>(places[i].beatTime, places[i].destination,
                                                          noteBehaviour_Path_Template.get(), this, false,
                                                          i + 1 == places.size(), isForTutorial));
    if (!agents.empty()) agents.front()->isFirst = true;
    return agents;
}

std::vector<NoteBehaviour_Path*> PathRoad::Init_ForTutorial(std::vector<PathNoteData> nodes) {
    const Built built = Build(std::move(nodes), true);
    const auto places =
        RoadNotePlaces(linePositionCache, built.raw, built.tMin, built.tMax, spawnTimeInterval, far());
    std::vector<NoteBehaviour_Path*> notes;
    if (!noteBehaviour_Path_Template) return notes;
    notes.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto* note = ZelkorGames::ObjectPoolManager::GetObject<NoteBehaviour_Path>(
            noteBehaviour_Path_Template.get(), Vector3::Zero(), engine::Quaternion::Identity(), nullptr);
        if (!note) continue;
        note->Init(places[i].beatTime, places[i].destination);
        note->SetIsTutorialUse(true);
        note->SetParentPathRoad(this);
        // Asks for the first note obtained, not for index 0, so the mark moves on when the pool
        // gives none for an earlier place.
        note->SetIsFirst(notes.empty());
        note->SetIsLast(i + 1 == places.size());
        notes.push_back(note);
    }
    return notes;
}

void PathRoad::WaitForShow() {
    waitingForShow_ = true;
    SetEnabled(false);
}

void PathRoad::Show() {
    waitingForShow_ = false;
    SetEnabled(true);
}

void PathRoad::OnReUse() {
    waitingForShow_ = false;
    SetEnabled(true);
}

float PathRoad::Clock() const { return mainGamePlayData ? mainGamePlayData->gameTimeCounter : 0.f; }

bool PathRoad::ShouldGo() const {
    // Also keeps Update from reading the first node of an empty list.
    if (noteDatas.empty()) return true;
    if (Clock() > noteDatas.back().beatTime + 1.f) return true;
    if (auto* app = ApplicationController::Instance; app && !app->isInGame()) return true;
    return isForTutorial && !MainGamePlayData::isGameReady;
}

void PathRoad::Update() {
    if (ShouldGo()) {
        RecoverSelf();
        return;
    }
    const float now = Clock();
    const float t0 = noteDatas.front().beatTime;
    if (MainGamePlayData::isGameReady && t0 - now <= minShowTime) {
        if (viewRoot && !viewRoot->activeSelf()) {
            viewRoot->SetActive(true);
            transformCache()->SetRotation(engine::Quaternion::Identity());
        }
        // 1.5 seconds early at a rate of 20 the road stands at 30, reaches 0 at its first node's
        // time and then goes negative. RefreshLine reads this depth, so the move comes first.
        transformCache()->SetPosition({0.f, 0.f, (t0 - now) * far()});
        RefreshLine();
    } else if (viewRoot && viewRoot->activeSelf()) {
        viewRoot->SetActive(false);
    }
}

void PathRoad::RefreshLine() {
    const float depth = transformCache()->position().z;
    if (refreshed_ && depth == lastRefreshDepth_) return;  // the clock stood still
    refreshed_ = true;
    lastRefreshDepth_ = depth;
    const float showDistance = far() * minShowTime;
    for (std::size_t i = 0; i < linePositionCache.size(); ++i) {
        const Vector3 p = linePositionCache[i];
        // w runs from 0 at the show distance to 1 at the rider. If that distance is 30, a point 15
        // away has w = 0.5, which the template's curve raises to 0.75. Points behind the rider
        // exceed 1 and keep their full width, as do all points when there is no show distance.
        const float w = showDistance > 0.f ? 1.f - (depth + p.z) / showDistance : 2.f;
        float c = 1.f;
        if (w < 0.f)
            c = 0.f;
        else if (w <= 1.f)
            c = stretchXYCurve ? stretchXYCurve(w) : w;
        linePositions_[i] = {p.x * c, p.y * c, p.z};
    }
    UpdateRibbon();
}

Vector3 PathRoad::GetCurrentCurvePos() const {
    const auto& line = linePositions_;
    if (line.empty()) return Vector3::Zero();
    const float depth = transform()->position().z;
    std::size_t at = 0;
    // Searches back from the far end for the last point behind the rider. Stopping at 1 keeps the
    // unsigned index from wrapping, and 0 stands when nothing is found.
    for (std::size_t i = line.size() - 1; i >= 1; --i)
        if (line[i].z + depth < 0.f) {
            at = i;
            break;
        }
    if (at + 1 == line.size()) return line[at];
    const float c = line[at].z + depth, e = line[at + 1].z + depth;
    // Depths of -2 and 6 give 0.25. When the whole road is still ahead, c is not negative and the
    // clamp gives the first point.
    const float u = c == e ? 0.f : std::clamp((0.f - c) / (e - c), 0.f, 1.f);
    const Vector3 p = Vector3::Lerp(line[at], line[at + 1], u);
    return {p.x, p.y, 0.f};
}

void PathRoad::BuildRibbon() {
    if (!mesh_) mesh_ = std::make_shared<engine::Mesh>();
    if (lineRenderer) lineRenderer->customMesh = mesh_;
    engine::Mesh& mesh = *mesh_;
    const std::size_t n = linePositionCache.size();
    mesh.vertices.assign(n * 2, Vector3::Zero());
    mesh.colors.clear();
    mesh.uv.resize(n * 2);
    mesh.indices.clear();
    ribbonSide_.resize(n);
    float along = 0.f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = linePositionCache[i];
        const float m = std::sqrt(p.x * p.x + p.y * p.y);
        // Across the road on the tube's wall: perpendicular to the point's direction from the axis.
        ribbonSide_[i] = m > 1e-5f ? Vector3{-p.y / m, p.x / m, 0.f} : Vector3{1.f, 0.f, 0.f};
        // Measured on the full-width line, so the texture coordinates need no change while the
        // drawn line grows.
        if (i > 0) along += Vector3::Distance(p, linePositionCache[i - 1]);
        mesh.uv[2 * i] = {0.f, along};
        mesh.uv[2 * i + 1] = {1.f, along};
        if (i + 1 < n) {
            const auto v = static_cast<std::uint32_t>(2 * i);
            // Two triangles, both wound the same way, join this pair of vertices to the next: 0,
            // 1, 2 and 1, 3, 2 for the first point. The last point starts none.
            mesh.indices.insert(mesh.indices.end(), {v, v + 1, v + 2, v + 1, v + 3, v + 2});
        }
    }
    UpdateRibbon();
}

void PathRoad::UpdateRibbon() {
    if (!mesh_ || !engine::Mesh::picturesDrawn()) return;  // nobody will read the mesh
    engine::Mesh& mesh = *mesh_;
    const std::size_t n = std::min(linePositions_.size(), ribbonSide_.size());
    if (mesh.vertices.size() < n * 2) return;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = linePositions_[i];
        const Vector3 full = linePositionCache[i];
        const float fullRadius = std::sqrt(full.x * full.x + full.y * full.y);
        // The ribbon narrows with the point as it grows out of the axis.
        const float share = fullRadius > 1e-5f ? std::sqrt(p.x * p.x + p.y * p.y) / fullRadius : 1.f;
        // A point drawn at half its full radius gets half the width, 0.275 instead of 0.55 to each
        // side.
        const Vector3 side = ribbonSide_[i] * (ribbonHalfWidth * share);
        mesh.vertices[2 * i] = p - side;
        mesh.vertices[2 * i + 1] = p + side;
    }
    mesh.MarkChanged();
}

PathRoad* PathRoad::CreateTemplate(engine::World& world, NoteBehaviour_Path* noteTemplate) {
    engine::GameObject* root = world.CreateTemplate("PathRoad");
    engine::GameObject* view = world.CreateTemplate("View");
    view->transform()->SetParent(root->transform(), false);
    auto* ribbon = view->AddComponent<engine::MeshRenderer>();
    ribbon->color = {0.35f, 0.95f, 0.85f, 0.75f};
    ribbon->emission = {0.15f, 0.55f, 0.5f, 1.f};
    // Every road shares one material, which shines while the rider rides.
    static const auto shine = std::make_shared<engine::Material>(engine::render::kRoadShineShader);
    ribbon->material = shine;
    // Starts hidden, so the first Update within the show time switches it on and resets the
    // rotation.
    view->SetActive(false);
    auto* road = root->AddComponent<PathRoad>();
    road->noteBehaviour_Path_Template = engine::Ref<NoteBehaviour_Path>(noteTemplate);
    // The far end grows out of the axis quickly, then settles on the tube.
    road->stretchXYCurve = [](float w) { return 1.f - (1.f - w) * (1.f - w); };
    road->Awake();
    return road;
}
