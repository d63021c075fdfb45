#include "ui/navigation/UI_TopBar.h"

#include <utility>

#include <fmt/format.h>

#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/Ease.h"
#include "game/play/MainGamePlayData.h"
#include "meta/economy/PlayerSystem.h"

namespace {

float Ratio(std::int64_t exp, int required) {
    return required > 0 ? static_cast<float>(exp) / static_cast<float>(required) : 0.f;
}

}  // namespace

std::shared_ptr<engine::RoutineHandle> UI_TopBar::UpdateExpAnimation() {
    if (mainGamePlayData && mainGamePlayData->isQuit) return nullptr;
    auto* host = ZelkorGames::CoroutineManager::Instance();
    return host ? host->StartRoutine(UpdateExpToCurrent()) : nullptr;
}

void UI_TopBar::ShowLevel(int level) {
    if (levelText) levelText->SetText(fmt::format("<cspace=-3><voffset=13><size=25>Lv </size></voffset></cspace>{}", level));
}

void UI_TopBar::ShowExp(float ratio, std::int64_t exp, int required) {
    if (expSliderbar) expSliderbar->SetFillAmount(ratio);
    if (expText) expText->SetText(fmt::format("{}/{}", exp, required));
}

engine::Routine UI_TopBar::UpdateExpToCurrent() {
    engine::Ref<UI_TopBar> self(this);
    if (!playerSystem) co_return;
    // The values of this result, whatever recalculates meanwhile.
    const struct {
        int LastLevel, CurrentLevel, LastLevelRequirdExp, CurrentLevelRequirdExp;
        std::int64_t LastLeftExp, CurrentLeftExp;
    } p{playerSystem->LastLevel, playerSystem->CurrentLevel, playerSystem->LastLevelRequirdExp,
        playerSystem->CurrentLevelRequirdExp, playerSystem->LastLeftExp, playerSystem->CurrentLeftExp};
    const bool levelRose = p.LastLevel < p.CurrentLevel;
    const float fromRatio = Ratio(p.LastLeftExp, p.LastLevelRequirdExp);
    ShowLevel(p.LastLevel);
    ShowExp(fromRatio, p.LastLeftExp, p.LastLevelRequirdExp);

    // The old level fills up, or the bar moves to the new value inside the same level.
    const float toRatio = levelRose ? 1.f : Ratio(p.CurrentLeftExp, p.CurrentLevelRequirdExp);
    const std::int64_t toExp = levelRose ? p.LastLevelRequirdExp : p.CurrentLeftExp;
    const int required = levelRose ? p.LastLevelRequirdExp : p.CurrentLevelRequirdExp;
    const std::int64_t fromExp = p.LastLeftExp;
    // Tweens are built before they are awaited: gcc 12 destroys a lambda written inside co_await twice.
    auto fill = ZelkorGames::EaseUtility::To(0.f, 1.f, duration, ZelkorGames::EaseStyle::QuadEaseOut, [=](float t) {
        if (auto* bar = self.get())
            bar->ShowExp(fromRatio + (toRatio - fromRatio) * t,
                         fromExp + static_cast<std::int64_t>(static_cast<double>(toExp - fromExp) * t), required);
    }, nullptr);
    co_await std::move(fill);
    if (!levelRose || !self.get()) co_return;

    // The new level from 0.
    ShowLevel(p.CurrentLevel);
    const float current = Ratio(p.CurrentLeftExp, p.CurrentLevelRequirdExp);
    auto refill = ZelkorGames::EaseUtility::To(0.f, 1.f, duration, ZelkorGames::EaseStyle::QuadEaseOut, [=](float t) {
        if (auto* bar = self.get())
            bar->ShowExp(current * t, static_cast<std::int64_t>(static_cast<double>(p.CurrentLeftExp) * t),
                         p.CurrentLevelRequirdExp);
    }, nullptr);
    co_await std::move(refill);
}
