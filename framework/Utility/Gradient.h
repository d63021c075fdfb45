#pragma once
// A two-colour tint of a UI graphic's mesh: one gradient over the whole mesh (Global) or the same two colours on
// every quad (Local). Only vertices that still carry the graphic's own colour are tinted unless
// OverwriteAllColor is set, so parts coloured by other effects keep their colour.
#include "engine/ui/Graphic.h"

namespace ZelkorGames {

enum class GradientMode : int { Global = 0, Local = 1 };
enum class GradientDir : int { Vertical = 0, Horizontal = 1, DiagonalLeftToRight = 2, DiagonalRightToLeft = 3 };

class Gradient : public engine::Cloneable<Gradient, engine::ui::BaseMeshEffect> {
public:
    Gradient() = default;
    // A copy finds its own graphic.
    Gradient(const Gradient& o);

    ZelkorGames::GradientMode GradientMode() const { return _gradientMode; }
    void SetGradientMode(ZelkorGames::GradientMode mode);
    ZelkorGames::GradientDir GradientDir() const { return _gradientDir; }
    void SetGradientDir(ZelkorGames::GradientDir dir);
    bool OverwriteAllColor() const { return _overwriteAllColor; }
    void SetOverwriteAllColor(bool on);
    engine::Color Vertex1() const { return _vertex1; }
    void SetVertex1(engine::Color c);
    engine::Color Vertex2() const { return _vertex2; }
    void SetVertex2(engine::Color c);

    // Marks the whole graphic for rebuilding.
    void Refresh();
    engine::ui::Graphic* targetGraphic() const { return targetGraphic_.get(); }

    void Awake() override;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

private:
    engine::ui::Graphic* Target();
    void MarkVertices();
    void MarkAll();
    void ModifyGlobal(engine::ui::VertexHelper& vh, engine::Color own);
    void ModifyLocal(engine::ui::VertexHelper& vh, engine::Color own);

    ZelkorGames::GradientMode _gradientMode = ZelkorGames::GradientMode::Global;
    ZelkorGames::GradientDir _gradientDir = ZelkorGames::GradientDir::Vertical;
    bool _overwriteAllColor = false;
    engine::Color _vertex1 = engine::Color::White();
    engine::Color _vertex2 = engine::Color::Black();
    engine::Ref<engine::ui::Graphic> targetGraphic_;
};

}  // namespace ZelkorGames
