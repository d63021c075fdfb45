/*
 * Turns button clicks and page changes into page requests by name, pooled flying effects, sounds
 * and message bubbles. Start leaves a routine waiting for the view controller; from then on page
 * changes pass through OnViewPageChange, which closes and opens the hint overlays and notes in
 * PlayerPrefs which ones were shown. The spawning methods meet in Spawn, which flies a pooled
 * object over the pages on a canvas that is built at first need. Injected collaborators are tested
 * for null before use, while bars and the view controller are looked up anew for each action.
 */
#include "ui/UIManager.h"

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UITemplate.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/ObjectPool.h"
#include "framework/Utility/TraceBehaviour.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/SceneObjectStateManager.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/ads/AdFactory.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CZ_APIController.h"
#include "meta/services/GifManager.h"
#include "platform/localization/Localization.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_CurrencyBar.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/rewards/UI_GetReward.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::ViewSystem::ViewController;
using ZelkorGames::ViewSystem::ViewControllerBase;

namespace {

void ShowOverlay(const std::string& page) { ViewController::OverlayPageChanger()->SetPage(page).Show(); }
void LeaveOverlay(const std::string& page) { ViewController::OverlayPageChanger()->SetPage(page).Leave(); }
void ShowFull(const std::string& page) { ViewController::FullPageChanger()->SetPage(page).Show(); }

}  // namespace

// Fields that are not supplied stay null. The methods below that use one test it first, so the
// manager also runs with only some of them set.
void UIManager::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(mainGamePlaydata);
    injector.Field(playerSkinData);
    injector.Field(songSaveDataManager);
    injector.Field(gifManager);
    injector.Field(currencySystem);
    injector.Field(sceneObjectStateManager);
    injector.Field(applicationController);
}

void UIManager::Init() { engine::Log::Info("ApplicationLifyCycle Init"); }

void UIManager::OnEnterLobby() {
    if (sceneObjectStateManager) sceneObjectStateManager->UpdateSceneObjectState();
    engine::Log::Info("ApplicationLifyCycle OnApplicationBeforeGamePlay");
}

// ---- first-visit hints ----

bool UIManager::GetIsTutorialShowed(const std::string& pageName) {
    // One integer per hint, under the prefix and the overlay's name joined:
    // "IsTutorialShowedTutorial_Skin". A key that was never written reads as 0, which means not
    // shown yet. Changing the prefix or an overlay's name would show old hints again.
    return engine::PlayerPrefs::GetInt(std::string(PP_IsTutorialShowed) + pageName, 0) == 1;
}

void UIManager::SetIsTutorialShowed(const std::string& pageName) {
    engine::PlayerPrefs::SetInt(std::string(PP_IsTutorialShowed) + pageName, 1);
}

void UIManager::Start() {
    // Starts from true, so an empty hint list counts as all shown and no routine is started.
    bool allShown = true;
    for (const auto& page : tutorial_UI_OverlayPageNames) allShown = allShown && GetIsTutorialShowed(page);
    if (allShown) return;
    hintWait_ = StartRoutine(WatchHints());
}

// The handler captures this, so the connection must be cut before the object goes; a later page
// change would otherwise call into a dead manager.
void UIManager::OnDestroy() { pageChanged_.Disconnect(); }

engine::Routine UIManager::WatchHints() {
    while (!ViewController::Instance) co_await engine::NextFrame{};
    // Subscribed for the life of the scene, also once every hint has shown.
    pageChanged_ = ViewController::Instance->OnViewPageChange.Connect(
        [this](ViewControllerBase*, const ViewControllerBase::ViewPageEventArgs& args) {
            OnViewPageChange(args.currentViewPage ? args.currentViewPage->name : std::string());
        });
}

// Runs once per page change, with an empty name when there is no current page. For the default
// pair, the first "Skin" shows "Tutorial_Skin" and stores it as shown; the next page change finds
// the overlay live and takes it away; a later "Skin" matches the trigger but is stopped by the
// stored flag.
void UIManager::OnViewPageChange(const std::string& pageName) {
    auto* views = ViewController::Instance.get();
    if (!views) return;
    // The two lists are read in pairs by index. Entries of the longer list that have no partner
    // are ignored.
    const std::size_t n = std::min(tutorial_UI_OverlayPageNames.size(), tutorial_UI_TriggerPage.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& hint = tutorial_UI_OverlayPageNames[i];
        // Leaving comes before showing, so that a hint opened in this same pass is not closed
        // again at once. The page is looked up first, so a name without a page is skipped here.
        if (views->IsViewPageExsit(hint) && views->IsOverPageLive(hint, false)) views->LeaveOverlayViewPage(hint, 0.4f);
        if (!GetIsTutorialShowed(hint) && pageName == tutorial_UI_TriggerPage[i]) {
            ShowOverlay(hint);
            // Stored as soon as the hint is requested, not when the player closes it, so quitting
            // with the hint open still counts as shown.
            SetIsTutorialShowed(hint);
        }
    }
    if (pageName == "SongList_Full") AnalyticsManager::LogCustomEvent("show_Songlist", {});
}

// ---- small operations ----

const std::string& UIManager::GetStoreSodaSprite(int i) const {
    // Static because the method returns a reference; a local string would be gone by the time the
    // caller reads it. With the three default sprites, 0 to 2 give a name, while -1 and 3 give
    // this empty one.
    static const std::string none;
    return i >= 0 && static_cast<std::size_t>(i) < storeSodaSprite.size() ? storeSodaSprite[static_cast<std::size_t>(i)] : none;
}

void UIManager::PlayGetRewardSFX() {
    if (audioController) audioController->PlaySFX(sfxGetReward, AudioController::AudioOutput::Sfx);
}

// ---- flying effects ----

engine::Transform* UIManager::ParticleCanvas() {
    // A canvas already assigned or built is reused. Without a view controller or its canvas the
    // result is null and nothing is stored, so the next effect tries again.
    if (particleCanvas) return particleCanvas.get();
    auto* views = ViewController::Instance.get();
    engine::ui::Canvas* root = views ? views->GetCanvas() : nullptr;
    if (!root) return nullptr;
    // Above every page: its own canvas, sorted last.
    engine::GameObject* go = gameObject()->world().CreateGameObject("ParticleCanvas", root->transform());
    auto* rt = engine::ui::EnsureRectTransform(*go);
    // Anchors at opposite corners with no extra size stretch the canvas over its whole parent.
    rt->SetAnchorMin({0.f, 0.f});
    rt->SetAnchorMax({1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 900;
    particleCanvas = engine::Ref<engine::Transform>(go->transform());
    return particleCanvas.get();
}

// Finds the template by name, takes an object from the pool and starts its flight on the particle
// canvas. Each early return drops the effect without calling onEnd, so callers must not hang
// anything essential, such as granting a reward, on that callback.
void UIManager::Spawn(const std::string& templateName, engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd) {
    auto* views = ViewController::Instance.get();
    engine::Transform* parent = ParticleCanvas();
    if (!views || !views->templates || !parent) return;
    engine::GameObject* tmpl = nullptr;
    // Get may throw for a name it can't serve. An effect is only decoration, so the error is
    // logged and the caller carries on.
    try {
        tmpl = views->templates->Get(templateName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("UI: no flying effect ") + templateName + ": " + e.what());
        return;
    }
    auto* traceTemplate = tmpl ? tmpl->GetComponent<ZelkorGames::TraceBehaviour>() : nullptr;
    if (!traceTemplate) return;
    auto* trace = ZelkorGames::ObjectPoolManager::GetObject<ZelkorGames::TraceBehaviour>(traceTemplate, spawnPos,
                                                                                          engine::Quaternion::Identity(), parent);
    if (!trace) return;
    // Set on each flight, so that neither an earlier use nor the new parent decides the size.
    trace->transform()->SetLocalScale(engine::Vector3::One());
    // The callback runs later and first hands the object to onEnd, which may do anything with it.
    // The reference is therefore asked again before the object is returned to its pool.
    engine::Ref<ZelkorGames::TraceBehaviour> ref(trace);
    trace->StartTrace(WorldToScreenPoint(targetPos),
                      [onEnd = std::move(onEnd), ref](engine::GameObject* object, engine::Vector3 at) {
                          if (onEnd) onEnd(object, at);
                          if (auto* t = ref.get()) t->RecoverSelf();
                      },
                      true);
}

void UIManager::SpawnSoda(engine::Vector3 spawnPos) {
    auto* bar = UiScreens::Find<UI_TopBar>();
    auto* coins = bar ? bar->currencyBar.get() : nullptr;
    // The target as the bar is now: a later move of the bar does not change it.
    if (coins) SpawnSoda(spawnPos, coins->transform()->position(), nullptr);
}

// Shared by the one-argument form, which passes no callback; Spawn tests onEnd before calling it.
void UIManager::SpawnSoda(engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd) {
    Spawn(coinTraceTemplate, spawnPos, targetPos, std::move(onEnd));
}
void UIManager::SpawnExp(engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd) {
    Spawn(expTraceTemplate, spawnPos, targetPos, std::move(onEnd));
}
void UIManager::SpawnMine(engine::Vector3 spawnPos, engine::Vector3 targetPos, OnTraceEnd onEnd) {
    Spawn(mineTraceTemplate, spawnPos, targetPos, std::move(onEnd));
}

void UIManager::PlayTraceParticleEndVFX(engine::Vector3 position) {
    if (auto* p = traceParticleEndVFX.get()) {
        p->transform()->SetPosition(position);
        p->Play();
    }
}

// ---- page handlers ----

void UIManager::OnSkinClick(engine::Component*) {
    // Goes through the navigation bar instead of requesting the page directly, and does nothing
    // while no bar is found.
    if (auto* bar = UiScreens::Find<UI_NavigationBar>()) bar->GoToPage("Skin");
}
void UIManager::OnSettingClick(engine::Component*) { ShowOverlay("SettingWindow"); }
void UIManager::OnSettingBackClick(engine::Component*) { LeaveOverlay("SettingWindow"); }
void UIManager::OnPackListBackClick(engine::Component*) { LeaveOverlay("PackList"); }
void UIManager::OnTutorialNoteHitBackClick(engine::Component*) { LeaveOverlay("Tutorial_NoteHit"); }
void UIManager::OnTutorialNotePathBackClick(engine::Component*) { LeaveOverlay("Tutorial_NotePath"); }
void UIManager::OnTutorialNoteTapBackClick(engine::Component*) { LeaveOverlay("Tutorial_NoteTap"); }
void UIManager::OnWorkshopClick(engine::Component*) { ShowFull("Workshop"); }
void UIManager::OnBackClick(engine::Component*) { ShowFull("SongList_Full"); }
void UIManager::OnCreditBackClick(engine::Component*) { LeaveOverlay("Credit"); }
void UIManager::OnShareBackClick(engine::Component*) { LeaveOverlay("Share"); }
void UIManager::OnLoadingCancelClick(engine::Component*) { LeaveOverlay("Loading"); }
void UIManager::OnSongPackListOverlayCloseClick(engine::Component*) { LeaveOverlay("SongList_Overlay"); }
void UIManager::OnSelectMusicSourceOverlayBackClick(engine::Component*) { LeaveOverlay("SelectMusicSource"); }
void UIManager::OnLuckyDrawInfoCloseClick(engine::Component*) { LeaveOverlay("LuckyDrawInfo"); }
void UIManager::OnGameQuitClick(engine::Component*) {
    if (mainGamePlaydata) mainGamePlaydata->QuitGameToResult();
}
void UIManager::OnPauseGameClick(engine::Component*) {
    if (mainGamePlaydata) mainGamePlaydata->PauseGame();
}
void UIManager::OnResumePauseGameClick(engine::Component*) {
    if (mainGamePlaydata) mainGamePlaydata->ResumeGame();
}
void UIManager::OnGetRewardBtnClick(engine::Component*) { (void)UiScreens::Find<UI_GetReward>(); }

void UIManager::OnShareClick(engine::Component*) {
    // The clip the GIF manager wrote at the last result, unless a hook says otherwise.
    const std::string path = gifPath ? gifPath() : gifManager ? gifManager->GetGifPath() : std::string();
    // Nothing recorded yet: a word to the player instead of a share that fails.
    if (path.empty()) {
        CZ_APIController::ShowToastMessage(platform::Localization::GetTranslation("ShareNoGif"));
        return;
    }
    // A path can outlive its file, so having one does not mean that sharing works. What Share
    // throws is logged, and the player gets the same toast as with no clip.
    try {
        CZ_APIController::Share(path, platform::Localization::GetTranslation("AppName"),
                                platform::Localization::GetTranslation("ShareText"), CZ_APIController::ShareType::GIF);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Share failed: ") + e.what());
        CZ_APIController::ShowToastMessage(platform::Localization::GetTranslation("ShareNoGif"));
    }
}

// Draws a skin for coins or, when they fall short, for a watched advert. With a price of 300, a
// balance of 300 drops to 0 and draws at once; 299 stays untouched and an advert is offered. The
// gacha and price hooks are required; without selectedKind the kind is 0, and without canDraw
// everything counts as drawable.
void UIManager::OnGachaSkinClick(engine::Component* clicked) {
    if (!skinDraw.gacha || !skinDraw.price) return;
    const int kind = skinDraw.selectedKind ? skinDraw.selectedKind() : 0;
    engine::Transform* from = clicked ? clicked->transform() : nullptr;
    // Coins are spent only when there is something left to draw.
    if (skinDraw.canDraw && !skinDraw.canDraw(kind)) {
        if (audioController) audioController->PlaySFX_UIFail();
        return;
    }
    // Read once, so the amount checked is the amount taken. The coins are taken before the draw
    // starts.
    const int price = skinDraw.price(kind);
    if (currencySystem && currencySystem->VerifyCurrencyEnough(Currency::Type::Coin, price)) {
        currencySystem->ConsumeCurrency(Currency::Type::Coin, price, "");
        skinDraw.gacha(kind, from);
        return;
    }
    // The advert answers later, when the clicked button may be gone, so its transform is held by
    // reference object and not as a raw pointer. The kind is fixed at the click, but the gacha
    // hook is read again on the answer: if it was cleared meanwhile, nothing is called.
    engine::Ref<engine::Transform> origin(from);
    AdFactory::Instance()->ShowRewardedAds(
        [kind, origin](RewardResult result) {
            if (result == RewardResult::Success && skinDraw.gacha) skinDraw.gacha(kind, origin.get());
        },
        "", "");
}

void UIManager::ShowCurrencyNotEnoughBubble() {
    std::string text = platform::Localization::GetTranslation("Purchase/NotEnough");
    const std::string placeholder = "{[currency]}";
    // Replaces each occurrence. The search resumes at the start of the inserted text, which ends
    // because "<sprite=0>" does not contain the placeholder.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
        text.replace(at, placeholder.size(), "<sprite=0>");
    // Kept before the bar is looked up, so the text can be read even when there is no place to
    // show the bubble.
    lastBubbleText = text;
    auto* bar = UiScreens::Find<UI_TopBar>();
    auto* coins = bar ? bar->currencyBar.get() : nullptr;
    // The bubble needs a RectTransform to stand on. Without a bar, or with another kind of
    // transform, it is left out, but the failure sound still plays.
    if (auto* target = coins ? dynamic_cast<engine::ui::RectTransform*>(coins->transform()) : nullptr)
        UI_MessageBubble::Show(text, target, TriPosition::Up, 30.f, -20.f, 0.2f, 0.2f, 3.f);
    if (audioController) audioController->PlaySFX_UIFail();
}

// ---- transition ----

void UIManager::PlayTransition() {
    // Counted before the optional parts, so the number also rises when no animator, particles or
    // sound are set.
    ++transitionCount;
    if (auto* a = transitionAnimatinoCon.get()) a->Play("Transition");
    if (auto* p = transitionParticle.get()) p->Play();
    if (audioController) audioController->PlaySFX(transitionSound, AudioController::AudioOutput::Sfx);
}

// Like other coroutines, it does nothing until it is run: the effect begins with its first step.
// The wait uses real time, so slowed or paused game time does not lengthen it.
engine::Routine UIManager::PlayTransitionRunner(float wait) {
    PlayTransition();
    co_await engine::WaitForSecondsRealtime{wait};
}

// For callers that are not routines themselves: this object runs the routine, and the handle
// refers to that run.
std::shared_ptr<engine::RoutineHandle> UIManager::PlayTransition(float wait) { return StartRoutine(PlayTransitionRunner(wait)); }
