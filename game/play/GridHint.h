#pragma once
// The nine target places of the note grid in front of the rider, tinted by how near the rider is to each,
// with a particle burst per place.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameSystem/LifeCycles.h"
#include "framework/Utility/ObjectPool.h"

class GridHint : public engine::Cloneable<GridHint, ZelkorGames::TransformCacheBase> {
public:
    // The rider (any component on the rider's object); none: the far colour.
    engine::Ref<engine::Component> player;
    engine::Color nearColor = engine::Color::White();
    engine::Color farColor = engine::Color::Clear();
    float farDistance = 1.f;
    bool isVisible = true;
    engine::Ref<engine::ParticleSystem> hintPar;

    void SetPlayer(engine::Component* p) { player = engine::Ref<engine::Component>(p); }
    void SetVisible(bool visible) { isVisible = visible; }
    void SetHintColor(engine::Color nearC, engine::Color farC) {
        nearColor = nearC;
        farColor = farC;
    }
    void PlayHintPar() {
        if (hintPar) hintPar->Play();
    }
    // The tint for this frame.
    engine::Color CurrentColor();
    float DistanceToPlayer();

    void Update() override;

private:
    // A transform's world position, kept until it or an ancestor changes (each one's version says so).
    class KeptPosition {
    public:
        engine::Vector3 Of(const engine::Transform& t);

    private:
        struct Link {
            const engine::Transform* transform;
            unsigned version;
        };
        std::vector<Link> chain_;
        engine::Vector3 position_{};
    };

    engine::SpriteRenderer* spriteRenderer();
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    KeptPosition ownPosition_, playerPosition_;
};

class GridHintController : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    engine::Ref<engine::Component> player;
    // Indexed by the grid place (NormalNoteTrack) value.
    std::array<engine::Ref<GridHint>, 9> gridHints{};

    void Awake() override;
    void Init() override {}
    void SetGridsVisible(bool visible);
    // Shows exactly the hints nearest to the rider; the colours themselves are kept by the hints.
    void SetHintColor(engine::Color nearColor, engine::Color farColor);
    void PlayGridHintParticle(int track);
    // Every hint from 5× to 0.5× its unit scale over 2 s, quintic ease-out.
    std::shared_ptr<engine::RoutineHandle> PlayStartAnim();

    // The nine hints as rings a little in front of the rider's plane, bright cyan where the rider is and a dim
    // violet further off, each with its burst (under `parent` when given).
    static GridHintController* Create(engine::World& world, engine::Transform* parent, engine::Component* player);
};
