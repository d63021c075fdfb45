#include "meta/economy/RewardScreens.h"

#include <exception>

#include "engine/core/Log.h"

namespace {

// Runs `action` the first time it is called, never again (a dialog may report its closing twice).
std::function<void()> Once(std::function<void()> action) {
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    return [pending] {
        auto run = std::move(*pending);
        *pending = nullptr;
        if (run) run();
    };
}

}  // namespace

void RewardScreens::ShowReward(std::vector<Prize> prizes, std::function<void()> onClosed) {
    auto closed = Once(std::move(onClosed));
    if (!showReward) {
        closed();
        return;
    }
    try {
        showReward(std::move(prizes), closed);
    } catch (const std::exception& e) {
        // The prize is paid already; a dialog that cannot show must not hold up what follows it.
        engine::Log::Error(std::string("The reward dialog failed: ") + e.what());
        closed();
    }
}

void RewardScreens::ShowWearOffer(const std::string& title, const std::string& picture, std::function<void()> onConfirm) {
    if (showWearOffer) showWearOffer(title, picture, Once(std::move(onConfirm)));
}

void RewardScreens::RefreshNotify() {
    if (refreshNotify) refreshNotify();
}

void RewardScreens::SkinDrawFinished() {
    if (skinDrawFinished) skinDrawFinished();
}

void RewardScreens::Reset() {
    showReward = nullptr;
    showWearOffer = nullptr;
    refreshNotify = nullptr;
    skinDrawFinished = nullptr;
}
