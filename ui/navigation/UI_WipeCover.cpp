/*
 * Turns a graphic's alpha into how much of its picture is drawn by rewriting the mesh's vertices.
 * Changing the direction marks the vertices dirty, so the next rebuild brings the mesh through
 * ModifyMesh again.
 */
#include "ui/navigation/UI_WipeCover.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Material.h"

void UI_WipeCover::SetInvert(float value) {
    if (value == invert_) return;
    invert_ = value;
    if (auto* g = graphic()) g->SetVerticesDirty();
}

void UI_WipeCover::SetFloat(int nameID, float value) {
    static const int invertId = engine::Shader::PropertyToID("_Invert");
    if (nameID == invertId) SetInvert(value);
}

void UI_WipeCover::ModifyMesh(engine::ui::VertexHelper& vh) {
    // The emptiness check also protects stream.front() below.
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    engine::ui::Graphic* g = graphic();
    const float a = std::clamp(g ? g->color().a : 1.f, 0.f, 1.f);
    const bool uncover = invert_ >= 0.5f;
    std::vector<engine::ui::UIVertex> stream;
    vh.GetUIVertexStream(stream);
    if (!wipe) {
        // An alpha of 0.25 gives 64 covering and 191 uncovering.
        const auto alpha = static_cast<std::uint8_t>(std::lround((uncover ? 1.f - a : a) * 255.f));
        for (auto& v : stream) v.color.a = alpha;
        vh.AddUIVertexTriangleStream(stream);
        return;
    }
    float lo = stream.front().position.y, hi = lo;
    for (const auto& v : stream) {
        lo = std::min(lo, v.position.y);
        hi = std::max(hi, v.position.y);
    }
    // The drawn band of the picture's height: [bottom, bottom + a] covering, [bottom + a, top] uncovering.
    const float from = uncover ? lo + (hi - lo) * a : lo, to = uncover ? hi : lo + (hi - lo) * a;
    for (auto& v : stream) {
        // A picture without height would divide by zero.
        const float t = hi > lo ? (v.position.y - lo) / (hi - lo) : 0.f;
        const float y = from + (to - from) * t;
        // The texture coordinate moves with the vertex, so the picture is cropped, not squashed:
        // at 0.25 covering, a top coordinate of 1 becomes 0.25.
        v.uv0.y = hi > lo ? v.uv0.y + (y - v.position.y) / (hi - lo) : v.uv0.y;
        v.position.y = y;
        v.color.a = 255;
    }
    vh.AddUIVertexTriangleStream(stream);
}
