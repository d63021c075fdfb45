#pragma once
// Standard anchor and pivot presets of UI rectangles: naming a rectangle's preset and setting one.
#include "engine/ui/RectTransform.h"

namespace ZelkorGames {

class RectTransformExtensions {
public:
    enum class AnchorPresets {
        TopLeft = 0, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottonCenter, BottomRight,
        BottomStretch, VertStretchLeft, VertStretchRight, VertStretchCenter, HorStretchTop, HorStretchMiddle,
        HorStretchBottom, StretchAll, UnKnown,
    };
    enum class PivotPresets { TopLeft = 0, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter, BottomRight };

    // The preset whose anchors equal the rectangle's (never BottomStretch), else UnKnown.
    static AnchorPresets GetAnchorPresets(const engine::ui::RectTransform& source);
    // Moves the anchored position by the offsets, then sets the anchors (BottomStretch and UnKnown keep them).
    static void SetAnchor(engine::ui::RectTransform& source, AnchorPresets allign, int offsetX = 0, int offsetY = 0);
    static void SetPivot(engine::ui::RectTransform& source, PivotPresets preset);
};

}  // namespace ZelkorGames
