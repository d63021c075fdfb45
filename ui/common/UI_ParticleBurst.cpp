/*
 * Turns plays of a particle system into sparks drawn as interface quads. Update compares the
 * system's play count with the last one seen, starts a burst when it differs and then moves the
 * live sparks on. Burst and Step change the spark list and mark the vertices dirty, and
 * OnPopulateMesh rebuilds the quads from that list.
 */
#include "ui/common/UI_ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

UI_ParticleBurst::UI_ParticleBurst() { SetRaycastTarget(false); }

// Only the settings are copied; a clone starts with no sparks and its own play count.
UI_ParticleBurst::UI_ParticleBurst(const UI_ParticleBurst& o)
    : engine::Cloneable<UI_ParticleBurst, engine::ui::Image>(o),
      count(o.count),
      speedRange(o.speedRange),
      sizeRange(o.sizeRange),
      lifeRange(o.lifeRange) {}

engine::ParticleSystem* UI_ParticleBurst::Source() const { return GetComponent<engine::ParticleSystem>(); }

void UI_ParticleBurst::Awake() {
    // Plays from before the wake are not this burst's to show.
    if (auto* source = Source()) seenPlays_ = source->playCount();
    SetVerticesDirty();
}

void UI_ParticleBurst::Update() {
    // Compares for a difference only, so several plays between two updates give one burst.
    if (auto* source = Source(); source && source->playCount() != seenPlays_) {
        seenPlays_ = source->playCount();
        Burst();
    }
    // The screens' effects run in real time: a paused play does not hold a reward's sparks.
    if (!sparks_.empty()) Step(engine::Time::unscaledDeltaTime());
}

void UI_ParticleBurst::Burst() {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    auto range = [&](engine::Vector2 r) { return r.x + (r.y - r.x) * unit(random_); };
    const int n = std::max(count, 0);
    for (int i = 0; i < n; ++i) {
        // Evenly round the ring, each a little off its place so no two bursts look alike.
        const float angle = (static_cast<float>(i) + unit(random_) * 0.8f) / static_cast<float>(n) * 6.2831853f;
        const float speed = range(speedRange);
        Spark s;
        s.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        s.size = range(sizeRange);
        // The floor keeps maxLife above zero, as OnPopulateMesh divides by it.
        s.maxLife = s.life = std::max(range(lifeRange), 0.01f);
        sparks_.push_back(s);
    }
    SetVerticesDirty();
}

void UI_ParticleBurst::Step(float dt) {
    if (sparks_.empty()) return;
    // Exponential drag slows by the same factor however the time is cut into frames: about 37% of
    // the speed is left after 0.2 seconds.
    const float drag = std::exp(-5.f * std::max(dt, 0.f));
    for (Spark& s : sparks_) {
        s.position = s.position + s.velocity * dt;
        s.velocity = s.velocity * drag;
        s.life -= dt;
    }
    std::erase_if(sparks_, [](const Spark& s) { return s.life <= 0.f; });
    // Needed even when the last spark has just gone, or its quad would stay in the mesh.
    SetVerticesDirty();
}

void UI_ParticleBurst::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    const engine::ParticleSystem* source = Source();
    const engine::Color tint = source ? source->startColor : color();
    for (const Spark& s : sparks_) {
        const float left = std::clamp(s.life / s.maxLife, 0.f, 1.f);
        // Shrinks to a third and fades out over its life, fastest at the end.
        const float half = 0.5f * s.size * (0.33f + 0.67f * left);
        engine::Color c = tint;
        // At half life this gives 0.75 of the tint's alpha, against 0.5 for a straight fade.
        c.a *= left * (2.f - left);
        const engine::ui::Color32 c32 = engine::ui::Color32::From(c);
        const engine::Vector2 p = s.position;
        engine::ui::UIVertex quad[4];
        const float xs[4] = {-half, -half, half, half}, ys[4] = {-half, half, half, -half};
        const float us[4] = {0.f, 0.f, 1.f, 1.f}, vs[4] = {0.f, 1.f, 1.f, 0.f};
        for (int k = 0; k < 4; ++k) {
            quad[k].position = {p.x + xs[k], p.y + ys[k], 0.f};
            quad[k].color = c32;
            quad[k].uv0 = {us[k], vs[k]};
        }
        vh.AddUIVertexQuad(quad);
    }
}
