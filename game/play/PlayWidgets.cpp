/*
 * Registers the play widgets under string names and attaches some of them to the start scene.
 * RegisterPlayWidgets binds each component type and its tunable members to the names templates
 * use. AddPlayWidgets works without the registry: it adds components straight to scene objects and
 * writes their members in code. Each scene part is optional there, and a null or unfound object is
 * skipped together with the widgets it would have carried.
 */
#include "game/play/PlayWidgets.h"

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/AudioController.h"
#include "game/audio/BPMController.h"
#include "game/play/FlyingObjectTrailLineRenderer.h"
#include "game/play/Player.h"
#include "game/play/RotateByMovement.h"
#include "game/play/RotateOverTime.h"
#include "game/play/RotationSlider.h"
#include "game/play/RotationSlider3D.h"
#include "game/play/ScaleByBeat.h"
#include "game/play/SpectrumLine.h"
#include "game/play/SpectrumScaler.h"
#include "game/play/SpectrumVibrater.h"

namespace {

using engine::Vector2;

// A first and last spectrum index as the two components of a vector (templates write [first, last]).
template <class T>
void ChannelRange(engine::reflect::TypeBuilder<T>& type) {
    // The component holds the range as two ints while the property passes floats, so both
    // directions convert. Writing truncates toward zero: {3.9, 12.2} is stored as 3 and 12.
    type.template Property<Vector2>(
        "spectrumChannelRange",
        [](T& w) { return Vector2{static_cast<float>(w.spectrumChannelRange.x), static_cast<float>(w.spectrumChannelRange.y)}; },
        [](T& w, Vector2 v) { w.spectrumChannelRange = {static_cast<int>(v.x), static_cast<int>(v.y)}; });
}

}  // namespace

// The strings are the keys that templates write, so they must keep their exact spelling,
// "slideStrengh" included, even when a C++ member is renamed.
void RegisterPlayWidgets(engine::reflect::TypeRegistry& r) {
    // This value goes through swell() and SetSwell() instead of a member pointer, so a template's
    // value takes the same route as one set by code.
    r.Register<ScaleByBeat>("ScaleByBeat")
        .Base<engine::Component>()
        .Factory()
        .Property<Vector2>("scaleCurve", [](ScaleByBeat& w) { return w.swell(); },
                           [](ScaleByBeat& w, Vector2 v) { w.SetSwell(v); });
    r.Register<RotateOverTime>("RotateOverTime")
        .Base<engine::Component>()
        .Factory()
        .Field("localRotateSpeedAxis", &RotateOverTime::localRotateSpeedAxis);
    r.Register<RotateByMovement>("RotateByMovement")
        .Base<engine::Component>()
        .Factory()
        .Field("rotateScale", &RotateByMovement::rotateScale)
        .Field("damping", &RotateByMovement::damping)
        .Field("lerpParam", &RotateByMovement::lerpParam);
    r.Register<RotationSlider>("RotationSlider")
        .Base<engine::Component>()
        .Factory()
        .Field("slideFriction", &RotationSlider::slideFriction)
        .Field("slideStrengh", &RotationSlider::slideStrengh)
        .Field("autoRotateSpeed", &RotationSlider::autoRotateSpeed)
        .Field("inputRangeY", &RotationSlider::inputRangeY);
    r.Register<RotationSlider3D>("RotationSlider3D")
        .Base<engine::Component>()
        .Factory()
        .Field("slideFriction", &RotationSlider3D::slideFriction)
        .Field("slideStrengh", &RotationSlider3D::slideStrengh)
        .Field("resetSmoothFrictionMax", &RotationSlider3D::resetSmoothFrictionMax)
        .Field("resetSmoothFadeInDuration", &RotationSlider3D::resetSmoothFadeInDuration)
        .Field("inputRangeY", &RotationSlider3D::inputRangeY)
        .Field("invertX", &RotationSlider3D::invertX)
        .Field("invertY", &RotationSlider3D::invertY)
        .Field("useWhitelisting", &RotationSlider3D::useWhitelisting);
    // The builder is kept in a variable because ChannelRange is a free function that takes it by
    // reference and so can't be part of the call chain.
    auto scaler = r.Register<SpectrumScaler>("SpectrumScaler");
    scaler.Base<engine::Component>()
        .Factory()
        .Field("smoothFactor", &SpectrumScaler::smoothFactor)
        .Field("amplifyScale", &SpectrumScaler::amplifyScale)
        .Field("scaleDiff", &SpectrumScaler::scaleDiff);
    ChannelRange(scaler);
    auto vibrater = r.Register<SpectrumVibrater>("SpectrumVibrater");
    vibrater.Base<engine::Component>()
        .Factory()
        .Field("smoothFactor", &SpectrumVibrater::smoothFactor)
        .Field("amplifyScale", &SpectrumVibrater::amplifyScale)
        .Field("posDiff", &SpectrumVibrater::posDiff);
    ChannelRange(vibrater);
    r.Register<SpectrumLine>("SpectrumLine").Base<engine::Component>().Factory().Field("scaleRatio", &SpectrumLine::scaleRatio);
    r.Register<FlyingObjectTrailLineRenderer>("FlyingObjectTrailLineRenderer")
        .Base<engine::Component>()
        .Factory()
        .Field("addPointDelta", &FlyingObjectTrailLineRenderer::addPointDelta)
        .Field("cutDistance", &FlyingObjectTrailLineRenderer::cutDistance)
        .Field("flyingDeltaSpeed", &FlyingObjectTrailLineRenderer::flyingDeltaSpeed)
        .Field("lerpParam", &FlyingObjectTrailLineRenderer::lerpParam);
}

// Call this once per scene, after Player::CreatePlayer: it adds components without looking for
// earlier ones, and it needs the player's board and wave transforms to be set already.
void AddPlayWidgets(engine::World& world, engine::GameObject* lobby, engine::Transform* game,
                    engine::GameObject* skinPreview, Player* player, BPMController* beat) {
    // Only the z speed is non-zero, so the stars turn about their local z axis. A lobby without a
    // "SceneryStars" child stays as it is.
    if (lobby)
        if (engine::Transform* stars = lobby->transform()->Find("SceneryStars"))
            stars->gameObject()->AddComponent<RotateOverTime>()->localRotateSpeedAxis = {0.f, 0.f, 1.5f};
    if (skinPreview) {
        auto* spin = skinPreview->AddComponent<RotationSlider3D>();
        spin->useWhitelisting = true;
        // The page list is not among the registered fields, unlike the switch above it, so it is
        // filled here in code.
        spin->viewPageWhitelisting = {"Skin"};
        // Over the rider, above the skin grid.
        spin->inputRangeY = {0.45f, 0.92f};
    }
    if (game) {
        SpectrumLine* line = SpectrumLine::Create(world, game, beat, {70.f, 60.f, 1.f}, 0.25f);
        line->transform()->SetLocalPosition({0.f, -1.2f, 95.f});
        // Both the line renderer and its mesh renderer may be missing; the line then keeps the
        // colours it was created with.
        if (auto* r = line->lineRenderer ? line->lineRenderer->meshRenderer() : nullptr) {
            r->color = {0.5f, 0.95f, 1.f, 0.8f};
            r->emission = {0.3f, 0.6f, 0.8f, 1.f};
        }
    }
    if (player) {
        if (player->boardViewTransform) {
            // As a child of the board, the trail's object follows each spin and drop that the
            // player's tweens give the board.
            engine::GameObject* trailObject = world.CreateGameObject("Trail", player->boardViewTransform.get());
            trailObject->transform()->SetLocalPosition({0.f, 0.f, -0.3f});
            auto* trail = FlyingObjectTrailLineRenderer::AddTo(*trailObject, 0.035f);
            // The road streams past the rider: the trail drifts back towards the camera and fades into it.
            trail->flyingDeltaSpeed = {0.f, 0.f, -0.06f};
            trail->cutDistance = 1.6f;
            trail->addPointDelta = 0.08f;
            if (auto* r = trail->lineRenderer()->meshRenderer()) {
                r->color = {1.f, 0.5f, 0.95f, 0.55f};
                r->emission = {0.6f, 0.2f, 0.55f, 1.f};
            }
        }
        // Player::UpdateWaterWave writes this root's position but not its rotation, so the lean
        // added here is not overwritten by it.
        if (player->waterWaveRoot) player->waterWaveRoot->gameObject()->AddComponent<RotateByMovement>()->rotateScale = {8.f, 8.f, 4.f};
    }
}
