/*
 * Tints each hint's sprite by its distance to the player and lets the controller show, burst and
 * scale the hints as a group. Each frame Update writes CurrentColor to the sprite, and the
 * distance behind it comes from two kept world positions that are worked out again only after a
 * transform changes. Visibility is just a flag read by CurrentColor, so a change shows at the
 * hint's next Update.
 */
#include "game/play/GridHint.h"

#include <algorithm>
#include <limits>

#include "engine/core/World.h"
#include "framework/Utility/Ease.h"
#include "game/sheets/GameSheet.h"

engine::SpriteRenderer* GridHint::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
    return _spriteRenderer.get();
}

// Walks from the transform to its root and compares each link with the recorded chain. The kept
// position holds only if the walk reached the root and used up the whole chain, so a new, removed
// or exchanged parent counts as a change just like a new version does. Recorded pointers are only
// compared, never followed.
engine::Vector3 GridHint::KeptPosition::Of(const engine::Transform& t) {
    std::size_t i = 0;
    const engine::Transform* at = &t;
    for (; at && i < chain_.size(); at = at->parent(), ++i)
        if (chain_[i].transform != at || chain_[i].version != at->version()) break;
    if (!at && i == chain_.size() && i > 0) return position_;
    chain_.clear();
    for (at = &t; at; at = at->parent()) chain_.push_back({at, at->version()});
    position_ = t.position();
    return position_;
}

float GridHint::DistanceToPlayer() {
    if (!player) return std::numeric_limits<float>::infinity();
    return engine::Vector3::Distance(ownPosition_.Of(*transformCache()), playerPosition_.Of(*player->transform()));
}

engine::Color GridHint::CurrentColor() {
    // A hidden hint is drawn fully transparent; its object stays active and keeps updating.
    if (!isVisible) return engine::Color{0.f, 0.f, 0.f, 0.f};
    if (!player) return farColor;
    // With farDistance 1.6, a distance of 0.4 gives t = 0.25, so an alpha going from 0.85 near to
    // 0.16 far becomes 0.6775. Beyond farDistance the far colour stays.
    float t = std::clamp(DistanceToPlayer() / farDistance, 0.f, 1.f);
    return {nearColor.r + t * (farColor.r - nearColor.r), nearColor.g + t * (farColor.g - nearColor.g),
            nearColor.b + t * (farColor.b - nearColor.b), nearColor.a + t * (farColor.a - nearColor.a)};
}

void GridHint::Update() {
    if (auto* r = spriteRenderer()) r->color = CurrentColor();
}

void GridHintController::Awake() {
    for (auto& hint : gridHints)
        if (hint) hint->SetPlayer(player.get());
}

void GridHintController::SetGridsVisible(bool visible) {
    for (auto& hint : gridHints)
        if (hint) hint->SetVisible(visible);
}

void GridHintController::SetHintColor(engine::Color, engine::Color) {
    float nearest = std::numeric_limits<float>::infinity();
    std::array<float, 9> distance{};
    for (std::size_t i = 0; i < gridHints.size(); ++i) {
        // An empty place counts as infinitely far, so it can't beat a real hint that has a
        // distance.
        distance[i] = gridHints[i] ? gridHints[i]->DistanceToPlayer() : std::numeric_limits<float>::infinity();
        nearest = std::min(nearest, distance[i]);
    }
    // Exact comparison works because nearest is a copy of one of these values. Hints at equal
    // distance all show, and without a player all are at infinity, so all show.
    for (std::size_t i = 0; i < gridHints.size(); ++i)
        if (gridHints[i]) gridHints[i]->SetVisible(distance[i] == nearest);
}

void GridHintController::PlayGridHintParticle(int track) {
    // The range is checked before the cast, since a negative track would turn into a huge index.
    if (track < 0 || track >= static_cast<int>(gridHints.size()) || !gridHints[static_cast<std::size_t>(track)]) return;
    gridHints[static_cast<std::size_t>(track)]->PlayHintPar();
}

std::shared_ptr<engine::RoutineHandle> GridHintController::PlayStartAnim() {
    using ZelkorGames::EaseStyle;
    using ZelkorGames::EaseUtility;
    // The callback gets its own copy of the references, so it doesn't go through the controller
    // while the animation runs.
    auto hints = gridHints;
    return StartRoutine(EaseUtility::To(engine::Vector3::One() * 5.f, engine::Vector3::One() * 0.5f, 2.f,
                                        EaseStyle::QuintEaseOut,
                                        [hints](engine::Vector3 scale) {
                                            for (auto& h : hints)
                                                if (h) h->transform()->SetLocalScale(scale);
                                        },
                                        nullptr));
}

GridHintController* GridHintController::Create(engine::World& world, engine::Transform* parent, engine::Component* player) {
    engine::GameObject* root = world.CreateGameObject("GridHintController", parent);
    auto* controller = root->AddComponent<GridHintController>();
    controller->player = engine::Ref<engine::Component>(player);
    // gridHints has nine places, so Count must not go above nine.
    for (int i = 0; i < static_cast<int>(NormalNoteTrack::Count); ++i) {
        engine::GameObject* go = world.CreateGameObject("GridHint_" + std::to_string(i), root->transform());
        engine::Vector3 at = NormalNoteData::GetDestinationPointByNoteTrack(static_cast<NormalNoteTrack>(i));
        // Just in front of the rider's plane, where the notes arrive.
        at.z = 0.35f;
        go->transform()->SetLocalPosition(at);
        // The same scale at which PlayStartAnim ends, so the rings have their final size even if
        // it is not played.
        go->transform()->SetLocalScale(engine::Vector3::One() * 0.5f);
        go->AddComponent<engine::SpriteRenderer>()->sprite = "GridHintRing";
        auto* hint = go->AddComponent<GridHint>();
        hint->nearColor = {0.45f, 0.98f, 1.f, 0.85f};
        hint->farColor = {0.7f, 0.45f, 1.f, 0.16f};
        hint->farDistance = 1.6f;
        // The burst is a child of the hint, so it sits at the ring's place and moves with it.
        auto* burst = world.CreateGameObject("HintParticle", go->transform())->AddComponent<engine::ParticleSystem>();
        burst->startColor = hint->nearColor;
        hint->hintPar = engine::Ref<engine::ParticleSystem>(burst);
        hint->SetPlayer(player);
        controller->gridHints[static_cast<std::size_t>(i)] = engine::Ref<GridHint>(hint);
    }
    return controller;
}
