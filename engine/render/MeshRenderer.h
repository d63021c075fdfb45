#pragma once
// A shape drawn in the 3-D scene at its object's transform. The shape is either one of the renderer's
// procedural meshes, named (for example "NoteDisc", "TapRing", "Soda", "RoadBead", "RiderHead"), or a mesh that
// game code built itself. Game code sets what it shows; the renderer draws it.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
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
};

}  // namespace engine
