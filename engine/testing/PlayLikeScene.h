/*
 * The constructor fills the scene's own World, making the mesh objects through Add() and keeping
 * raw pointers to the parts that move. Step() then shifts those parts, by dt for the notes and by
 * a frame count for the rider and the bursts. The main camera is registered in static state, which
 * the destructor sets to null, so two of these scenes shouldn't be alive at once.
 */
#pragma once
// A scene like a song in play, for benchmarks and screenshots of the renderer: the road, about forty notes
// of every kind coming down it, the rider, the scenery of a night set, a mirrored floor and bursts of
// particles. Step() moves it on by one frame. Fixed positions and colours, so every run draws the same.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/Shaders.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/features/PlanarReflectionSimple.h"

namespace engine::testing {

class PlayLikeScene {
public:
    World world;
    Camera* camera = nullptr;

    PlayLikeScene() {
        GameObject* camGo = world.CreateGameObject("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition({0.f, 1.1f, -6.5f});
        camGo->transform()->SetRotation(Quaternion::Euler(7.f, 0.f, 0.f));
        camera = camGo->AddComponent<Camera>();
        camera->fieldOfView = 60.f;
        camera->farClipPlane = 220.f;
        camera->backgroundColor = {0.01f, 0.0f, 0.05f, 1.f};
        camera->horizonColor = {0.42f, 0.08f, 0.5f, 1.f};
        camera->fogDensity = 0.018f;
        Camera::SetMain(camera);

        // The floor mirrors the scene through a reflection camera that doesn't see the floor itself.
        auto floor = std::make_shared<Material>(render::kReflectiveFloorShader);
        GameObject* mirrorGo = world.CreateGameObject("Reflection");
        mirrorGo->transform()->SetPosition({0.f, -4.5f, 0.f});
        auto* mirror = mirrorGo->AddComponent<Camera>();
        // The mirror takes over the main camera's view, colours and fog so that the reflection
        // matches the picture. The values are copied once, so this has to come after the main
        // camera is set up.
        mirror->fieldOfView = camera->fieldOfView;
        mirror->farClipPlane = camera->farClipPlane;
        mirror->backgroundColor = camera->backgroundColor;
        mirror->horizonColor = camera->horizonColor;
        mirror->fogDensity = camera->fogDensity;
        // Clears bit 4 and leaves the other layers on. Without it the floor would be drawn into
        // the very reflection it shows.
        mirror->cullingMask = ~(1u << kFloorLayer);
        GameObject* reflGo = world.CreateGameObject("PlanarReflection");
        auto* refl = reflGo->AddComponent<Custom::Rendering::PlanarReflectionSimple>();
        refl->mainCam = camera;
        refl->reflectionCamera = mirror;
        refl->targetMat = floor;
        refl->outputHeight = 180;

        Add("SceneryGrid", {0, -1.75f, 0}, {0.55f, 0.2f, 0.9f, 1}, {}, 1.f)->material = floor;
        // FindLast() gives the renderer of the latest Add(), so this must stay right after the
        // grid's line; an Add() in between would put another object on the floor layer.
        FindLast()->gameObject()->SetLayer(kFloorLayer);
        Add("MainRoad", {0, -1.6f, 0}, {0.2f, 0.85f, 1.f, 1}, {0.1f, 0.4f, 0.5f, 1});
        Add("SceneryMountains", {0, -1.75f, 0}, {0.9f, 0.3f, 1.f, 1});
        Add("SceneryStars", {0, 0, 0}, {0.9f, 0.9f, 1.f, 1});
        Add("SceneryCity", {0, -1.75f, 0}, {0.3f, 0.6f, 1.f, 1});
        Add("SceneryPillars", {0, -1.75f, 0}, {1.f, 0.3f, 0.8f, 1});
        Add("SceneryRings", {0, 0, 0}, {1.f, 0.25f, 0.7f, 1}, {0.3f, 0.05f, 0.2f, 1});
        Add("SceneryTube", {0, 0, 0}, {0.3f, 0.5f, 1.f, 0.5f});

        const Color palette[3] = {{1.f, 0.25f, 0.65f, 1}, {0.2f, 0.9f, 1.f, 1}, {1.f, 0.85f, 0.2f, 1}};
        for (int i = 0; i < 30; ++i) {
            // 7 and 9 share no factor, so any nine notes in a row visit each cell of the 3 × 3
            // grid once: 0, 7, 5, 3, 1, 8, 6, 4, 2. Cell 7, for example, gives x = 0 and y = 1.
            const int cell = (i * 7) % 9;
            const float x = static_cast<float>(cell % 3) - 1.f, y = static_cast<float>(cell / 3) - 1.f;
            MeshRenderer* n = Add("NoteDisc", {x, y, 2.f + static_cast<float>(i) * 0.8f}, palette[i % 3],
                                  {palette[i % 3].r * 0.3f, palette[i % 3].g * 0.3f, palette[i % 3].b * 0.3f, 1});
            // The direction from the centre in degrees: x = 0, y = 1 gives 90. The centre cell has
            // no direction and keeps the -1000 that Add() sets, which atan2 can't produce.
            n->shapeParam0 = (x == 0.f && y == 0.f) ? -1000.f : std::atan2(y, x) * 57.29578f;
            // The first three notes get 3, 2 and 1, the rest 0.
            n->shapeParam1 = i < 3 ? static_cast<float>(3 - i) : 0.f;
            notes_.push_back(n->transform());
        }
        for (int i = 0; i < 4; ++i) {
            notes_.push_back(Add("TapRing", {0, 0, 6.f + i * 6.f}, {1.f, 1.f, 1.f, 1}, {0.5f, 0.2f, 0.6f, 1})->transform());
            notes_.push_back(
                Add("Soda", {std::cos(i * 0.5f + 1.57f), std::sin(i * 0.5f + 1.57f), 4.f + i * 5.f}, {1.f, 0.75f, 0.2f, 1})
                    ->transform());
        }
        for (int i = 0; i < 10; ++i) {
            // The angle starts near three quarters of a turn and the radius is 5 × 0.3 = 1.5, so
            // the beads run from about (0, -1.5) to (0.99, -1.13), climbing to the right.
            const float a = 4.71f + static_cast<float>(i) * 0.08f;
            notes_.push_back(Add("RoadBead", {5.f * std::cos(a) * 0.3f, 5.f * std::sin(a) * 0.3f, 3.f + i * 0.6f},
                                 {0.4f, 1.f, 0.6f, 1}, {0.2f, 0.5f, 0.3f, 1})
                                 ->transform());
        }
        // The hint stays out of notes_: as a child of the first note it already moves with it, and
        // Step() would move it a second time.
        Add("NextNoteHint", {0, 0, 2.f}, {1.f, 1.f, 1.f, 1})->transform()->SetParent(notes_.front(), false);

        GameObject* rider = world.CreateGameObject("Rider");
        rider->transform()->SetPosition({0.f, -0.9f, 0.f});
        rider_ = rider->transform();
        // The body stands by its feet on the board; its head sits on top.
        Add("RiderBoard", {0, -0.45f, 0}, {0.2f, 0.9f, 1.f, 1}, {0.1f, 0.4f, 0.5f, 1})->transform()->SetParent(rider_, false);
        Add("RiderBody", {0, -0.45f, 0}, {0.95f, 0.95f, 1.f, 1})->transform()->SetParent(rider_, false);
        Add("RiderHead", {0, -0.45f + render::kRiderHeadHeight, 0}, {1.f, 0.3f, 0.7f, 1})->transform()->SetParent(rider_, false);

        GameObject* glow = world.CreateGameObject("Glow");
        glow->transform()->SetPosition({0.f, 4.f, 150.f});
        glow->transform()->SetLocalScale({90.f, 40.f, 1.f});
        glow->AddComponent<SpriteRenderer>()->sprite = "SoftGlow";
        glow->GetComponent<SpriteRenderer>()->color = {1.f, 0.3f, 0.8f, 0.35f};

        for (int i = 0; i < 3; ++i) {
            GameObject* fx = world.CreateGameObject("HitEffect");
            fx->transform()->SetPosition({static_cast<float>(i) - 1.f, 0.f, 0.3f});
            auto* ps = fx->AddComponent<ParticleSystem>();
            // One palette colour for each effect, so the loop can't run past the palette's three
            // entries.
            ps->startColor = palette[i];
            effects_.push_back(ps);
        }
    }
    // The world is destroyed after this body, and the static main camera pointer would be left
    // dangling without this.
    ~PlayLikeScene() { Camera::SetMain(nullptr); }

    // One frame of play: notes come nearer and return to the far end, hits burst, the rider sways.
    void Step(float dt) {
        ++frame_;
        for (Transform* t : notes_) {
            Vector3 p = t->localPosition();
            p.z -= dt * 8.f;
            // Adding 26 instead of setting a fixed z keeps the spacing between notes: -1.3 becomes
            // 24.7. It wraps once a step, so dt has to stay below 3.25 s for a note to come back
            // into range.
            if (p.z < -1.f) p.z += 26.f;
            t->SetLocalPosition(p);
        }
        // A burst every 15 frames whatever dt is, taking the effects in turn: frame 15 plays index
        // 1, frame 30 index 2, frame 45 index 0.
        if (frame_ % 15 == 0) effects_[static_cast<std::size_t>(frame_ / 15) % effects_.size()]->Play();
        // Taken from the frame count and not from dt, so a given frame shows the same pose at any
        // step length. One sway lasts about 126 frames.
        const float sway = std::sin(static_cast<float>(frame_) * 0.05f);
        rider_->SetLocalPosition({sway * 0.8f, -0.9f + 0.3f * std::sin(static_cast<float>(frame_) * 0.03f), 0.f});
        // The tilt has the opposite sign to the sideways shift and reaches 12 degrees where the
        // shift reaches 0.8.
        rider_->SetLocalRotation(Quaternion::Euler(0.f, 0.f, -sway * 12.f));
    }

private:
    static constexpr int kFloorLayer = 4;
    MeshRenderer* Add(const char* shape, Vector3 at, Color color, Color emission = Color::Clear(), float scale = 1.f) {
        GameObject* go = world.CreateGameObject(shape);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({scale, scale, scale});
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = shape;
        r->color = color;
        r->emission = emission;
        // The default for every mesh; the note discs overwrite it after Add() returns.
        r->shapeParam0 = -1000.f;
        last_ = r;
        return r;
    }
    MeshRenderer* FindLast() const { return last_; }

    std::vector<Transform*> notes_;
    std::vector<ParticleSystem*> effects_;
    Transform* rider_ = nullptr;
    MeshRenderer* last_ = nullptr;
    long long frame_ = 0;
};

}  // namespace engine::testing
