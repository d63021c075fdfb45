#pragma once
// A colour per corner of every glyph of the text on its object (top-left, top-right, bottom-left,
// bottom-right), multiplied into the glyphs' colours.
#include "engine/ui/Graphic.h"

namespace engine::ui {

struct VertexGradient {
    Color topLeft = Color::White();
    Color topRight = Color::White();
    Color bottomLeft = Color::White();
    Color bottomRight = Color::White();
    bool operator==(const VertexGradient&) const = default;
};

class TextGradient : public Cloneable<TextGradient, BaseMeshEffect> {
public:
    const VertexGradient& colorGradient() const { return gradient_; }
    // Re-lays out the glyphs when the colours change.
    void SetColorGradient(const VertexGradient& g);
    // Glyph quads come as bottom-left, top-left, top-right, bottom-right.
    void ModifyMesh(VertexHelper& vh) override;

private:
    VertexGradient gradient_;
};

}  // namespace engine::ui
