// The five built-in environment sets, made in code: each has four background masks (one per step), four
// groups of step objects, cap lights, stars and the fade shadow, in its own main and accent colours.
#include <array>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Shaders.h"
#include "game/play/EnvironmentSet.h"
#include "game/play/SpectrumVibrater.h"

using engine::Color;
using EnvSetType = EnvironmentController::EnvSetType;

namespace {

// What differs from one set to the next; CreateTemplate builds the same structure for all of them.
// The backdrop shape is shared by all four masks, while added[i] fills the group for step i + 1,
// since step 0 has the road and grid instead.
struct SetLook {
    Color main, accent, bloom;
    float fog;
    const char* backdrop;                 // the far background of the masks
    std::array<const char*, 3> added;     // what steps 1, 2 and 3 add
};

// Purple and Count leave the switch and share the return at the end, so a value that matches no
// case still gets a full look. There is no default label, so a compiler that checks enum switches
// can point out a newly added type that has no case here.
SetLook LookOf(EnvSetType type) {
    switch (type) {
        case EnvSetType::BlueGreen:
            return {{0.04f, 0.42f, 0.52f, 1.f}, {0.2f, 1.f, 0.78f, 1.f}, {0.3f, 0.95f, 0.85f, 1.f}, 0.028f,
                    "SceneryCity", {"SceneryTube", "SceneryPillars", "SceneryRings"}};
        case EnvSetType::Orange:
            return {{0.72f, 0.3f, 0.06f, 1.f}, {1.f, 0.68f, 0.2f, 1.f}, {1.f, 0.62f, 0.3f, 1.f}, 0.024f,
                    "SceneryMountains", {"SceneryPillars", "SceneryRings", "SceneryCity"}};
        case EnvSetType::RedBlack:
            return {{0.42f, 0.02f, 0.05f, 1.f}, {1.f, 0.14f, 0.22f, 1.f}, {1.f, 0.25f, 0.3f, 1.f}, 0.034f,
                    "SceneryCity", {"SceneryPillars", "SceneryTube", "SceneryRings"}};
        case EnvSetType::OldGray:
            return {{0.33f, 0.33f, 0.37f, 1.f}, {0.86f, 0.86f, 0.8f, 1.f}, {0.85f, 0.85f, 0.9f, 1.f}, 0.03f,
                    "SceneryMountains", {"SceneryRings", "SceneryPillars", "SceneryTube"}};
        case EnvSetType::Purple:
        case EnvSetType::Count:
            break;
    }
    return {{0.42f, 0.1f, 0.72f, 1.f}, {0.95f, 0.35f, 1.f, 1.f}, {0.85f, 0.3f, 0.95f, 1.f}, 0.026f,
            "SceneryMountains", {"SceneryPillars", "SceneryRings", "SceneryTube"}};
}

// Makes one object with a mesh renderer and its layer. The accent, brightness and glow values are
// only stored on the layer here; the renderer gets its colours when ApplyLook runs. The layer is
// returned so that the caller can swap the renderer's material.
EnvironmentLayer* AddLayer(engine::World& world, engine::Transform* parent, const char* name, const char* shape,
                           engine::Vector3 position, engine::Vector3 scale, bool accent, float brightness, float glow) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = shape;
    auto* layer = go->AddComponent<EnvironmentLayer>();
    layer->useAccent = accent;
    layer->brightness = brightness;
    layer->glow = glow;
    return layer;
}

void FillMaterials(EnvironmentSet& set, const SetLook& look) {
    const Color white = Color::White();
    const Color gold{1.f, 0.82f, 0.3f, 1.f};
    auto mat = [](Color c, Color e) {
        EnvironmentMaterial m;
        m.color = c;
        m.emission = e;
        return m;
    };
    const Color accentGlow = look.accent * 0.6f;
    // The order is the contract: entries are matched to their names by index alone. Accent-based
    // entries change with the set, while the white and gold ones are the same in all of them. The
    // TapEdge colour is the main colour moved 35% towards white, so BlueGreen's red goes from 0.04
    // to 0.04 + 0.35 * 0.96 = 0.376.
    set.noteMaterials = {
        mat(white, white * 0.4f),                                             // NoteBlock_Arrow
        mat({look.accent.r, look.accent.g, look.accent.b, 0.5f}, accentGlow),  // NoteBlock_HintCenter
        mat(gold, gold * 0.4f),                                                // NoteBlock_HintSoda
        mat(look.accent, accentGlow),                                          // NoteBlock_Normal
        mat(white, white * 0.3f),                                              // NoteBlock_Num
        mat(gold, gold * 0.5f),                                                // NoteBlock_SodaBox
        mat(look.accent, accentGlow),                                          // NoteBlock_TapCenter
        mat(Color::Lerp(look.main, white, 0.35f), look.main * 0.5f),           // NoteBlock_TapEdge
        mat(look.accent, look.accent * 0.8f),                                  // NotePath
    };
    // Names go on last and by position. Swapping two entries above still compiles but puts each
    // colour under the other's name, so change this list and kEnvironmentMaterialNames together.
    for (std::size_t i = 0; i < kEnvironmentMaterialCount; ++i) set.noteMaterials[i].name = kEnvironmentMaterialNames[i];
}

}  // namespace

EnvironmentSet* EnvironmentSet::CreateTemplate(engine::World& world, EnvSetType type) {
    const SetLook look = LookOf(type);
    // LookOf gives Count the purple look, so the name falls back to Purple too and the id agrees
    // with the colours.
    const std::string name = EnvironmentController::ToString(type == EnvSetType::Count ? EnvSetType::Purple : type);
    engine::GameObject* root = world.CreateTemplate("EnvSet_" + name);
    engine::Transform* t = root->transform();
    auto* set = root->AddComponent<EnvironmentSet>();
    set->id = name;
    set->mainColor = look.main;
    set->accentColor = look.accent;
    set->bloomColor = look.bloom;
    set->fogDensity = look.fog;
    FillMaterials(*set, look);

    // Background masks: the same far backdrop, richer and brighter at each step, each a little behind the one
    // before, so a lower step's mask cut away shows the higher one (and grows back over it).
    static const auto cutout = std::make_shared<engine::Material>(engine::render::kAlphaCutoutShader);
    // From i = 0 to i = 3 the depth goes from 140 to 146, the scale from 60 x 10 to 90 x 22, the
    // brightness from 0.45 to 0.99 and the glow from 0 to 0.24.
    for (int i = 0; i < 4; ++i) {
        const float k = static_cast<float>(i);
        auto* mask = AddLayer(world, t, ("StepMask_" + std::to_string(i)).c_str(), look.backdrop, {0.f, -4.f, 140.f + 2.f * k},
                              {60.f + 10.f * k, 10.f + 4.f * k, 1.f}, false, 0.45f + 0.18f * k, 0.08f * k);
        // Replaces the renderer's own material, because the cut-off needs the cutout shader. The
        // one material object is made on the first call and given to the masks of every set, so a
        // change to it reaches them all.
        mask->meshRenderer()->material = cutout;
        // Pushed in loop order, so the index in stepBGMasks is the step number.
        set->stepBGMasks.push_back(engine::Ref<EnvironmentLayer>(mask));
    }
    // Step objects: the road and the floor grid from step 0, then one layer more at each step.
    engine::GameObject* step0 = world.CreateGameObject("StepObj_0", t);
    AddLayer(world, step0->transform(), "MainRoad", "MainRoad", {0.f, -1.6f, 0.f}, {1.f, 1.f, 1.f}, false, 0.35f, 0.6f);
    auto* grid = AddLayer(world, step0->transform(), "Grid", "SceneryGrid", {0.f, -2.2f, 60.f}, {80.f, 1.f, 140.f}, true,
                          0.5f, 0.35f);
    grid->meshRenderer()->material = EnvironmentController::FloorMaterial();
    // Only the grid's object goes to the floor layer; the road next to it keeps the layer it was
    // made with.
    grid->gameObject()->SetLayer(EnvironmentController::kFloorLayer);
    set->stepObjs.push_back(engine::Ref<engine::GameObject>(step0));
    // Pass i builds the group for step i + 1, so stepObjs stays indexed by step. The widths are
    // 14, 18 and 22 and the glows 0.3, 0.45 and 0.6. Only the first added shape takes the main
    // colour; the other two take the accent.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* step = world.CreateGameObject("StepObj_" + std::to_string(i + 1), t);
        AddLayer(world, step->transform(), look.added[static_cast<std::size_t>(i)], look.added[static_cast<std::size_t>(i)],
                 {0.f, 0.f, 70.f}, {14.f + 4.f * static_cast<float>(i), 8.f, 140.f}, i != 0, 0.8f,
                 0.3f + 0.15f * static_cast<float>(i));
        step->SetActive(false);
        set->stepObjs.push_back(engine::Ref<engine::GameObject>(step));
    }

    engine::GameObject* lights = world.CreateGameObject("CapLights", t);
    lights->transform()->SetLocalPosition({0.f, 3.f, 12.f});
    set->capLights = engine::Ref<engine::ParticleSystem>(lights->AddComponent<engine::ParticleSystem>());
    set->capLights->startColor = look.accent;
    lights->SetActive(false);

    engine::GameObject* stars = world.CreateGameObject("Stars", t);
    stars->transform()->SetLocalPosition({0.f, 20.f, 120.f});
    // The sky lifts with the song's bass.
    auto* bob = stars->AddComponent<SpectrumVibrater>();
    // Read back after the stars were placed, so it is (0, 20, 120). Moving the stars after this
    // line would leave originPos at the old place.
    bob->originPos = stars->transform()->localPosition();
    bob->posDiff = {0.f, 3.f, 0.f};
    bob->amplifyScale = 4.f;
    bob->smoothFactor = 0.35f;
    bob->spectrumChannelRange = {0, 3};
    // A child at the stars' own origin, so it moves along when the stars object bobs.
    AddLayer(world, stars->transform(), "StarField", "SceneryStars", {}, {120.f, 60.f, 1.f}, true, 1.f, 0.2f);
    set->starsParticle = engine::Ref<engine::ParticleSystem>(stars->AddComponent<engine::ParticleSystem>());
    set->starsParticle->startColor = Color::White();

    engine::GameObject* shadow = world.CreateGameObject("FadeShadow", t);
    shadow->transform()->SetLocalPosition({0.f, 0.f, 100.f});
    for (const char* part : {"FadeShadowClose", "FadeShadowOpen"}) {
        engine::GameObject* go = world.CreateGameObject(part, shadow->transform());
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = part;
        sprite->color = {0.f, 0.f, 0.f, 0.85f};
        // The loop variable is a plain character pointer, so it is wrapped in a string to compare
        // the text; comparing the pointers would compare addresses.
        if (std::string(part) == "FadeShadowClose")
            set->fadeShadowClose = engine::Ref<engine::SpriteRenderer>(sprite);
        else
            set->fadeShadowOpen = engine::Ref<engine::SpriteRenderer>(sprite);
    }
    set->fadeShadow = engine::Ref<engine::GameObject>(shadow);
    // Hiding the parent hides both sprites with it.
    shadow->SetActive(false);
    // Starts at 1 so that mask 0 stays active. Together with the step groups switched off above,
    // this leaves the template in its step 0 state.
    for (std::size_t i = 1; i < set->stepBGMasks.size(); ++i) set->stepBGMasks[i]->gameObject()->SetActive(false);
    return set;
}
