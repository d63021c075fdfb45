#pragma once
// The soda note: touched like a normal note after the last note of a song; adds one coin. The twelve soda
// notes of a play sit on a circle around the axis, one place per index.
#include "game/play/NoteBehaviourBase.h"

class NoteViewOffsetCurve;

class NoteBehaviour_Soda : public engine::Cloneable<NoteBehaviour_Soda, NoteBehaviourBase> {
public:
    float initAngle = 1.5707964f;  // radians
    float angle_v = 0.5235988f;    // radians per index
    float d = 1.f;
    // On the view: swings it in from the side as the note approaches.
    engine::Ref<NoteViewOffsetCurve> offsetCurve;
    engine::Ref<engine::MeshRenderer> beatHintRenderer;
    float beatHintFar = 200.f;
    Curve curve;
    float sizeMax = 1.5f;
    float sizeMin = 1.125f;
    bool isPending = false;
    float minShowTime = 2.f;

    void Init(float beatTime, int index) { Init(beatTime, GetDestinationPosByIndex(index)); }
    // Then places the view by its offset curve at once.
    void Init(float beatTime, engine::Vector3 destinationPos) override;
    engine::Vector3 GetDestinationPosByIndex(int index) const;
    float GetMinShowTime() override { return minShowTime; }
    void NoteUpdate() override;

    // A template with its coin and hint ring, tagged "Soda".
    static NoteBehaviour_Soda* CreateTemplate(engine::World& world);

protected:
    void ResolveParts() override;
};
