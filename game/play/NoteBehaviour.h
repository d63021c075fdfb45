#pragma once
// The normal note: hit by touching it after its beat. It marks where it sits on the grid (a centre mark or a
// direction mark towards its edge or corner), or in the next-note mode points at the next note to hit, and
// takes the look of the next note when the one before it is done.
#include <memory>
#include <string>

#include "game/play/NoteBehaviourBase.h"

class NoteAgent_Normal;

class NoteBehaviour : public engine::Cloneable<NoteBehaviour, NoteBehaviourBase> {
public:
    // The display mode of all normal notes: hint the next note (set at start-up), else the grid mode.
    static inline bool IsIndicateNextNote = false;

    engine::Ref<engine::MeshRenderer> beatHintRenderer;
    float beatHintFar = 200.f;
    Curve curve;
    float sizeMax = 1.5f;
    float sizeMin = 1.125f;
    bool isPending = false;
    // The colour fill that grows as the note nears.
    engine::Ref<engine::Transform> colorDyeTransform;
    engine::Ref<engine::MeshRenderer> colorDyeRenderer;
    engine::Ref<engine::MeshRenderer> viewRenderer;
    NoteMaterial normalMaterial;
    NoteMaterial nextHintMaterial;
    std::weak_ptr<NoteAgent_Normal> nextNote;
    // The direction mark and the centre mark. The mark's shape stands in for its mesh filter.
    engine::Ref<engine::Transform> indicadeTransform;
    engine::Ref<engine::GameObject> centerIndicater;
    std::string indicatorMesh;
    std::string edgeMesh = "edge";
    std::string conerMesh = "corner";

    // Where the direction mark for a direction points: the mesh and the z rotation in degrees.
    struct DirectionMark {
        bool corner = false;
        float rotation = 0.f;
        // The pointing direction in degrees [0, 360) that the view's renderer draws.
        float pointing = 0.f;
    };
    static DirectionMark GetDirectionMark(engine::Vector2 direction);

    static void SetIsIndicateNextNote(bool value) { IsIndicateNextNote = value; }

    void Init(const NormalNoteData& data) { Init(data.beatTime, data.destinationPos); }
    void Init(float beatTime, engine::Vector3 destinationPos) override;
    void SetNextNote(const std::shared_ptr<NoteAgent_Normal>& next);
    void MarkNextNoteHint();
    // The count-down number of a run of notes on one place (drawn from 2 up; 1 and less draw none).
    void SetNumberView(int number);
    bool IsCollideWhenOnBeat() override;
    void NoteUpdate() override;
    void OnRecovery() override;

    // A template with its view, marks, colour fill and hint ring, tagged "Note".
    static NoteBehaviour* CreateTemplate(engine::World& world);

protected:
    void ResolveParts() override;

private:
    void PointIndicator(engine::Vector2 direction);
    void ShowMarks(bool direction);
};
