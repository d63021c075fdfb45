/*
 * Spreads soda notes round a circle by index and runs them on the common frame step. Init sets the
 * note up through the base and then refreshes the view's offset; each frame the base moves the
 * note first, and the hint ring is sized from the depth that results.
 */
#include "game/play/NoteBehaviour_Soda.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/NoteViewOffsetCurve.h"

// With the default fields index 0 is straight up and each index turns 30 degrees
// counter-clockwise, so index 6 is at 270 degrees, (0, -1), and index 12 would meet index 0 again.
engine::Vector3 NoteBehaviour_Soda::GetDestinationPosByIndex(int index) const {
    const float a = initAngle + static_cast<float>(index) * angle_v;
    return {d * std::cos(a), d * std::sin(a), 0.f};
}

void NoteBehaviour_Soda::Init(float beatTime_, engine::Vector3 destinationPos_) {
    NoteBehaviourBase::Init(beatTime_, destinationPos_);
    // Comes after the base Init, so that the view is placed for the new beat and not for the one
    // before.
    if (offsetCurve) offsetCurve->Refresh();
}

void NoteBehaviour_Soda::ResolveParts() {
    NoteBehaviourBase::ResolveParts();
    if (engine::Transform* view = transform()->Find("View"))
        offsetCurve = engine::Ref<NoteViewOffsetCurve>(view->gameObject()->GetComponent<NoteViewOffsetCurve>());
    if (engine::Transform* ring = transform()->Find("View/BeatHint"))
        beatHintRenderer = engine::Ref<engine::MeshRenderer>(ring->gameObject()->GetComponent<engine::MeshRenderer>());
}

void NoteBehaviour_Soda::NoteUpdate() {
    // A note that has left play or was not moved has no fresh depth to size the ring from.
    if (!BaseStep()) return;
    UpdateHintRing(beatHintRenderer.get(), transformCache()->position().z, beatHintFar, curve, sizeMin, sizeMax,
                   isPending);
}

NoteBehaviour_Soda* NoteBehaviour_Soda::CreateTemplate(engine::World& world) {
    auto child = [&world](engine::GameObject* parent, const char* name) {
        engine::GameObject* go = world.CreateTemplate(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    };
    engine::GameObject* root = world.CreateTemplate("SodaObject");
    root->SetTag("Soda");
    engine::GameObject* view = child(root, "View");
    auto* coin = view->AddComponent<engine::MeshRenderer>();
    coin->mesh = "Soda";
    coin->color = {1.f, 0.84f, 0.3f, 1.f};
    coin->emission = {0.4f, 0.3f, 0.05f, 1.f};
    auto* hint = child(view, "BeatHint")->AddComponent<engine::MeshRenderer>();
    hint->mesh = "TapRing";
    hint->color = {1.f, 0.9f, 0.5f, 0.4f};
    view->AddComponent<NoteViewOffsetCurve>();

    auto* note = root->AddComponent<NoteBehaviour_Soda>();
    // Reaches 1 at x = 0.125 and stays there; x = 0.05 gives 0.4.
    note->curve = [](float x) { return std::clamp(x * 8.f, 0.f, 1.f); };
    note->ResolveParts();
    return note;
}
