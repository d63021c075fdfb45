/*
 * Three small components driven by layout fields and engine callbacks. Configure reads element
 * paths and settings from the JSON, and Awake binds the two widgets that have paths to their
 * elements. After that the progress bar and the tutorial closer poll in Update, while the mode
 * toggle reacts to its toggle's event. Each use of a bound element or of the view controller tests
 * for null first, so a missing one skips its step.
 */
#include "ui/songs/UI_SongWidgets.h"

#include <cmath>
#include <numbers>

#include "engine/core/Injector.h"
#include "engine/input/Input.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "viewsystem/ViewController.h"

// ---- song progress bar

void UI_MusicTimeline::VisitInjections(engine::Injector& injector) { injector.Field(mainGamePlayData); }

void UI_MusicTimeline::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"slider"}); }

void UI_MusicTimeline::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "slider", slider);
    // An injected mainGamePlayData wins; the application's copy is asked for only when the pointer
    // is still null.
    if (auto* app = ZelkorGames::GameSystem::ApplicationController::Instance; app && !mainGamePlayData)
        mainGamePlayData = app->GetGameplayData<MainGamePlayData>();
}

void UI_MusicTimeline::Update() {
    if (auto* s = slider.get(); s && mainGamePlayData) s->SetValue(mainGamePlayData->GetLevelNoteProgress());
}

// ---- mode toggle

void UI_ModeItemToggle::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"toggle", "rectTransform", "LayoutElement"});
    screen_fields::Read(fields, "normalWidth", normalWidth);
    screen_fields::Read(fields, "selectedWidth", selectedWidth);
}

void UI_ModeItemToggle::Awake() {
    paths_.Bind(*this, "toggle", toggle);
    paths_.Bind(*this, "rectTransform", rectTransform);
    paths_.Bind(*this, "LayoutElement", LayoutElement);
    // Dropping the old connection first keeps one handler if Awake runs again.
    changed_.Disconnect();
    if (auto* t = toggle.get()) changed_ = t->onValueChanged.Connect([this](bool on) { ToggleCahnged(on); });
}

void UI_ModeItemToggle::OnDestroy() {
    // The handler captures this, so it must be cut before the object goes.
    changed_.Disconnect();
    if (clickAnim) clickAnim->Kill();
}

void UI_ModeItemToggle::ToggleCahnged(bool isOn) {
    const float scale = isOn ? 1.f : 0.9f;
    if (auto* t = transform()) t->SetLocalScale({scale, scale, scale});
    if (auto* le = LayoutElement.get()) le->preferredWidthValue = isOn ? selectedWidth : normalWidth;
    if (!isOn) return;
    // Later choices replay the sequence built by the first one, which SetAutoKill(false) keeps
    // usable after it ends.
    if (clickAnim) {
        clickAnim->Restart();
        return;
    }
    // A punch of 0.1 over 1 s: 4 swings about the resting scale, dying away (full back-swing, elasticity 1).
    engine::Ref<engine::ui::RectTransform> target = rectTransform;
    clickAnim = engine::ui::TweenSequence::Create();
    clickAnim->SetAutoKill(false);
    clickAnim->Append(1.f, [target](float p) {
        // At p = 0.125 the sine is 1, giving a scale of 1.0875; at p = 0.375 it is -1, giving
        // 0.9375; at p = 1 the swing is 0, so the rect ends at scale 1.
        const float swing = 0.1f * (1.f - p) * std::sin(p * 4.f * std::numbers::pi_v<float>);
        if (auto* r = target.get()) r->SetLocalScale({1.f + swing, 1.f + swing, 1.f + swing});
    });
    clickAnim->Play();
}

// ---- tutorial page closer

void UI_Tutorial_Quick_Leave::Configure(const nlohmann::json& fields) {
    screen_fields::Read(fields, "overPageNameToLeave", overPageNameToLeave);
}

void UI_Tutorial_Quick_Leave::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
    // A press does nothing unless the named page is live, so taps made elsewhere leave the
    // overlays alone.
    if (!views || !views->IsOverPageLive(overPageNameToLeave, false)) return;
    views->LeaveOverlayViewPage(overPageNameToLeave, 0.4f, {}, false, false, false);
}
