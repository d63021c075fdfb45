#pragma once
// Shifts a note's view sideways by a curve of its depth, so the view swings in from one side and settles on
// the note's place as it arrives. Sits on the view, a child of the note.
#include "engine/core/Math.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/ObjectPool.h"

class NoteViewOffsetCurve : public engine::Cloneable<NoteViewOffsetCurve, ZelkorGames::TransformCacheBase> {
public:
    // Share of the offset over depth / far.
    ZelkorGames::EaseUtility::AnimationCurve curve = [](float x) { return x < 0.f ? 0.f : (x > 1.f ? 1.f : x); };
    // Only its direction counts.
    engine::Vector2 offset{0.f, 1.f};
    float offsetScale = 1.f;
    // The depth at which the curve is read at 1.
    float far = 25.f;

    // Places the view for the object's current depth.
    void Refresh();
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
};
