/*
 * Runs the welcome-gift page from binding to closing. Awake resolves the widgets and services and
 * connects the button, the show callbacks reset the press guard and play the entrance, and
 * OnClickReward pays and leaves. Two guards work at different levels: leaving_ covers repeated
 * presses within one showing, while the stored claim flag outlasts the page and decides whether
 * coins are paid.
 */
#include "ui/songs/UI_FirstGift.h"

#include "engine/ui/Screen.h"
#include "framework/EntityToPlayerPrefs/PlayerPrefsProvider.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"
#include "platform/localization/Localize.h"
#include "ui/UIManager.h"
#include "ui/common/UiAssets.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider;
using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::ViewSystem::ViewController;

// Copies the configured values and widget paths only. The bound widgets, the button connection,
// the tween and leaving_ start fresh, so a clone has to run its own Awake before its button works.
UI_FirstGift::UI_FirstGift(const UI_FirstGift& o)
    : engine::Cloneable<UI_FirstGift, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      PP_FirstGift(o.PP_FirstGift),
      firstPrize_coin_count(o.firstPrize_coin_count),
      showSfx(o.showSfx),
      paths_(o.paths_) {}

// A key that was never stored reads as 0, which counts as unclaimed; only exactly 1 means claimed.
bool UI_FirstGift::isFirstGiftClaimed() { return PlayerPrefsProvider::GetInt(PP_FirstGiftGet, 0) == 1; }

void UI_FirstGift::MarkFirstGiftClaimed() { PlayerPrefsProvider::SetInt(PP_FirstGiftGet, 1); }

void UI_FirstGift::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"prizeParam", "rewardBtn", "particlesToPlay"});
    screen_fields::Read(fields, "PP_FirstGift", PP_FirstGift);
    screen_fields::Read(fields, "firstPrize_coin_count", firstPrize_coin_count);
}

void UI_FirstGift::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "prizeParam", prizeParam);
    paths_.Bind(*this, "rewardBtn", rewardBtn);
    paths_.BindList(*this, "particlesToPlay", particlesToPlay);
    if (auto* app = ApplicationController::Instance) {
        // Fills in only the pointers that are still null, so a service assigned before Awake is
        // kept.
        if (!ui_Manager) ui_Manager = app->GetSceneLifeCycle<UIManager>();
        if (!mainGamePlayData) mainGamePlayData = app->GetGameplayData<MainGamePlayData>();
        if (!audioController) audioController = app->GetSceneLifeCycle<AudioController>();
    }
    reward_.Disconnect();
    // The handler captures this directly, so OnDestroy has to disconnect it before the object
    // goes.
    if (auto* b = rewardBtn.get()) reward_ = b->onClick.Connect([this] { OnClickReward(); });
}

void UI_FirstGift::OnDestroy() {
    reward_.Disconnect();
    if (popIn_) popIn_->Kill();
    ViewElementLifeCycle::OnDestroy();
}

void UI_FirstGift::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    // The same object can be shown again, and without this reset its button would stay dead after
    // the first leave.
    leaving_ = false;
    if (auto* p = prizeParam.get()) p->SetParameterValue("coin", std::to_string(firstPrize_coin_count));
}

void UI_FirstGift::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    for (auto& p : particlesToPlay)
        if (auto* ps = p.get()) ps->Play();
    if (audioController) audioController->PlaySFX(showSfx, AudioController::AudioOutput::Sfx);
    // An entrance still running from an earlier show is finished first, so two tweens never drive
    // the scale together.
    if (popIn_) popIn_->Complete();
    engine::Ref<engine::Transform> target(transform());
    popIn_ = engine::ui::TweenSequence::Create();
    popIn_->Append(1.f,
                   [target](float p) {
                       // Scale runs from 0.8 at p = 0 to 1 at p = 1. The elastic ease overshoots
                       // on the way, so p = 1.1 gives 1.02.
                       const float s = 0.8f + 0.2f * p;
                       if (auto* t = target.get()) t->SetLocalScale({s, s, s});
                   },
                   UiAssets::Ease(ZelkorGames::EaseStyle::ElasticEaseOut));
    popIn_->Play();
}

void UI_FirstGift::OnClickReward() {
    if (leaving_) return;
    leaving_ = true;
    if (!isFirstGiftClaimed()) {
        // Stored before the coins are paid: nothing can pay twice, however the box is closed.
        MarkFirstGiftClaimed();
        if (mainGamePlayData) mainGamePlayData->AddCurrency(firstPrize_coin_count, "Reward_Result_Double");
        if (ui_Manager) {
            ui_Manager->PlayGetRewardSFX();
            const engine::Vector3 centre{static_cast<float>(engine::ui::Screen::width()) * 0.5f,
                                         static_cast<float>(engine::ui::Screen::height()) * 0.5f, 0.f};
            for (int i = 0; i < kSodas; ++i) ui_Manager->SpawnSoda(centre);
        }
    }
    // Outside the claim check, so a press on an already claimed gift still closes the page.
    ViewController::OverlayPageChanger()->SetPage("FirstGift").SetTweenTime(0.4f).Leave();
}
