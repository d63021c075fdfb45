#pragma once
// The boot loading screen of the start scene "Splash": the logo, then the cover while the game scene "Game"
// loads beside it, with one progress made of the scene load, the song catalogue's download and a final fill
// that runs once the game scene has started. Then the loading canvas hides and the start scene goes.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TweenSequence.h"
#include "ui/common/ScreenFields.h"

class LoadingManager : public engine::Cloneable<LoadingManager> {
public:
    static constexpr const char* kStartScene = "Splash";
    static constexpr const char* kGameScene = "Game";

    engine::Ref<engine::GameObject> canvasObject;
    engine::Ref<engine::ui::CanvasGroup> Logo;
    engine::Ref<engine::ui::CanvasGroup> Cover;
    engine::Ref<engine::ui::CanvasGroup> transitionImage;
    engine::Ref<engine::ui::Text> versionText;
    std::shared_ptr<engine::AsyncOperation> async_GameScene;
    float finalProgress = 0.f;
    static inline engine::Ref<LoadingManager> Instance;
    engine::Ref<engine::ui::Slider> progressSlider;
    engine::Ref<engine::ui::Text> percentText;
    // Runs without the logo's and the cover's waits: nobody watches a headless start.
    bool skipIntroWaits = false;
    // The song catalogue's download progress, 0 to 1 (none before the catalogue exists).
    std::function<float()> catalogueProgress = DefaultCatalogueProgress;

    // The start scene's content: the loading canvas from its template and an input event system of its own.
    // Null (logged) when the template can't be built.
    static LoadingManager* Create(engine::World& world, engine::Scene& scene);

    LoadingManager() = default;
    LoadingManager(const LoadingManager& o)
        : engine::Cloneable<LoadingManager>(o), skipIntroWaits(o.skipIntroWaits), paths_(o.paths_) {}

    // The application version, "-" and the platform's name.
    static std::string versionString();
    // 0.1 before the game scene's load starts, its progress + 0.1 while it runs.
    float SceneProgress() const;
    // Clamped to 0..1: scene part × 0.45 + catalogue × 0.15 + final fill (0 to 100) × 0.004.
    float Progress() const;
    bool IsLoadFinish() const { return Progress() >= 1.f; }
    // The ending: the final fill once the application controller is there, then the start scene goes.
    void LoadingEnding();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Template: "canvasObject", "Logo", "Cover", "transitionImage", "versionText", "progressSlider" and
    // "percentText" as paths.
    void Configure(const nlohmann::json& fields) override;

private:
    static float DefaultCatalogueProgress();
    engine::Routine Loading();
    engine::Routine Ending();
    void ShowProgress();
    engine::ui::CanvasGroup* ProgressGroup() const;

    ScreenPaths paths_;
    std::shared_ptr<engine::ui::TweenSequence> logoTween_, coverTween_, barTween_;
    bool ending_ = false;
};

// On the game scene: its start tells the loading screen (when there is one) that the game is there.
class LoadingEndingOnStart : public engine::Cloneable<LoadingEndingOnStart> {
public:
    void Start() override;
};
