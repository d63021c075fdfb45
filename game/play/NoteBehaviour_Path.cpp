/*
 * Judges a path note by direction instead of distance: the rider has to be off the axis and on the
 * note's side of it. A hit gives the full note score, is booked in the play data first and only
 * then passed to the player, or straight to recovery when there is none. The start and end effects
 * are children found by path in the note's own copy, and recovery switches them off for the next
 * use.
 */
#include "game/play/NoteBehaviour_Path.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/PathRoad.h"
#include "game/play/PlayServices.h"
#include "game/play/Player.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// Unit direction in the x-y plane, with depth ignored. Closer than 1e-5 to the axis it gives a
// default Vector2 instead of dividing by almost nothing.
Vector2 PlaneDirection(Vector3 v) {
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    return m > 1e-5f ? Vector2{v.x / m, v.y / m} : Vector2{};
}
}  // namespace

void NoteBehaviour_Path::ResolveParts() {
    NoteBehaviourBase::ResolveParts();
    if (engine::Transform* t = transform()->Find("View/Start")) vfxStart = engine::Ref<engine::GameObject>(t->gameObject());
    if (engine::Transform* t = transform()->Find("View/End")) vfxEnd = engine::Ref<engine::GameObject>(t->gameObject());
}

void NoteBehaviour_Path::SetIsFirst(bool value) {
    if (vfxStart) vfxStart->SetActive(value);
}

void NoteBehaviour_Path::SetIsLast(bool value) {
    if (vfxEnd) vfxEnd->SetActive(value);
    isEnd = value;
}

void NoteBehaviour_Path::SetParentPathRoad(PathRoad* road) { parentPathRoad = engine::Ref<PathRoad>(road); }

float NoteBehaviour_Path::GetAddScore(NoteRating& rating) {
    rating = NoteRating::Perfect;
    return noteScore();
}

bool NoteBehaviour_Path::IsCollideWhenOnBeat() {
    if (!player) return false;
    const Vector3 rider = player->position();
    // The negated comparison also turns away a NaN position.
    if (!(rider.Magnitude() > input_l)) return false;
    const Vector2 a = PlaneDirection(rider);
    const Vector2 b = PlaneDirection(transformCache()->position());
    // The dot product of two unit vectors is the cosine of the angle between them, so a value
    // above cos(30°) = 0.866 means less than 30 degrees apart.
    return a.x * b.x + a.y * b.y > std::cos(inputAngle * 3.14159265f / 180.f);
}

void NoteBehaviour_Path::OnHitPlayer() {
    NoteRating rating = NoteRating::Perfect;
    const float add = GetAddScore(rating);
    if (mainGamePlayData) {
        mainGamePlayData->AddScore(add);
        mainGamePlayData->AddHit();
        mainGamePlayData->AddCombo(rating);
    }
    PlayServices::Call(PlayServices::Current().addTutorialMissionValue);
    if (player)
        player->OnHitPathNote(*this, rating == NoteRating::Perfect);  // returns the note to its pool
    else
        RecoverSelf();
}

void NoteBehaviour_Path::OnRecovery() {
    // The object is reused, so a leftover end flag or effect would show on the next road.
    isEnd = false;
    if (vfxStart) vfxStart->SetActive(false);
    if (vfxEnd) vfxEnd->SetActive(false);
    NoteBehaviourBase::OnRecovery();
}

NoteBehaviour_Path* NoteBehaviour_Path::CreateTemplate(engine::World& world) {
    auto child = [&world](engine::GameObject* parent, const char* name) {
        engine::GameObject* go = world.CreateTemplate(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    };
    engine::GameObject* root = world.CreateTemplate("PathNoteObject");
    engine::GameObject* view = child(root, "View");
    auto* bead = view->AddComponent<engine::MeshRenderer>();
    bead->mesh = "RoadBead";
    bead->color = {0.55f, 1.f, 0.85f, 1.f};
    bead->emission = {0.3f, 0.8f, 0.6f, 1.f};
    for (const char* name : {"Start", "End"}) {
        engine::GameObject* fx = child(view, name);
        fx->AddComponent<engine::ParticleSystem>()->startColor = {0.6f, 1.f, 0.9f, 1.f};
        fx->SetActive(false);
    }
    auto* note = root->AddComponent<NoteBehaviour_Path>();
    // Looks the effects up by path, so the children have to be attached before this.
    note->ResolveParts();
    return note;
}
