#pragma once
// A path road: a curved ribbon on the inside of a tube of radius r around the depth axis, joined smoothly
// through its nodes, filled with road notes every spawnTimeInterval of music. It scrolls with the clock,
// grows out of the axis as it comes near and tells the rider's steering where it is at the rider's depth.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/ObjectPool.h"
#include "game/sheets/GameSheet.h"

namespace engine {
class MeshRenderer;
class World;
class Injector;
}  // namespace engine

class MainGamePlayData;
class NoteAgent_Path;
class NoteBehaviour_Path;

class PathRoad : public engine::Cloneable<PathRoad, ZelkorGames::PoolableObject> {
public:
    using PathStat = ::PathStat;
    using Curve = ZelkorGames::EaseUtility::AnimationCurve;

    // Draws the ribbon through the line's points in the road's local space (its mesh is built here).
    engine::Ref<engine::MeshRenderer> lineRenderer;
    float spawnTimeInterval = 0.1f;
    engine::Ref<NoteBehaviour_Path> noteBehaviour_Path_Template;
    std::vector<PathNoteData> noteDatas;
    bool isForTutorial = false;
    // The smoothed points at full width.
    std::vector<engine::Vector3> linePositionCache;
    static constexpr float unit_angle = 10.f;
    engine::Ref<engine::GameObject> viewRoot;
    MainGamePlayData* mainGamePlayData = nullptr;
    // Seconds before its first node that the road is shown.
    float minShowTime = 1.5f;
    // Width factor of a point as it comes within the show distance (0 at the far end, 1 at the rider).
    Curve stretchXYCurve;
    float r = 5.f;
    // Half the ribbon's width across the tube.
    float ribbonHalfWidth = 0.55f;

    // The line as drawn this frame (the line renderer's points).
    const std::vector<engine::Vector3>& linePositions() const { return linePositions_; }

    // Builds the road from its nodes (sorted by beat time, stably) and returns its road notes in order.
    std::vector<std::shared_ptr<NoteAgent_Path>> Init(std::vector<PathNoteData> noteDatas);
    // The same for the tutorial, which takes note objects at once.
    std::vector<NoteBehaviour_Path*> Init_ForTutorial(std::vector<PathNoteData> noteDatas);
    // The road at the rider's depth, as drawn.
    engine::Vector3 GetCurrentCurvePos() const;
    engine::Vector3 GetDestinationByPathTrack(float pathAngle) const;
    // Depth per second of clock (the play's note_far).
    float far() const;
    PathNoteData firstNote() const { return noteDatas.empty() ? PathNoteData{} : noteDatas.front(); }

    // The raw points joined by arcs of at most unit_angle degrees around the axis.
    static std::vector<engine::Vector3> Smooth(const std::vector<engine::Vector3>& raw, float unitAngle = unit_angle);
    // Arc steps between two raw points: ceil(angle between their directions / unitAngle), the directions taken
    // in three dimensions and compared in the steering plane.
    static int SmoothingSteps(engine::Vector3 p, engine::Vector3 q, float unitAngle = unit_angle);
    // The point of a line (ordered by depth) at depth z; none past its last point.
    static std::optional<engine::Vector3> LinePointAtDepth(const std::vector<engine::Vector3>& byDepth, float z);

    // Far from its time a road waits switched off, so it costs the frame nothing; the play's spawning
    // switches it on shortly before it shows (see PlayScene). Taken from the pool again, it is on.
    void WaitForShow();
    void Show();
    bool waitingForShow() const { return waitingForShow_; }
    // Play time at which the road appears (its first node less its show time).
    float showTime() const { return firstNote().beatTime - minShowTime; }

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnReUse() override;

    // A template with its view and ribbon renderer; the road notes come from `noteTemplate`.
    static PathRoad* CreateTemplate(engine::World& world, NoteBehaviour_Path* noteTemplate);

private:
    struct Built {
        std::vector<engine::Vector3> raw;
        float tMin = 0.f;
        float tMax = 0.f;
    };
    Built Build(std::vector<PathNoteData> nodes, bool tutorial);
    float Clock() const;
    bool ShouldGo() const;
    void RefreshLine();
    void BuildRibbon();
    void UpdateRibbon();

    std::vector<engine::Vector3> linePositions_;
    std::vector<engine::Vector3> ribbonSide_;  // across the tube at each point, unit length
    std::shared_ptr<engine::Mesh> mesh_;
    float lastRefreshDepth_ = 0.f;
    bool refreshed_ = false;
    bool waitingForShow_ = false;
};
