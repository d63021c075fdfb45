#include "framework/Utility/Gradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/Utility/ColorPair.h"

namespace ZelkorGames {

using engine::Color;
using engine::ui::Color32;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool CloseTo(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.003f && std::fabs(a.g - b.g) < 0.003f && std::fabs(a.b - b.b) < 0.003f &&
           std::fabs(a.a - b.a) < 0.003f;
}

Color Mid(Color a, Color b) { return (a + b) * 0.5f; }

}  // namespace

Gradient::Gradient(const Gradient& o)
    : Cloneable(o), _gradientMode(o._gradientMode), _gradientDir(o._gradientDir),
      _overwriteAllColor(o._overwriteAllColor), _vertex1(o._vertex1), _vertex2(o._vertex2) {}

void Gradient::Awake() { targetGraphic_ = graphic(); }

engine::ui::Graphic* Gradient::Target() {
    if (!targetGraphic_) targetGraphic_ = graphic();
    return targetGraphic_.get();
}

void Gradient::MarkVertices() {
    if (auto* g = Target()) g->SetVerticesDirty();
}

void Gradient::MarkAll() {
    if (auto* g = Target()) g->SetAllDirty();
}

void Gradient::SetGradientMode(ZelkorGames::GradientMode mode) {
    _gradientMode = mode;
    MarkVertices();
}

void Gradient::SetGradientDir(ZelkorGames::GradientDir dir) {
    _gradientDir = dir;
    MarkVertices();
}

void Gradient::SetOverwriteAllColor(bool on) {
    _overwriteAllColor = on;
    MarkVertices();
}

void Gradient::SetVertex1(Color c) {
    _vertex1 = c;
    MarkAll();
}

void Gradient::SetVertex2(Color c) {
    _vertex2 = c;
    MarkAll();
}

void Gradient::Refresh() { MarkAll(); }

void Gradient::ModifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
    engine::ui::Graphic* g = Target();
    Color own = g ? g->color() : Color::White();
    if (_gradientMode == ZelkorGames::GradientMode::Global) ModifyGlobal(vh, own);
    else ModifyLocal(vh, own);
}

void Gradient::ModifyGlobal(VertexHelper& vh, Color own) {
    // One gradient over the mesh runs along an axis; diagonals are only meant per quad.
    if (_gradientDir == ZelkorGames::GradientDir::DiagonalLeftToRight ||
        _gradientDir == ZelkorGames::GradientDir::DiagonalRightToLeft)
        _gradientDir = ZelkorGames::GradientDir::Vertical;
    const bool vertical = _gradientDir == ZelkorGames::GradientDir::Vertical;
    auto axis = [vertical](const UIVertex& v) { return vertical ? v.position.y : v.position.x; };

    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    if (stream.empty()) return;
    // Vertex1 is at the stream's first vertex and Vertex2 at its last. A stream that begins and ends on the
    // same corner (a single quad does) gives no span that way; then the mesh's extent is used, Vertex1 at the
    // top (right) and Vertex2 at the bottom (left).
    float from = axis(stream.back()), to = axis(stream.front());
    if (from == to) {
        auto [lo, hi] = std::minmax_element(stream.begin(), stream.end(),
                                            [&](const UIVertex& a, const UIVertex& b) { return axis(a) < axis(b); });
        from = axis(*lo);
        to = axis(*hi);
    }
    const float span = to - from;

    // Vertices hold 8 bits a channel, so the graphic's colour is compared as its vertices carry it: a colour
    // between two steps would otherwise never match its own mesh.
    const Color ownAsStored = Color32::From(own).ToColor();
    UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        Color c = v.color.ToColor();
        if (!_overwriteAllColor && !SameColor(c, ownAsStored)) continue;
        float t = span != 0.f ? std::clamp((axis(v) - from) / span, 0.f, 1.f) : 1.f;
        Color tint = _vertex2 + (Color{_vertex1.r - _vertex2.r, _vertex1.g - _vertex2.g, _vertex1.b - _vertex2.b,
                                       _vertex1.a - _vertex2.a} * t);
        v.color = Color32::From(Multiply(c, tint));
        vh.SetUIVertex(v, i);
    }
}

void Gradient::ModifyLocal(VertexHelper& vh, Color own) {
    Color table[4];
    const Color a = _vertex1, b = _vertex2, m = Mid(_vertex1, _vertex2);
    switch (_gradientDir) {
        case ZelkorGames::GradientDir::Vertical: table[0] = a, table[1] = a, table[2] = b, table[3] = b; break;
        case ZelkorGames::GradientDir::Horizontal: table[0] = a, table[1] = b, table[2] = b, table[3] = a; break;
        case ZelkorGames::GradientDir::DiagonalLeftToRight: table[0] = a, table[1] = m, table[2] = b, table[3] = m; break;
        case ZelkorGames::GradientDir::DiagonalRightToLeft: table[0] = m, table[1] = a, table[2] = m, table[3] = b; break;
    }
    UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        Color c = v.color.ToColor();
        if (!_overwriteAllColor && !CloseTo(c, own)) continue;
        v.color = Color32::From(Multiply(c, table[i % 4]));
        vh.SetUIVertex(v, i);
    }
}

}  // namespace ZelkorGames
