#pragma once
// The overlay "FirstGift": a one-time welcome present of coins. Its button pays the coins once per
// installation, with a shower of flying sodas, and closes the page; later presses only close it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenSequence.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
class MainGamePlayData;
class UIManager;
namespace engine::audio {
class AudioClip;
}
namespace platform {
class LocalizationParamsManager;
}

class UI_FirstGift : public engine::Cloneable<UI_FirstGift, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    static constexpr const char* PP_FirstGiftGet = "PP_FirstGiftGet";
    static constexpr int kSodas = 100;

    UI_FirstGift() = default;
    UI_FirstGift(const UI_FirstGift& o);

    engine::Ref<platform::LocalizationParamsManager> prizeParam;
    engine::Ref<engine::ui::Button> rewardBtn;
    std::string PP_FirstGift;  // the scene's key; the stored key is PP_FirstGiftGet
    UIManager* ui_Manager = nullptr;
    MainGamePlayData* mainGamePlayData = nullptr;
    AudioController* audioController = nullptr;
    int firstPrize_coin_count = 500;
    std::shared_ptr<engine::audio::AudioClip> showSfx;
    std::vector<engine::Ref<engine::ParticleSystem>> particlesToPlay;

    static bool isFirstGiftClaimed();
    static void MarkFirstGiftClaimed();
    static void TryShow() {}

    void OnClickReward();

    void OnBeforeShow() override;
    void OnStartShow() override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    ScreenPaths paths_;
    engine::Connection reward_;
    std::shared_ptr<engine::ui::TweenSequence> popIn_;
    // The page is on its way out: a further press asks for no second leave.
    bool leaving_ = false;
};
