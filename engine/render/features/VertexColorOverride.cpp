/*
 * Gives one mesh a uniform vertex colour through a private copy of its vertices, leaving the
 * shared mesh untouched. OnEnable fills that copy from the renderer's custom mesh or from a
 * procedural one, then SetVertexColor writes the colours and attaches the copy to the renderer.
 * Until OnEnable has made the copy, SetVertexColor does nothing.
 */
#include "engine/render/features/VertexColorOverride.h"

#include "engine/core/Time.h"
#include "engine/render/ProceduralMeshes.h"

VertexColorOverride::VertexColorOverride(const VertexColorOverride& other)
    : engine::Cloneable<VertexColorOverride>(other),
      vertexColor(other.vertexColor),
      lastFrameCount(other.lastFrameCount),
      lastApplyColor(other.lastApplyColor) {
    // A copy points at its own object's renderer and makes its own mesh copy when enabled.
}

void VertexColorOverride::Reset() {
    meshFilter = GetComponent<engine::MeshRenderer>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
}

void VertexColorOverride::OnEnable() {
    if (!meshFilter) meshFilter = GetComponent<engine::MeshRenderer>();
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!meshFilter) return;
    meshEdited = std::make_shared<engine::Mesh>();
    if (meshFilter->customMesh) {
        meshFilter->customMesh->Ready();
        meshEdited->vertices = meshFilter->customMesh->vertices;
    } else
        meshEdited->vertices = engine::render::ProceduralMeshes::Get().Positions(meshFilter->mesh);
    // One colour per copied vertex; SetVertexColor refills this array without changing its length.
    colorsEdited.assign(meshEdited->vertices.size(), engine::Color{});
    SetVertexColor(this, vertexColor);
}

void VertexColorOverride::SetVertexColor(VertexColorOverride* vco, engine::Color color) {
    if (!vco || !vco->meshEdited) return;
    const std::int64_t frame = engine::Time::frameCount();
    // One change is applied per frame at most; a second one in the same frame is dropped, not
    // queued.
    if (vco->lastFrameCount >= frame) return;
    const engine::Color& l = vco->lastApplyColor;
    const float dr = color.r - l.r, dg = color.g - l.g, db = color.b - l.b, da = color.a - l.a;
    // Squared distance over the four channels, so 1e-10 is a change of about 0.00001 in one of
    // them. Returning here leaves lastFrameCount alone, so a repeated colour does not use up the
    // frame.
    if (dr * dr + dg * dg + db * db + da * da < 1e-10f) return;
    vco->lastFrameCount = frame;
    std::fill(vco->colorsEdited.begin(), vco->colorsEdited.end(), color);
    vco->vertexColor = color;
    vco->meshEdited->colors = vco->colorsEdited;
    vco->meshEdited->MarkChanged();
    vco->lastApplyColor = color;
    if (vco->meshRenderer) vco->meshRenderer->additionalVertexStreams = vco->meshEdited;
}
