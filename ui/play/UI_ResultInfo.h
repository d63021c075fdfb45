#pragma once
// The full page "Result": after every play its sequence shows the song, counts the score up, shows the hit
// rate, pays the coins (as soda) with flying sodas, fills the played fraction of the song, shows the
// full-combo and flawless signs, sends experience orbs to the top bar, pays again while a coin doubling runs,
// and at the end offers the doubling by advert (or the rate prompt or the doubling dialog) and the buttons
// that end the page: leave, replay, skins and the next song's card.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGradient.h"
#include "framework/Utility/JuicyText.h"
#include "game/play/MainGamePlayData.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class PlayerSystem;
class RuntimeSongData;
class SceneObjectStateManager;
class SongSaveDataManager;
class UI_SkewedImage;
class UIManager;
class AudioController;
namespace engine::audio {
class AudioClip;
}
namespace platform {
class Localize;
}

class UI_ResultInfo : public engine::Cloneable<UI_ResultInfo, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                      public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    // The sequence has finished (or was skipped); the result step waits for it.
    static inline bool IsResultAnimationFinish = false;

    UI_ResultInfo() = default;
    UI_ResultInfo(const UI_ResultInfo& o);

    SceneObjectStateManager* sceneObjectStateManager = nullptr;  // injected; not used here
    MainGamePlayData* mainGamePlayData = nullptr;                // injected
    SongSaveDataManager* songSaveDataManager = nullptr;          // injected
    PlayerSystem* playerSystem = nullptr;                        // injected; not used here
    UIManager* uiManager = nullptr;                              // injected
    AudioController* audioController = nullptr;                  // injected
    bool IsDoubled = false;
    bool IsDoubleAvailable = false;
    engine::Ref<engine::ui::Text> songTitleText;
    engine::Ref<engine::ui::RawImage> songCover;
    engine::Ref<engine::ui::Text> songTypeDifficaultytext;
    engine::Ref<ZelkorGames::JuicyText> sodaAmountText;
    engine::Ref<engine::ui::Slider> comboRateSlider;
    engine::Ref<ZelkorGames::JuicyText> comboRateText;
    engine::Ref<engine::GameObject> fullComboSign, perfectSign;
    engine::Ref<engine::ui::Button> btnLeave, btnReplay, btnPlayNextSong, btnDoubleReward, btnSkin;
    engine::Ref<ZelkorGames::JuicyText> doubleRewardValueText;
    engine::Ref<platform::Localize> doubleRewardDesText;
    std::string btnPalette_Ad = "PinkYellow";
    // Shown when the play set a new high score.
    engine::Ref<engine::GameObject> newHighScoreHint;
    engine::Color scrollHueColor = engine::Color::White();
    float scrollHueSpeed = 1.f;
    engine::ui::VertexGradient scrollHueColorGradient;
    float scrollTimer = 0.f;
    bool isHueScroll = false;
    engine::Vector3 shakeMediumMagnetude{6.f, 6.f, 0.f}, shakeHeavyMagnetude{14.f, 14.f, 0.f};
    std::shared_ptr<engine::audio::AudioClip> starSfx, fullComboSfx, slideSfxEnd, slideSfxSrc;
    // The progress bar's looping sound runs.
    bool slideSfxPlaying = false;
    engine::Ref<ZelkorGames::JuicyText> scoreText;
    engine::Ref<UI_SkewedImage> slideImg;
    // Coins paid for this result; the doubling pays them once more.
    int currentCoinCount = 0;
    engine::Ref<engine::GameObject> nextSongTip;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::ui::RawImage> cover;
    engine::Ref<engine::ui::Text> songTitle, songAuthor;
    engine::Ref<platform::Localize> nextSongBtnTextLocalize;
    // Set by the result step before the page shows.
    std::shared_ptr<RuntimeSongData> nextSongData;

    // ceil((difficulty * 0.5 + 1) * (ceil(hitRate * 10) + collected + ceil(score / 10000) + full combo 10)).
    static int CoinPayout(const MainGamePlayData::GameResultInfo& result);
    // ceil(score / 10000).
    static int ExpOrbs(int score);
    // Copies the play's record, works out the payout and shows the high-score mark.
    void ReadLastResult();
    const MainGamePlayData::GameResultInfo& result() const { return result_; }

    // Once per result: a rewarded advert, and on success the payout again. A press while it runs is nothing.
    void DoDoubleReward();
    void SetNextSongData();

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void OnBeforeLeave() override;
    void Configure(const nlohmann::json& fields) override;

private:
    engine::Routine UI_ResultInfo_Animation();
    // The page as its sequence leaves it, for a result shown again (after a page over it or a detour).
    void ShowFinishedResult();
    // Names the play whose result the record holds: a result is paid and played out once.
    struct ResultKey {
        const RuntimeSongData* song = nullptr;
        int score = 0;
        float hitRate = 0.f;
        float progress = 0.f;
        int sodas = 0;
        bool fullCombo = false;
        int playCount = 0;
        bool operator==(const ResultKey&) const = default;
    };
    ResultKey CurrentResultKey() const;
    std::optional<ResultKey> playedOut_;
    engine::Routine TextHueScroll();
    engine::Routine SignAni(engine::Ref<engine::GameObject> sign);
    void SetNextSongCover(std::shared_ptr<RuntimeSongData> song);
    void OnNextSong();
    void ShowElementOf(engine::ui::Button* button);
    void HideElementOf(engine::ui::Button* button);
    void Shake(engine::Vector3 magnitude, float seconds);
    void PlaySfx(const std::shared_ptr<engine::audio::AudioClip>& clip);
    engine::Vector3 coinTargetPos() const;
    engine::Vector3 expTargetPos() const;

    ScreenPaths paths_;
    MainGamePlayData::GameResultInfo result_;
    bool doubleRequested_ = false;
    bool unlockRequested_ = false;
    int scoreCurrencyCount = 0;
    int doubleCoin = 0;
    engine::Vector3 scoreSpawnPos;
    engine::ConnectionList buttons_;
    engine::Connection nextSong_, unlockAd_;
    engine::Connection languageChanged_;  // the difficulty's name follows the language
    std::shared_ptr<engine::RoutineHandle> sequence_, hue_;
};
