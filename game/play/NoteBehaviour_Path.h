#pragma once
// The path-road note: hit while the rider rides its road over it (on the road's side of the tube); always
// rated Perfect. Its hit keeps the rider glued to the road.
#include "game/play/NoteBehaviourBase.h"

class PathRoad;

class NoteBehaviour_Path : public engine::Cloneable<NoteBehaviour_Path, NoteBehaviourBase> {
public:
    engine::Ref<PathRoad> parentPathRoad;
    // Effects shown on the first and the last note of a road.
    engine::Ref<engine::GameObject> vfxStart;
    engine::Ref<engine::GameObject> vfxEnd;
    bool isEnd = false;
    // The rider must be this far from the axis, and within inputAngle degrees of the note's direction.
    float input_l = 0.33f;
    float inputAngle = 30.f;

    void SetIsFirst(bool value);
    void SetIsLast(bool value);
    void SetParentPathRoad(PathRoad* road);

    float GetAddScore(NoteRating& rating) override;
    bool IsCollideWhenOnBeat() override;
    void OnHitPlayer() override;
    void OnRecovery() override;

    // A template with its bead and the start and end effects.
    static NoteBehaviour_Path* CreateTemplate(engine::World& world);

protected:
    void ResolveParts() override;
};
