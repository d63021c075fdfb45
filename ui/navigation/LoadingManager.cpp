/*
 * Takes the player from the start scene into the game scene. Create builds the screen, Start runs
 * the Loading routine, and Update shows the progress each frame. Loading starts the game scene's
 * load and then waits for full progress, which it can't reach alone: LoadingEndingOnStart in the
 * game scene has to call LoadingEnding, whose routine Ending supplies the last share. Ending then
 * hides the canvas and hands the unloading of the start scene to the dispatcher. Instance is the
 * link between the two scenes.
 */
#include "ui/navigation/LoadingManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/UITemplate.h"
#include "engine/core/Await.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/MainThreadDispatcher.h"
#include "game/songs/AssetManager.h"
#include "meta/ads/AppOpenAdManagerBehaviour.h"
#include "meta/services/CloudSaveAndAuthManager.h"
#include "ui/common/UiAssets.h"

using ZelkorGames::EaseStyle;

namespace {

// Hands the sequence back, so that it can be started and stored in one expression.
std::shared_ptr<engine::ui::TweenSequence> Play(const std::shared_ptr<engine::ui::TweenSequence>& s) {
    s->Play();
    return s;
}

}  // namespace

std::string LoadingManager::versionString() { return engine::Application::versionString(); }

LoadingManager* LoadingManager::Create(engine::World& world, engine::Scene& scene) {
    engine::GameObject* copy = nullptr;
    try {
        engine::GameObject* tmpl = engine::ui::UITemplate::Load(world, engine::Paths::InAssets("ui/BootLoading.json"),
                                                               engine::render::ui::SpriteLibrary::Shared().AssetResolver());
        // Under a root of the scene itself, so the copy wakes with the scene and not in the active one.
        engine::GameObject* holder = world.CreateGameObject("BootLoading", nullptr, &scene);
        copy = engine::ui::UITemplate::Instantiate(world, *tmpl, holder->transform());
        copy->SetName(tmpl->name());
        world.DestroyImmediate(tmpl);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The boot loading screen can't be built: ") + e.what());
        return nullptr;
    }
    // Made as a root of the scene, because Ending looks for event systems only among the start
    // scene's roots.
    world.CreateGameObject("EventSystem", nullptr, &scene)->AddComponent<engine::ui::EventSystem>();
    return copy->GetComponent<LoadingManager>();
}

float LoadingManager::DefaultCatalogueProgress() {
    // Read only once the catalogue exists: asking for it here would start its download early.
    return AssetManager::HasInstance() ? AssetManager::Instance()->Progress() : 0.f;
}

float LoadingManager::SceneProgress() const { return async_GameScene ? async_GameScene->progress() + 0.1f : 0.1f; }

float LoadingManager::Progress() const {
    const float catalogue = catalogueProgress ? catalogueProgress() : 0.f;
    // With the scene at 0.5, the catalogue at 1 and no final fill this gives 0.6 × 0.45 + 0.15 =
    // 0.42. Even with both loads done it is 1.1 × 0.45 + 0.15 = 0.645, so 1 is out of reach until
    // Ending fills. With all three done the sum is 1.045, which the clamp takes down to 1.
    return std::clamp(SceneProgress() * 0.45f + catalogue * 0.15f + finalProgress * 0.01f * 0.4f, 0.f, 1.f);
}

void LoadingManager::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"canvasObject", "Logo", "Cover", "transitionImage", "versionText", "progressSlider", "percentText"});
    screen_fields::Read(fields, "skipIntroWaits", skipIntroWaits);
}

// The group sits on the slider's own object. Null when there is no slider, and the callers then
// leave out the fade.
engine::ui::CanvasGroup* LoadingManager::ProgressGroup() const {
    auto* slider = progressSlider.get();
    return slider ? slider->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void LoadingManager::Awake() {
    paths_.Bind(*this, "canvasObject", canvasObject);
    paths_.Bind(*this, "Logo", Logo);
    paths_.Bind(*this, "Cover", Cover);
    paths_.Bind(*this, "transitionImage", transitionImage);
    paths_.Bind(*this, "versionText", versionText);
    paths_.Bind(*this, "progressSlider", progressSlider);
    paths_.Bind(*this, "percentText", percentText);
    // The bar stays invisible through the logo; Loading fades it in once the scene load has begun.
    if (auto* group = ProgressGroup()) group->alpha = 0.f;
    // From here on LoadingEndingOnStart can find this screen.
    Instance = engine::Ref<LoadingManager>(this);
    if (auto* text = versionText.get()) text->SetText("Ver." + versionString());
    CloudSaveAndAuthManager::Instance()->Init();
}

void LoadingManager::Start() {
    if (auto* cover = Cover.get()) cover->alpha = 0.f;
    StartRoutine(Loading());
}

void LoadingManager::OnDestroy() {
    for (auto* t : {&logoTween_, &coverTween_, &barTween_})
        if (*t) (*t)->Kill();
    // Clears the link only if it still points here, so that a later screen's entry survives this
    // one's end.
    if (Instance.get() == this) Instance.reset();
}

engine::Routine LoadingManager::Loading() {
    AppOpenAdManagerBehaviour::Instance()->TryShowAdOnceAdIsAvailable();
    if (auto* logo = Logo.get()) logo->alpha = 1.f;
    if (!skipIntroWaits) co_await engine::WaitForSeconds{1.7f};

    engine::Ref<engine::ui::CanvasGroup> logo = Logo;
    logoTween_ = engine::ui::TweenSequence::Create();
    // After a pause of 0.3 s the logo shrinks and fades together: halfway through, its scale is
    // 0.95 and its alpha 0.5. The steps hold a Ref, not the object, so a logo that is gone is
    // skipped.
    logoTween_->AppendInterval(0.3f)
        .Append(0.3f, [logo](float p) {
            if (auto* l = logo.get()) l->transform()->SetLocalScale(engine::Vector3{1.f, 1.f, 1.f} * (1.f - 0.1f * p));
        })
        .Join(0.3f, [logo](float p) {
            if (auto* l = logo.get()) l->alpha = 1.f - p;
        });
    Play(logoTween_);
    if (!skipIntroWaits) {
        auto tween = logoTween_;
        // A killed tween also ends the wait; otherwise the routine would stay here and never start
        // the scene load.
        engine::WaitUntil faded{[tween] { return tween->IsComplete() || tween->IsKilled(); }};
        co_await faded;
    }

    engine::Ref<engine::ui::CanvasGroup> cover = Cover;
    coverTween_ = engine::ui::TweenSequence::Create();
    coverTween_->Append(1.2f, [cover](float p) {
        if (auto* c = cover.get()) c->transform()->SetLocalScale(engine::Vector3{1.f, 1.f, 1.f} * (1.1f - 0.1f * p));
    }, UiAssets::Ease(EaseStyle::ExpoEaseOut))
        .Join(1.2f, [cover](float p) {
            if (auto* c = cover.get()) c->alpha = p;
        }, UiAssets::Ease(EaseStyle::ExpoEaseOut));
    Play(coverTween_);
    // Additive, because this routine and its screen live in the start scene, which has to stay
    // until Ending removes it.
    async_GameScene = gameObject()->world().scenes().LoadSceneAsync(kGameScene, engine::LoadSceneMode::Additive);
    if (auto* group = ProgressGroup()) {
        engine::Ref<engine::ui::CanvasGroup> g(group);
        const float from = group->alpha;
        // Append returns a reference, so shared_from_this recovers the owning pointer to store.
        // The fade starts from the current alpha, so the bar doesn't jump.
        barTween_ = Play(engine::ui::TweenSequence::Create()->Append(0.2f, [g, from](float p) {
            if (auto* bar = g.get()) bar->alpha = from + (1.f - from) * p;
        }).shared_from_this());
    }
    engine::WaitUntil loaded{[this] { return IsLoadFinish(); }};
    co_await loaded;
    if (auto* group = ProgressGroup()) {
        engine::Ref<engine::ui::CanvasGroup> g(group);
        const float from = group->alpha;
        // The fade-in has to stop first, or two sequences would write the same alpha.
        if (barTween_) barTween_->Kill();
        barTween_ = Play(engine::ui::TweenSequence::Create()->Append(0.4f, [g, from](float p) {
            if (auto* bar = g.get()) bar->alpha = from * (1.f - p);
        }).shared_from_this());
    }
}

void LoadingManager::Update() { ShowProgress(); }

void LoadingManager::ShowProgress() {
    const float progress = Progress();
    if (auto* slider = progressSlider.get()) slider->SetValueWithoutNotify(progress);
    if (auto* text = percentText.get()) text->SetText(fmt::format("{:.0f}%", progress * 100.f));
}

void LoadingManager::LoadingEnding() {
    // Lets the ending run once: a second call would start another fill and another unload.
    if (ending_) return;
    ending_ = true;
    StartRoutine(Ending());
}

engine::Routine LoadingManager::Ending() {
    engine::WaitUntil controllerThere{[] { return ZelkorGames::GameSystem::ApplicationController::Instance != nullptr; }};
    co_await controllerThere;
    while (finalProgress < 100.f) {
        // 250 a second fills the 100 in about 0.4 s: at 0.02 s a frame that is 5 per frame, some
        // 20 frames. The last step may go past 100.
        finalProgress += engine::Time::deltaTime() * 250.f;
        co_await engine::NextFrame{};
    }
    // Shows the final value now, since the canvas is hidden in this same step, before another
    // Update.
    ShowProgress();
    if (auto* canvas = canvasObject.get()) canvas->SetActive(false);
    if (AppOpenAdManagerBehaviour::HasInstance()) AppOpenAdManagerBehaviour::Instance()->StopTryShowAdOnceAdIsAvailable();

    engine::World& world = gameObject()->world();
    engine::Scene* start = gameObject()->scene();
    if (!start) co_return;
    // Only the start scene's own input event systems go; the game scene keeps its own.
    for (engine::GameObject* root : world.RootsOf(start))
        if (root->GetComponent<engine::ui::EventSystem>()) world.Destroy(root);
    // The unload runs from the dispatcher's frame step, not inside this routine of the scene it removes.
    const int handle = start->handle;
    ZelkorGames::MainThreadDispatcher::Instance();
    ZelkorGames::MainThreadDispatcher::Enqueue([&world, handle] {
        for (auto& scene : world.AllScenes())
            if (scene->handle == handle && scene->isLoaded) {
                world.UnloadScene(scene.get());
                // Leaves at once, so the loop doesn't go on over a list that the unload may have
                // changed.
                return;
            }
    });
}

void LoadingEndingOnStart::Start() {
    // With no loading screen Instance is empty, and the game scene simply starts.
    if (auto* loading = LoadingManager::Instance.get()) loading->LoadingEnding();
}
