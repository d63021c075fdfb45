#pragma once
// A shape drawn in the 3-D scene at its object's transform. The shape is either one of the renderer's
// procedural meshes, by name, or a mesh that game code built itself. Game code sets what it shows; the
// renderer draws it (an unknown name draws as a small cube, so nothing goes unseen).
//
// The procedural shapes (unit size about 1 at scale 1):
//   notes:   "NoteDisc" (shapeParam0: direction mark angle in degrees, below -360 for none; shapeParam1: the
//            count-down number, 0 for none), "TapRing", "Soda", "RoadBead", "NextNoteHint"
//            (the mark is a chevron that points along the note's +x at angle 0 and turns counter-clockwise as
//            seen by a camera looking along +z; notes face -z, towards the camera)
//   rider:   "RiderHead", "RiderBody", "RiderBoard"
//   road:    "MainRoad" (the road the rider rides, receding along +z)
//   scenery: "SceneryGrid", "SceneryPillars", "SceneryRings", "SceneryTube", "SceneryMountains",
//            "SceneryStars", "SceneryCity"
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    std::string mesh;                   // procedural mesh name; ignored when customMesh is set
    std::shared_ptr<Mesh> customMesh;   // built by game code
    Color color = Color::White();       // base colour (alpha below 1 blends)
    Color emission = Color::Clear();    // glow added on top (feeds the bloom)
    // Optional parameters of the procedural shape (for example a direction mark's angle in degrees, a
    // count-down number); each shape documents what it reads.
    float shapeParam0 = 0.f;
    float shapeParam1 = 0.f;
    // Optional: a shared material whose shader draws the shape (its "_Color" tints, "_EmissionColor" adds).
    std::shared_ptr<Material> material;
    // Optional per-vertex colours that replace the shape's own (one per vertex of the shape).
    std::shared_ptr<Mesh> additionalVertexStreams;
};

}  // namespace engine
