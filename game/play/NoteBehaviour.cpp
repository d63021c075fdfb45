/*
 * Shows a normal note: its centre or direction mark, its growing colour fill, its hint ring and
 * its highlight as the next note to hit. Init puts a reused object back to a neutral look, after
 * which SetNextNote may turn the mark towards the following note. While the note flies, NoteUpdate
 * lets the base move and judge it, then derives the fill and the ring from its new depth. When the
 * note is recovered, it passes the highlight on through the next note's agent.
 */
#include "game/play/NoteBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "framework/Utility/MathExtensions.h"
#include "game/audio/AudioController.h"  // BPMController.h needs it whole
#include "game/audio/BPMController.h"
#include "game/play/NoteAgent.h"
#include "game/play/PlayServices.h"
#include "game/play/Player.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// The view's renderer draws no direction mark below this.
constexpr float kNoMark = -999.f;

// As the engine compares floats for "about equal".
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger value, but at least about 9.5e-7, so that
    // comparing with zero still works.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.f);
}

template <class T>
engine::Ref<T> FindPart(engine::Transform* root, const char* path) {
    // A missing child or component gives an empty reference, not an error, which is why the users
    // of these parts check them first.
    engine::Transform* t = root->Find(path);
    return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

}  // namespace

NoteBehaviour::DirectionMark NoteBehaviour::GetDirectionMark(Vector2 direction) {
    // Snaps the angle to the nearest 45 degrees. An angle of 50 gives k = 1 and e = 225, which is
    // no multiple of 90, so the corner mesh is used with rotation 270 and pointing 45. An angle of
    // 90 gives k = 2 and e = 270: the edge mesh, rotation 270, pointing 90.
    const float k = std::nearbyint(ZelkorGames::GameSystem::Vector2Extension::ToAngle(direction) / 45.f);
    const float e = 45.f * k + 180.f;
    DirectionMark mark;
    mark.corner = std::fmod(e, 90.f) != 0.f;
    mark.rotation = mark.corner ? e + 45.f : e;
    mark.pointing = std::fmod(45.f * k, 360.f);
    return mark;
}

void NoteBehaviour::ResolveParts() {
    NoteBehaviourBase::ResolveParts();
    engine::Transform* root = transform();
    viewRenderer = FindPart<engine::MeshRenderer>(root, "View");
    colorDyeRenderer = FindPart<engine::MeshRenderer>(root, "View/ColorDye");
    colorDyeTransform = engine::Ref<engine::Transform>(root->Find("View/ColorDye"));
    beatHintRenderer = FindPart<engine::MeshRenderer>(root, "View/BeatHint");
    indicadeTransform = engine::Ref<engine::Transform>(root->Find("View/Indicator"));
    if (engine::Transform* c = root->Find("View/Center")) centerIndicater = engine::Ref<engine::GameObject>(c->gameObject());
}

void NoteBehaviour::Init(float beatTime_, Vector3 destinationPos_) {
    NoteBehaviourBase::Init(beatTime_, destinationPos_);
    // A pooled object may still hold the link, highlight and number of its last use; these are
    // dropped before the new note sets its own.
    nextNote.reset();
    if (auto* view = viewRenderer.get()) {
        view->color = normalMaterial.color;
        view->emission = normalMaterial.emission;
        view->shapeParam1 = 0.f;
    }
    // On the snapped grid the coordinates are -1, 0 or 1, so 0.5 singles out the middle cell. In
    // next-note mode the centre mark is the starting state, which SetNextNote may replace.
    if (IsIndicateNextNote || (std::fabs(destinationPos.x) < 0.5f && std::fabs(destinationPos.y) < 0.5f)) {
        ShowMarks(false);
        return;
    }
    ShowMarks(true);
    PointIndicator({destinationPos.x, destinationPos.y});
}

void NoteBehaviour::ShowMarks(bool direction) {
    if (centerIndicater) centerIndicater->SetActive(!direction);
    if (indicadeTransform) indicadeTransform->gameObject()->SetActive(direction);
    // The view draws a mark of its own, so hiding the indicator object is not enough. When a
    // direction is shown, PointIndicator fills in this value afterwards.
    if (!direction && viewRenderer) viewRenderer->shapeParam0 = kNoMark;
}

void NoteBehaviour::PointIndicator(Vector2 direction) {
    const DirectionMark mark = GetDirectionMark(direction);
    indicatorMesh = mark.corner ? conerMesh : edgeMesh;
    if (indicadeTransform) indicadeTransform->SetRotation(engine::Quaternion::Euler(0.f, 0.f, mark.rotation));
    if (viewRenderer) viewRenderer->shapeParam0 = mark.pointing;
}

void NoteBehaviour::SetNextNote(const std::shared_ptr<NoteAgent_Normal>& next) {
    nextNote = next;
    if (!next) return;
    if (!PlayServices::Current().BoolSetting("ArrowHint", true)) return;
    const float bpm = BPMController::BPM;
    // The next note must come less than one beat later: at 120 BPM that is 0.5 s, and a gap of
    // exactly 0.5 s gets no arrow. The negated tests also turn away a tempo of zero or NaN.
    if (!(bpm > 0.f) || !(next->beatTime - beatTime < 60.f / bpm)) return;
    // Two notes on nearly the same place have no useful direction between them, so the centre mark
    // stays.
    if (!(Vector3::Distance(next->destinationPos, destinationPos) > 0.1f) || !IsIndicateNextNote) return;
    ShowMarks(true);
    PointIndicator({next->destinationPos.x - destinationPos.x, next->destinationPos.y - destinationPos.y});
}

void NoteBehaviour::MarkNextNoteHint() {
    if (auto* view = viewRenderer.get()) {
        view->color = nextHintMaterial.color;
        view->emission = nextHintMaterial.emission;
    }
}

void NoteBehaviour::SetNumberView(int number) {
    if (auto* view = viewRenderer.get()) view->shapeParam1 = number >= 2 ? static_cast<float>(number) : 0.f;
}

bool NoteBehaviour::IsCollideWhenOnBeat() {
    if (!player) return false;
    const Vector3 note = transformCache()->position();
    const Vector3 rider = player->position();
    // Corner cells lie about 1.41 from the middle and get a range 1.4 times as wide. Edge cells
    // lie at exactly 1 and keep the plain range.
    const float range = hit_square_range * (std::sqrt(note.x * note.x + note.y * note.y) > 1.f ? 1.4f : 1.f);
    return std::fabs(note.x - rider.x) <= range && std::fabs(note.y - rider.y) <= range;
}

void NoteBehaviour::NoteUpdate() {
    // False means the note is still hidden, or was just hit or missed and has been sent back for
    // recovery, so its visuals are left alone.
    if (!BaseStep()) return;
    const float depth = transformCache()->position().z;
    // Runs from 0 at beatHintFar away to 1 at the offset depth. With a distance of 200 and 12.5 to
    // go, a is 0.9375, and the template's curve turns that into a fill of 0.5.
    const float a = std::clamp(1.f - (depth - z_offset) / beatHintFar, 0.f, 1.f);
    const float b = curve ? curve(a) : a;
    // An empty fill is switched off instead of being drawn with zero height.
    if (auto* dye = colorDyeRenderer.get()) dye->SetEnabled(!Approximately(b, 0.f));
    if (auto* dye = colorDyeTransform.get()) dye->SetLocalScale({1.f, b, 1.f});
    UpdateHintRing(beatHintRenderer.get(), depth, beatHintFar, curve, sizeMin, sizeMax, isPending);
}

void NoteBehaviour::OnRecovery() {
    // Uses the link while it is still set, since the next Init clears it. If the next note has not
    // spawned, its agent remembers the request.
    if (auto next = nextNote.lock()) next->MarkNextNoteHint();
    NoteBehaviourBase::OnRecovery();
}

NoteBehaviour* NoteBehaviour::CreateTemplate(engine::World& world) {
    auto child = [&world](engine::GameObject* parent, const char* name) {
        engine::GameObject* go = world.CreateTemplate(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    };
    engine::GameObject* root = world.CreateTemplate("NoteObject");
    root->SetTag("Note");
    // The child names here must match the paths in ResolveParts, which finds the parts by name and
    // leaves a reference empty on a mismatch.
    engine::GameObject* view = child(root, "View");
    auto* disc = view->AddComponent<engine::MeshRenderer>();
    disc->mesh = "NoteDisc";
    disc->shapeParam0 = kNoMark;
    engine::GameObject* dye = child(view, "ColorDye");
    auto* fill = dye->AddComponent<engine::MeshRenderer>();
    fill->mesh = "NoteDisc";
    fill->shapeParam0 = kNoMark;
    fill->color = {1.f, 0.45f, 0.85f, 0.55f};
    // The fill uses the same mesh as the disc, so a small depth offset keeps the two off the same
    // plane.
    dye->transform()->SetLocalPosition({0.f, 0.f, 0.01f});
    auto* ring = child(view, "BeatHint")->AddComponent<engine::MeshRenderer>();
    ring->mesh = "TapRing";
    ring->color = {1.f, 1.f, 1.f, 0.5f};
    child(view, "Indicator");
    child(view, "Center");

    auto* note = root->AddComponent<NoteBehaviour>();
    note->normalMaterial = {{0.38f, 0.98f, 1.f, 1.f}, {0.1f, 0.35f, 0.4f, 1.f}};
    note->nextHintMaterial = {{1.f, 0.95f, 0.45f, 1.f}, {0.5f, 0.42f, 0.1f, 1.f}};
    disc->color = note->normalMaterial.color;
    disc->emission = note->normalMaterial.emission;
    // The fill grows over the last eighth of the hint distance, i.e. the notes' whole flight.
    note->curve = [](float x) { return std::clamp((x - 0.875f) * 8.f, 0.f, 1.f); };
    // Runs after the whole tree is built, because the lookup can only find children that already
    // exist.
    note->ResolveParts();
    return note;
}
