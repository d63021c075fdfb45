/*
 * Fills the lobby's top bar from the player system and plays the experience animation after a
 * play. Configure reads the object paths, Awake binds them and connects the handlers, and each
 * show refreshes the picture, the rank and, outside a finished play's result, the experience.
 * UpdateExpAnimation hands a routine to the shared runner; it waits for the result state, tweens
 * the slider and counter, and on a level rise opens and closes the level-up page in between. The
 * routine and the callbacks that may run late hold a Ref to the bar, because the bar can be gone
 * by the time they resume.
 */
#include "ui/navigation/UI_TopBar.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Injector.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/JuicyText.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/ReferenceLinker.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/SimpleLeaderBoard.h"
#include "platform/localization/Localization.h"
#include "platform/social/SocialPlatform.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_CurrencyBar.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using ZelkorGames::ViewSystem::ViewController;
using ZelkorGames::ViewSystem::ViewElement;

namespace {

// False also while there is no controller or no current state yet, so a routine waiting on it
// keeps waiting instead of failing.
bool OnResultState() {
    auto* views = ViewController::Instance.get();
    return views && views->currentViewState && views->currentViewState->name == "Result";
}

// The state being shown: during a page change the one it changes to.
bool ShowingResultState() {
    auto* views = ViewController::Instance.get();
    if (!views) return false;
    // The next state decides alone: on the way from the result to another page this is already
    // false, and on the way to the result already true.
    if (views->nextViewState) return views->nextViewState->name == "Result";
    return OnResultState();
}

std::string T(const char* term) { return platform::Localization::GetTranslation(term); }

}  // namespace

// A copy takes the settings and paths only. Injected pointers, bound references, connections and
// the tween start empty, and the copy's own Awake binds it to its own objects.
UI_TopBar::UI_TopBar(const UI_TopBar& o)
    : engine::Cloneable<UI_TopBar, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      duration(o.duration),
      levelTextDuration(o.levelTextDuration),
      paths_(o.paths_) {}

// The number goes behind the closing tags, so the raised, small style covers just "Lv ": level 3
// gives "<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>3", which reads "Lv 3".
std::string UI_TopBar::BarLevel(int level) {
    return fmt::format("{0}Lv {1}{2}", "<cspace=-3><voffset=13><size=25>", "</size></voffset></cspace>", level);
}

std::string UI_TopBar::LevelUpLevel(int level) {
    // The same layout for the level-up page, but with the size as a percentage, so "Lv " scales
    // with the text around it.
    return fmt::format("{0}Lv {1}{2}", "<cspace=-3><voffset=35><size=65%>", "</size></voffset></cspace>", level);
}

void UI_TopBar::VisitInjections(engine::Injector& injector) {
    injector.Field(playerSystem);
    injector.Field(audioController);
    injector.Field(mainGamePlayData);
}

void UI_TopBar::Configure(const nlohmann::json& fields) {
    // These names must match the ones Awake binds; a reference added to the class needs an entry
    // in both places.
    paths_.Read(fields, {"currencyBar", "scoreBarTransform", "btnUserLeaderBoard", "btnScoreBar", "btnSetting", "playerIcon",
                         "leaderBoardRankText", "expSliderbar", "expText", "levelText"});
    screen_fields::Read(fields, "duration", duration);
    screen_fields::Read(fields, "levelTextDuration", levelTextDuration);
}

void UI_TopBar::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "currencyBar", currencyBar);
    paths_.Bind(*this, "scoreBarTransform", scoreBarTransform);
    paths_.Bind(*this, "btnUserLeaderBoard", btnUserLeaderBoard);
    paths_.Bind(*this, "btnScoreBar", btnScoreBar);
    paths_.Bind(*this, "btnSetting", btnSetting);
    paths_.Bind(*this, "playerIcon", playerIcon);
    paths_.Bind(*this, "leaderBoardRankText", leaderBoardRankText);
    paths_.Bind(*this, "expSliderbar", expSliderbar);
    paths_.Bind(*this, "expText", expText);
    paths_.Bind(*this, "levelText", levelText);
    // Dropping old connections first keeps a second Awake from running each handler twice.
    events_.Clear();
    // The player system outlives the bar: its handlers go with it.
    if (playerSystem) {
        events_ += playerSystem->OnPlayerIconLoaded.Connect([this] { UpdatePlayerIcon(); });
        // The flag is passed on: a load that isn't instant leaves the old values standing for the
        // animation.
        events_ += playerSystem->OnPlayerLevelLoaded.Connect([this](bool instant) { UpdateExp(instant); });
    }
    if (auto* b = btnUserLeaderBoard.get())
        events_ += b->onClick.Connect([this] {
            // Without a RectTransform to point at, the bubble is skipped, but the leaderboard
            // below is still asked for.
            if (auto* target = btnUserLeaderBoard ? dynamic_cast<engine::ui::RectTransform*>(btnUserLeaderBoard->transform()) : nullptr)
                UI_MessageBubble::Show("<size=70%>" + T("Backend/RANK_ALLSTAR") + "<br>" + T("Backend/RANK_ALLSTAR_Des"), target,
                                       TriPosition::Up, 163.f, -67.f, 0.2f, 0.2f, 3.f);
            try {
                if (playerSystem) SimpleLeaderBoard::ShowLeaderBoard(playerSystem->googlePlayPlayerLeaderboardId);
            } catch (...) {
                // A failed leaderboard call never shows.
            }
        });
    if (auto* b = btnScoreBar.get())
        events_ += b->onClick.Connect([this] {
            if (auto* target = scoreBarTransform.get())
                UI_MessageBubble::Show("<size=70%>" + T("Tutorial/ScoreCurrency_Des"), target, TriPosition::Up, 30.f, -20.f, 0.2f, 0.2f, 3.f);
            if (audioController) audioController->PlaySFX_UIFail();
        });
    if (auto* b = btnSetting.get())
        events_ += b->onClick.Connect([] { ViewController::OverlayPageChanger()->SetPage("SettingWindow").Show(); });
}

void UI_TopBar::OnDestroy() {
    // The handlers capture a raw this, so they must be cut before the bar goes.
    events_.Clear();
    if (expTween_) expTween_->Kill();
    ViewElementLifeCycle::OnDestroy();
}

void UI_TopBar::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    if (auto* bar = currencyBar.get()) bar->Refresh();
}

void UI_TopBar::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    // On the result of a finished play the bar keeps the old values for its animation.
    if (!ShowingResultState() || (mainGamePlayData && mainGamePlayData->isQuit)) UpdateExp(true);
    UpdatePlayerIcon();
    UpdateRank();
}

void UI_TopBar::ShowExp(float ratio, std::int64_t exp, std::int64_t required) {
    if (auto* s = expSliderbar.get()) s->SetValue(ratio);
    if (auto* t = expText.get()) t->SetText(fmt::format("{0}/{1}", exp, required));
}

void UI_TopBar::UpdateExp(bool instant) {
    // Both the level event and OnStartShow end up here; only an instant update may overwrite what
    // the animation is about to move.
    if (!instant || !playerSystem) return;
    if (auto* t = levelText.get()) t->SetText(BarLevel(playerSystem->CurrentLevel));
    if (auto* s = expSliderbar.get()) s->SetValue(playerSystem->CurrentExpRatio());
    if (auto* t = expText.get()) t->SetText(playerSystem->FormattedExpString());
}

void UI_TopBar::UpdatePlayerIcon() {
    auto* icon = playerIcon.get();
    if (!icon) return;
    icon->SetTexture(playerSystem ? playerSystem->GetPlayerIcon() : nullptr);
    // With no picture the image is switched off; the icon event calls this again and switches it
    // on once there is a texture.
    icon->SetEnabled(icon->texture() != nullptr);
}

void UI_TopBar::UpdateRank() {
    // Written before any early return, so a signed-out player, a failed request or a missing rank
    // leaves the placeholder and not an older rank.
    if (auto* t = leaderBoardRankText.get()) t->SetText("# --");
    if (!playerSystem || !platform::SocialPlatform::localUser().authenticated) return;
    // The answer may come after the bar is destroyed, so the callback holds a Ref and checks it
    // instead of capturing this.
    engine::Ref<UI_TopBar> self(this);
    platform::SocialPlatform::LoadLocalUserScore(playerSystem->googlePlayPlayerLeaderboardId, [self](bool ok, int rank, std::int64_t) {
        UI_TopBar* bar = self.get();
        // A rank of 0 or less means the player has no score on the board yet.
        if (!bar || !ok || rank <= 0) return;
        if (auto* t = bar->leaderBoardRankText.get()) t->SetText(fmt::format("#{0}", rank));
    });
}

std::shared_ptr<engine::RoutineHandle> UI_TopBar::UpdateExpAnimation() {
    if (mainGamePlayData && mainGamePlayData->isQuit) return nullptr;
    auto* host = ZelkorGames::CoroutineManager::Instance();
    return host ? host->StartRoutine(UpdateExpToCurrent(engine::Ref<UI_TopBar>(this))) : nullptr;
}

std::shared_ptr<engine::ui::TweenSequence> UI_TopBar::TweenExp(float fromRatio, float toRatio, std::int64_t fromExp, std::int64_t toExp,
                                                              std::int64_t required) {
    // Two running tweens would both write the slider and the counter, so the earlier one is
    // stopped first.
    if (expTween_) expTween_->Kill();
    engine::Ref<UI_TopBar> self(this);
    expTween_ = engine::ui::TweenSequence::Create();
    expTween_->Append(duration, [self, fromRatio, toRatio, fromExp, toExp, required](float p) {
        UI_TopBar* bar = self.get();
        if (!bar) return;
        // The count is interpolated apart from the ratio, in double to keep large values precise,
        // and cut to a whole number: from 100 to 300 at p = 0.5 shows 200.
        const auto exp = fromExp + static_cast<std::int64_t>(static_cast<double>(toExp - fromExp) * static_cast<double>(p));
        bar->ShowExp(fromRatio + (toRatio - fromRatio) * p, exp, required);
    }, UiAssets::Ease(ZelkorGames::EaseStyle::QuadEaseOut));
    expTween_->Play();
    return expTween_;
}

// Static with the Ref taken by value, so the coroutine frame owns what it needs and no raw this
// survives a wait. It may be started before the page change, as its first loop waits for the
// result state. After a wait the bar is looked up again before it is used.
engine::Routine UI_TopBar::UpdateExpToCurrent(engine::Ref<UI_TopBar> self) {
    while (!OnResultState()) co_await engine::NextFrame{};
    UI_TopBar* bar = self.get();
    if (!bar || !bar->playerSystem) co_return;
    // This reference is read only up to the first tween; from there on the routine works with the
    // local copies.
    PlayerSystem& p = *bar->playerSystem;
    // The values of this result, whatever recalculates meanwhile.
    const int lastLevel = p.LastLevel, currentLevel = p.CurrentLevel;
    const std::int64_t lastLeft = p.LastLeftExp, currentLeft = p.CurrentLeftExp;
    const int lastNeed = p.LastLevelRequirdExp, currentNeed = p.CurrentLevelRequirdExp;
    const float lastRatio = p.LastExpRatio(), currentRatio = p.CurrentExpRatio();
    const float wait = bar->duration;
    if (auto* t = bar->levelText.get()) t->SetText(BarLevel(lastLevel));
    if (auto* s = bar->expSliderbar.get()) s->SetValue(lastRatio);
    if (auto* t = bar->expText.get()) t->SetText(p.FormattedExpString());

    // No rise, one tween: 100/400 to 300/400 moves the slider from 0.25 to 0.75. After a drop the
    // count still runs from the old value, now against the lower level's requirement.
    if (lastLevel >= currentLevel) {
        bar->TweenExp(lastRatio, currentRatio, lastLeft, currentLeft, currentNeed);
        // A lower level (a replay scored less than before) shows its own number too.
        if (lastLevel != currentLevel)
            if (auto* t = bar->levelText.get()) t->SetText(BarLevel(currentLevel));
        co_await engine::WaitForSeconds{wait};
        co_return;
    }
    // A rise takes two tweens. The first fills the old level: 300/400 runs to 400/400 while the
    // slider goes from 0.75 to 1.
    bar->TweenExp(lastRatio, 1.f, lastLeft, lastNeed, lastNeed);
    co_await engine::WaitForSeconds{wait};
    bar = self.get();
    if (!bar) co_return;

    // The bar restarts empty against the new level's requirement, such as "0/500". The level text
    // keeps the old number until the page has closed.
    bar->ShowExp(0.f, 0, currentNeed);
    auto* views = ViewController::Instance.get();
    auto* page = UiScreens::Find<UI_UserLevelUp>();
    engine::Ref<ReferenceLinker> linker(page ? page->GetComponent<ReferenceLinker>() : nullptr);
    // The flag is shared with the callback, which may fire after the routine has ended. It starts
    // true when there is no page to open, so the loop below ends at once.
    auto shown = std::make_shared<bool>(!views || !views->IsViewPageExsit("UserLevelUp"));
    if (!*shown)
        ViewController::OverlayPageChanger()
            ->SetPage("UserLevelUp")
            .OnStart([linker, currentLevel] {
                ReferenceLinker* l = linker.get();
                if (!l) return;
                // Set as the page starts to show, so it opens with the new level. A jump from 3 to
                // 5 opens it once, with 5.
                if (auto* level = l->Get<ZelkorGames::JuicyText>("levelText")) level->SetTextAnimation(LevelUpLevel(currentLevel), false);
                if (auto* tip = l->Get<ViewElement>("ClickTip")) tip->OnLeave(false, true);
            })
            .OnComplete([shown] { *shown = true; })
            .Show();
    while (!*shown) co_await engine::NextFrame{};
    // The bar may be gone by now; the routine goes on without it so that the page it opened still
    // gets closed.
    co_await engine::WaitForSeconds{self ? self->levelTextDuration : 0.f};

    // Starts true without a linker, since there would be no button to end the wait.
    auto leave = std::make_shared<bool>(linker.get() == nullptr);
    if (ReferenceLinker* l = linker.get()) {
        if (auto* tip = l->Get<ViewElement>("ClickTip")) tip->OnShow(true);
        if (auto* button = l->Get<engine::ui::Button>("ClickTip")) {
            // Removes the handler left by an earlier level-up, which would otherwise pile up on
            // the button with every rise.
            button->onClick.DisconnectAll();
            button->onClick.Connect([leave] { *leave = true; }).Release();
        } else {
            *leave = true;
        }
    }
    while (!*leave) co_await engine::NextFrame{};

    // The second tween starts only after the page has left, so the player can see it.
    auto left = std::make_shared<bool>(!views || !views->IsViewPageExsit("UserLevelUp"));
    if (!*left) ViewController::OverlayPageChanger()->SetPage("UserLevelUp").OnComplete([left] { *left = true; }).Leave();
    while (!*left) co_await engine::NextFrame{};

    bar = self.get();
    if (!bar) co_return;
    // The second tween runs from empty to the new value, for 100/500 from 0 to 0.2. The routine
    // ends without waiting for it, so its handle can stop running while the bar still moves.
    bar->TweenExp(0.f, currentRatio, 0, currentLeft, currentNeed);
    if (auto* t = bar->levelText.get()) t->SetText(BarLevel(currentLevel));
}

// ---- level-up page ----

void UI_UserLevelUp::VisitInjections(engine::Injector& injector) { injector.Field(playerSystem); }

void UI_UserLevelUp::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "playerIcon", playerIcon);
    if (playerSystem) iconLoaded_ = playerSystem->OnPlayerIconLoaded.Connect([this] { UpdatePlayerIcon(); });
}

void UI_UserLevelUp::OnDestroy() {
    // The handler captures this, so it is cut before the page's object goes.
    iconLoaded_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_UserLevelUp::UpdatePlayerIcon() {
    auto* icon = playerIcon.get();
    if (!icon) return;
    icon->SetTexture(playerSystem ? playerSystem->GetPlayerIcon() : nullptr);
    icon->SetEnabled(icon->texture() != nullptr);
}

void UI_UserLevelUp::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    // Catches a picture that loaded before the page opened; the event covers one that arrives
    // later.
    UpdatePlayerIcon();
}
