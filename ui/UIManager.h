#pragma once
// The scene life cycle of the UI: the scene references the screens share and the small operations that
// screens, buttons and the game-play data call: page handlers bound by name to buttons, the first-visit hint
// overlays, the flying coin, experience and treasure effects, the not-enough-currency bubble, the page
// transition effect and the GIF share. It keeps no page stack: every change is a request by page name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "framework/GameSystem/LifeCycles.h"

class AudioController;
class CurrencySystem;
class GifManager;
class MainGamePlayData;
class PlayerSkinData;
class SceneObjectStateManager;
class SongSaveDataManager;
namespace engine::audio {
class AudioClip;
}
namespace engine::ui {
class Animator;
}
namespace ZelkorGames {
class TraceBehaviour;
}
namespace ZelkorGames::GameSystem {
class ApplicationController;
}

class UIManager : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    using Clip = std::shared_ptr<engine::audio::AudioClip>;
    using OnTraceEnd = std::function<void(engine::GameObject*, engine::Vector3)>;

    // The skin draw of the skin screen: the selected kind's price, whether anything of it is left to draw,
    // and the draw itself. The skins' part fills it; empty, the draw button does nothing.
    struct SkinDraw {
        std::function<int()> selectedKind;
        std::function<int(int kind)> price;
        std::function<bool(int kind)> canDraw;
        std::function<void(int kind, engine::Transform* from)> gacha;
    };
    static inline SkinDraw skinDraw;

    AudioController* audioController = nullptr;            // injected
    MainGamePlayData* mainGamePlaydata = nullptr;          // injected
    PlayerSkinData* playerSkinData = nullptr;              // injected
    SongSaveDataManager* songSaveDataManager = nullptr;    // injected
    GifManager* gifManager = nullptr;                      // injected
    CurrencySystem* currencySystem = nullptr;              // injected
    SceneObjectStateManager* sceneObjectStateManager = nullptr;  // injected
    ZelkorGames::GameSystem::ApplicationController* applicationController = nullptr;  // injected
    Clip sfxGetReward;
    static constexpr const char* PP_IsTutorialShowed = "IsTutorialShowed";
    std::vector<std::string> tutorial_UI_OverlayPageNames{"Tutorial_Skin"};
    std::vector<std::string> tutorial_UI_TriggerPage{"Skin"};
    // Pooled flying effects; their templates come from the UI templates of these names.
    std::string coinTraceTemplate = "CoinTrace", expTraceTemplate = "ExpTrace", mineTraceTemplate = "MineTrace";
    engine::Ref<engine::Transform> particleCanvas;
    engine::Ref<engine::ParticleSystem> traceParticleEndVFX;
    engine::Ref<engine::ui::Animator> transitionAnimatinoCon;
    engine::Ref<engine::ParticleSystem> transitionParticle;
    Clip transitionSound;
    std::vector<std::string> storeSodaSprite{"CoinPack_1", "CoinPack_2", "CoinPack_3"};
    // Where the last recorded GIF is; empty while none is.
    std::function<std::string()> gifPath;

    // The text of the last not-enough-currency bubble.
    std::string lastBubbleText;
    // How often the transition played (headless runs and tests watch it).
    int transitionCount = 0;

    void VisitInjections(engine::Injector& injector) override;
    void Init() override;
    void OnEnterLobby() override;
    void Start() override;
    void OnDestroy() override;

    static bool GetIsTutorialShowed(const std::string& pageName);
    static void SetIsTutorialShowed(const std::string& pageName);
    const std::string& GetStoreSodaSprite(int i) const;
    void PlayGetRewardSFX();

    // Flying effects: one coin, experience orb or treasure from a screen point to a world point; `onEnd`
    // runs on arrival, then the effect goes back to its pool. The one-argument SpawnSoda flies to the top
    // bar's coins as they are now.
    void SpawnSoda(engine::Vector3 spawnPos);
    void SpawnSoda(engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd);
    void SpawnExp(engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd);
    void SpawnMine(engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd);
    void PlayTraceParticleEndVFX(engine::Vector3 position);
    // A world position as a point of the screen: the screens' canvas is the screen itself.
    static engine::Vector3 WorldToScreenPoint(engine::Vector3 world) { return world; }

    // Page and play handlers (bound by name to buttons of the pages).
    void OnSkinClick(engine::Component*);
    void OnSettingClick(engine::Component*);
    void OnSettingBackClick(engine::Component*);
    void OnPackListBackClick(engine::Component*);
    void OnTutorialNoteHitBackClick(engine::Component*);
    void OnTutorialNotePathBackClick(engine::Component*);
    void OnTutorialNoteTapBackClick(engine::Component*);
    void OnWorkshopClick(engine::Component*);
    void OnBackClick(engine::Component*);
    void OnCreditBackClick(engine::Component*);
    void OnShareClick(engine::Component*);
    void OnShareBackClick(engine::Component*);
    void OnLoadingCancelClick(engine::Component*);
    void OnSongPackListOverlayCloseClick(engine::Component*);
    void OnSelectMusicSourceOverlayBackClick(engine::Component*);
    void OnLuckyDrawInfoCloseClick(engine::Component*);
    void OnGachaSkinClick(engine::Component* clicked);
    void OnGameQuitClick(engine::Component*);
    void OnPauseGameClick(engine::Component*);
    void OnResumePauseGameClick(engine::Component*);
    void OnGetRewardBtnClick(engine::Component*);
    void OnGameResultClick(engine::Component*) {}
    void OnLeaderBoard(engine::Component*) {}

    // The not-enough-currency text at the top bar's coins, with the interface failure sound.
    void ShowCurrencyNotEnoughBubble();
    // The page-transition effect: its animation, particles and sound at once.
    void PlayTransition();
    // Plays the transition, then waits `wait` seconds of real time; callers run it to its end.
    engine::Routine PlayTransitionRunner(float wait);
    std::shared_ptr<engine::RoutineHandle> PlayTransition(float wait);

    // Whether the page-change handler of the hints is subscribed.
    bool hintsWatched() const { return pageChanged_.Connected(); }

private:
    void Spawn(const std::string& templateName, engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd);
    engine::Routine WatchHints();
    void OnViewPageChange(const std::string& pageName);
    engine::Transform* ParticleCanvas();

    engine::Connection pageChanged_;
    std::shared_ptr<engine::RoutineHandle> hintWait_;
};
