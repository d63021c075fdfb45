#pragma once
// The wipe material of a transition cover: the picture's alpha is how far the wipe has come up the screen.
// With "_Invert" 0 the cover grows from the bottom edge until it fills the screen (covering); with 1 it leaves
// from the bottom edge until none is left (uncovering). What is drawn is opaque in the picture's colour. Without
// `wipe` it is a fade: the picture shows at its alpha covering and at one minus it uncovering.
#include "engine/ui/Graphic.h"

class UI_WipeCover : public engine::Cloneable<UI_WipeCover, engine::ui::BaseMeshEffect> {
public:
    bool wipe = true;
    float invert() const { return invert_; }
    void SetInvert(float value);
    // The material's float under a shader property id; the wipe reads only "_Invert", other ids are ignored.
    void SetFloat(int nameID, float value);
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    float invert_ = 0.f;
};
