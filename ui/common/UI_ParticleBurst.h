#pragma once
// A particle system's burst drawn by the interface: each time the particle system on the same object plays,
// a ring of round sparks of its start colour flies out of the object's place, slows, shrinks and fades. The
// scene's renderer draws no particles on a canvas, so effects of the screens show through this.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/ui/Image.h"

namespace engine {
class ParticleSystem;
}

class UI_ParticleBurst : public engine::Cloneable<UI_ParticleBurst, engine::ui::Image> {
public:
    int count = 14;
    // Design-canvas units: start speed per second and spark diameter.
    engine::Vector2 speedRange{520.f, 900.f};
    engine::Vector2 sizeRange{14.f, 26.f};
    engine::Vector2 lifeRange{0.35f, 0.55f};

    UI_ParticleBurst();
    UI_ParticleBurst(const UI_ParticleBurst& o);

    // Sparks still in flight.
    int aliveCount() const { return static_cast<int>(sparks_.size()); }

    void Awake() override;
    void Update() override;
    // Starts a burst now, as a play of the particle system does.
    void Burst();
    // Moves the sparks on by dt seconds.
    void Step(float dt);

protected:
    void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

private:
    struct Spark {
        engine::Vector2 position, velocity;
        float size = 0.f, life = 0.f, maxLife = 1.f;
    };
    engine::ParticleSystem* Source() const;

    std::vector<Spark> sparks_;
    int seenPlays_ = 0;
    std::minstd_rand random_{20240611u};
};
