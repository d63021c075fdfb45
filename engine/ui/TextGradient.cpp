/*
 * Multiplies each glyph vertex's colour by the gradient colour of its corner, and marks the
 * graphic's vertices dirty when the gradient changes.
 */
#include "engine/ui/TextGradient.h"

namespace engine::ui {

void TextGradient::SetColorGradient(const VertexGradient& g) {
    if (g == gradient_) return;
    gradient_ = g;
    if (Graphic* target = graphic()) target->SetVerticesDirty();
}

void TextGradient::ModifyMesh(VertexHelper& vh) {
    const Color corners[4] = {gradient_.bottomLeft, gradient_.topLeft, gradient_.topRight, gradient_.bottomRight};
    UIVertex v;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        vh.PopulateUIVertex(v, i);
        Color c = v.color.ToColor();
        // Each quad has four vertices, so vertex 6 is corner 2 of the second glyph, its top right.
        const Color& k = corners[i % 4];
        v.color = Color32::From({c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a});
        vh.SetUIVertex(v, i);
    }
}

}  // namespace engine::ui
