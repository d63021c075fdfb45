/*
 * Plays the settlement of a finished play: counts up the score, pays the coins, fills the bar,
 * then offers double coins for an advert and a next song. OnStartShow chooses between the full
 * UI_ResultInfo_Animation and ShowFinishedResult by comparing the live result's key with
 * playedOut_, so a result already paid only shows its end. The sequence works on result_, a copy
 * taken at its start, and reveals the buttons near its end. Reward, unlock and image callbacks can
 * arrive late, so they reach the page through an engine::Ref and check it before use.
 * TextHueScroll runs beside all this and tints the numbers.
 */
#include "ui/play/UI_ResultInfo.h"

#include <cmath>
#include <random>

#include <fmt/format.h>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/Utility/Ease.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/Utility/Palette.h"
#include "framework/Utility/PerlinShaker.h"
#include "game/audio/AudioController.h"
#include "game/play/SceneObjectStateManager.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/ads/AdFactory.h"
#include "meta/ads/VIPManager.h"
#include "meta/economy/PlayerSystem.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CZ_APIController.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/UIManager.h"
#include "ui/common/UI_SkewedImage.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_CurrencyBar.h"
#include "ui/navigation/UI_TopBar.h"
#include "ui/play/UI_AdLimitDouble.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using ZelkorGames::EaseStyle;
using ZelkorGames::ViewSystem::ViewController;
using ZelkorGames::ViewSystem::ViewElement;

namespace {

// Converts hue, saturation and brightness to RGB. The hue counts turns and wraps, so 1.25 equals
// 0.25. For 0.25, 0.2 and 1 the chroma c is 0.2 and the base m is 0.8; the hue falls in sector 1
// with x = 0.1, which gives 0.9, 1.0, 0.8.
engine::Color HueColor(float h, float s, float v) {
    h = h - std::floor(h);
    const float c = v * s, x = c * (1.f - std::fabs(std::fmod(h * 6.f, 2.f) - 1.f)), m = v - c;
    float r = 0, g = 0, b = 0;
    // The remainder catches a hue that rounds up to exactly 1, as a tiny negative input does:
    // sector 6 becomes 0.
    switch (static_cast<int>(h * 6.f) % 6) {
        case 0: r = c, g = x; break;
        case 1: r = x, g = c; break;
        case 2: g = c, b = x; break;
        case 3: g = x, b = c; break;
        case 4: r = x, b = c; break;
        default: r = c, b = x; break;
    }
    return {r + m, g + m, b + m, 1.f};
}

// The flicker of the bar's fill while it runs: seeded, so a run repeats.
std::mt19937& Flicker() {
    static std::mt19937 random{1234u};
    return random;
}

void Log(const std::string& name, const platform::AnalyticsParameters& params = {}) { AnalyticsManager::LogCustomEvent(name, params); }

std::string CurrentSongId() { return MainGamePlayData::currentSongData ? MainGamePlayData::currentSongData->id : std::string(); }

}  // namespace

UI_ResultInfo::UI_ResultInfo(const UI_ResultInfo& o)
    : engine::Cloneable<UI_ResultInfo, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      btnPalette_Ad(o.btnPalette_Ad),
      scrollHueSpeed(o.scrollHueSpeed),
      scrollHueColorGradient(o.scrollHueColorGradient),
      shakeMediumMagnetude(o.shakeMediumMagnetude),
      shakeHeavyMagnetude(o.shakeHeavyMagnetude),
      paths_(o.paths_) {}

void UI_ResultInfo::VisitInjections(engine::Injector& injector) {
    injector.Field(sceneObjectStateManager);
    injector.Field(mainGamePlayData);
    injector.Field(songSaveDataManager);
    injector.Field(playerSystem);
    injector.Field(uiManager);
    injector.Field(audioController);
}

void UI_ResultInfo::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"songTitleText", "songCover", "songTypeDifficaultytext", "sodaAmountText", "comboRateSlider", "comboRateText",
                         "fullComboSign", "perfectSign", "btnLeave", "btnReplay", "btnPlayNextSong", "btnDoubleReward", "btnSkin",
                         "doubleRewardValueText", "doubleRewardDesText", "newHighScoreHint", "scoreText", "slideImg", "nextSongTip",
                         "loading", "cover", "songTitle", "songAuthor", "nextSongBtnTextLocalize"});
    screen_fields::Read(fields, "btnPalette_Ad", btnPalette_Ad);
    screen_fields::Read(fields, "scrollHueSpeed", scrollHueSpeed);
    screen_fields::Read(fields, "shakeMediumMagnetude", shakeMediumMagnetude);
    screen_fields::Read(fields, "shakeHeavyMagnetude", shakeHeavyMagnetude);
}

void UI_ResultInfo::Awake() {
    ViewElementLifeCycle::Awake();
    // The difficulty name is written as finished text, so a language change has to fetch it again.
    // Before the first result songData is null and nothing is written.
    languageChanged_ = platform::Localization::OnLocalize().Connect([this] {
        const auto& song = result_.songData;
        if (auto* t = songTypeDifficaultytext.get(); t && song && songSaveDataManager)
            t->SetText(songSaveDataManager->GetSongTypeDisplayName(song->difficulty));
    });
    paths_.Bind(*this, "songTitleText", songTitleText);
    paths_.Bind(*this, "songCover", songCover);
    paths_.Bind(*this, "songTypeDifficaultytext", songTypeDifficaultytext);
    paths_.Bind(*this, "sodaAmountText", sodaAmountText);
    paths_.Bind(*this, "comboRateSlider", comboRateSlider);
    paths_.Bind(*this, "comboRateText", comboRateText);
    paths_.Bind(*this, "fullComboSign", fullComboSign);
    paths_.Bind(*this, "perfectSign", perfectSign);
    paths_.Bind(*this, "btnLeave", btnLeave);
    paths_.Bind(*this, "btnReplay", btnReplay);
    paths_.Bind(*this, "btnPlayNextSong", btnPlayNextSong);
    paths_.Bind(*this, "btnDoubleReward", btnDoubleReward);
    paths_.Bind(*this, "btnSkin", btnSkin);
    paths_.Bind(*this, "doubleRewardValueText", doubleRewardValueText);
    paths_.Bind(*this, "doubleRewardDesText", doubleRewardDesText);
    paths_.Bind(*this, "newHighScoreHint", newHighScoreHint);
    paths_.Bind(*this, "scoreText", scoreText);
    paths_.Bind(*this, "slideImg", slideImg);
    paths_.Bind(*this, "nextSongTip", nextSongTip);
    paths_.Bind(*this, "loading", loading);
    paths_.Bind(*this, "cover", cover);
    paths_.Bind(*this, "songTitle", songTitle);
    paths_.Bind(*this, "songAuthor", songAuthor);
    paths_.Bind(*this, "nextSongBtnTextLocalize", nextSongBtnTextLocalize);
    buttons_.Clear();
    // With replace set, handlers from elsewhere go too, and the page's own becomes the sole one.
    // Replay passes false and keeps whatever else listens to its button.
    auto bind = [this](engine::ui::Button* b, std::function<void()> f, bool replace) {
        if (!b) return;
        if (replace) b->onClick.DisconnectAll();
        buttons_ += b->onClick.Connect(std::move(f));
    };
    bind(btnSkin.get(), [this] {
        if (mainGamePlayData) mainGamePlayData->ResultEnterSkin();
    }, true);
    bind(btnLeave.get(), [this] {
        Log("click_Return", {{"page", "Settlement"}});
        Log("click_home", {{"Song_id", CurrentSongId()}});
        if (mainGamePlayData) mainGamePlayData->MarkResultPageEnd();
    }, true);
    bind(btnDoubleReward.get(), [this] { DoDoubleReward(); }, true);
    bind(btnReplay.get(), [this] {
        Log("click_Play", {{"page", "Settlement"}});
        Log("click_replay", {{"Song_id", CurrentSongId()}});
        if (mainGamePlayData) mainGamePlayData->OnReplay();
    }, false);
}

void UI_ResultInfo::OnDestroy() {
    // The button and advert handlers capture a bare this, so they have to go before the page does.
    // nextSong_ and unlockAd_ are held apart from buttons_ because they are renewed while the page
    // lives.
    buttons_.Clear();
    nextSong_.Disconnect();
    unlockAd_.Disconnect();
    languageChanged_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

// ---- payout ----

int UI_ResultInfo::CoinPayout(const MainGamePlayData::GameResultInfo& result) {
    // Adds up the hit rate in tenths, the sodas collected, one per 10000 points begun and 10 for a
    // full combo, then scales the sum by difficulty; fractions round up. With difficulty number 1,
    // hit rate 0.95, 12 sodas, score 87000 and no full combo: 10 + 12 + 9 = 31, times 1.5 is 46.5,
    // so 47 coins. A missing song counts as difficulty 0, a factor of 1.
    const float difficulty = result.songData ? static_cast<float>(static_cast<int>(result.songData->difficulty)) : 0.f;
    const int sum = static_cast<int>(std::ceil(result.hitRate * 10.f)) + result.currency.amount +
                    static_cast<int>(std::ceil(static_cast<float>(result.score) / 10000.f)) + (result.isFullCombo ? 10 : 0);
    return static_cast<int>(std::ceil((difficulty * 0.5f + 1.f) * static_cast<float>(sum)));
}

int UI_ResultInfo::ExpOrbs(int score) { return static_cast<int>(std::ceil(static_cast<float>(score) / 10000.f)); }

void UI_ResultInfo::ReadLastResult() {
    // A copy: what the play's record becomes later (the miner's coins) is not paid again here.
    if (mainGamePlayData) result_ = mainGamePlayData->LastGameResultInfo;
    scoreCurrencyCount = ExpOrbs(result_.score);
    currentCoinCount = CoinPayout(result_);
    // The figure on the double offer is the extra sum, equal to the first payout and not the
    // total.
    doubleCoin = currentCoinCount;
    if (auto* hint = newHighScoreHint.get()) hint->SetActive(MainGamePlayData::isLastGameHighScore);
}

// Looked up anew for each soda, as the top bar may be absent; the target is then a default vector
// and the sodas still fly.
engine::Vector3 UI_ResultInfo::coinTargetPos() const {
    auto* bar = UiScreens::Find<UI_TopBar>();
    auto* coins = bar ? bar->currencyBar.get() : nullptr;
    return coins ? coins->transform()->position() : engine::Vector3{};
}

engine::Vector3 UI_ResultInfo::expTargetPos() const {
    auto* bar = UiScreens::Find<UI_TopBar>();
    auto* score = bar ? bar->scoreBarTransform.get() : nullptr;
    return score ? score->position() : engine::Vector3{};
}

// ---- life cycle ----

void UI_ResultInfo::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    if (auto* d = doubleRewardDesText.get()) d->SetTerm("Result/DoubleReward");
    if (auto* b = btnDoubleReward.get())
        if (auto* palette = b->GetComponent<ZelkorGames::PaletteControl>()) palette->SetPalette(UiAssets::Palette(btnPalette_Ad));
    if (auto* hint = newHighScoreHint.get()) hint->SetActive(false);
    // Each result shows its way out at the end of its own sequence: an earlier result's buttons go first.
    for (engine::ui::Button* b : {btnLeave.get(), btnReplay.get(), btnPlayNextSong.get(), btnDoubleReward.get()}) HideElementOf(b);
    // An older sequence still waiting in a co_await would otherwise go on and pay, or show
    // buttons, beside the new one.
    StopRoutine(sequence_);
    StopRoutine(hue_);
    hue_ = StartRoutine(TextHueScroll());
    // A result shown again (the lucky draw's way back, a second show) keeps what it paid and shows its end.
    if (playedOut_ && *playedOut_ == CurrentResultKey()) {
        ShowFinishedResult();
        return;
    }
    sequence_ = StartRoutine(UI_ResultInfo_Animation());
}

UI_ResultInfo::ResultKey UI_ResultInfo::CurrentResultKey() const {
    // The key reads the live record and not result_, because OnStartShow asks before
    // ReadLastResult has refreshed the copy; with result_ a new result would look like the one
    // already paid. The play count at the end keeps two plays with equal song and numbers apart.
    if (!mainGamePlayData) return {};
    const auto& r = mainGamePlayData->LastGameResultInfo;
    return {r.songData.get(), r.score, r.hitRate, r.playTimeCompleteProgress, r.currency.amount, r.isFullCombo, VIPManager::PlayGameTime()};
}

// Draws the end state from what the sequence left in result_, IsDoubleAvailable and IsDoubled, and
// books no coins. The double offer returns only if it was open and not yet used.
void UI_ResultInfo::ShowFinishedResult() {
    if (auto* hint = newHighScoreHint.get()) hint->SetActive(MainGamePlayData::isLastGameHighScore);
    if (auto* s = scoreText.get()) s->SetTextInstant(std::to_string(result_.score));
    if (IsDoubleAvailable && !IsDoubled) ShowElementOf(btnDoubleReward.get());
    ShowElementOf(btnReplay.get());
    ShowElementOf(btnLeave.get());
    ShowElementOf(btnPlayNextSong.get());
    IsResultAnimationFinish = true;
}

void UI_ResultInfo::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    // TextHueScroll tests this flag once per frame and ends by itself; scrollTimer keeps its
    // value, so the next show goes on from the same hue.
    isHueScroll = false;
    // The bar's loop never outlives the page.
    slideSfxPlaying = false;
}

void UI_ResultInfo::PlaySfx(const std::shared_ptr<engine::audio::AudioClip>& clip) {
    if (audioController) audioController->PlaySFX(clip, AudioController::AudioOutput::Sfx);
}

void UI_ResultInfo::Shake(engine::Vector3 magnitude, float seconds) {
    ZelkorGames::PerlinShaker::ShakePosition(transform(), magnitude, seconds, 50.f, false, true, EaseStyle::QuadEaseOut);
}

// Buttons with a ViewElement leave through it, others are switched by their object's activity.
// ShowElementOf makes the same choice, so a button comes back the way it went.
void UI_ResultInfo::HideElementOf(engine::ui::Button* button) {
    if (!button) return;
    if (auto* ve = button->GetComponent<ViewElement>()) ve->OnLeave(false, true);
    else button->gameObject()->SetActive(false);
}

void UI_ResultInfo::ShowElementOf(engine::ui::Button* button) {
    if (!button) return;
    if (auto* ve = button->GetComponent<ViewElement>()) ve->OnShow(true);
    else button->gameObject()->SetActive(true);
}

// ---- the sequence ----

engine::Routine UI_ResultInfo::UI_ResultInfo_Animation() {
    IsResultAnimationFinish = false;
    // The first two plays of an installation show nothing of the sequence and pay nothing.
    if (VIPManager::PlayGameTime() < 2) {
        // Ends before ReadLastResult and before playedOut_ is set, so nothing is marked as paid;
        // the flag still turns true, as at the end of a full sequence.
        IsResultAnimationFinish = true;
        co_return;
    }
    ReadLastResult();
    const auto& song = result_.songData;
    if (auto* t = songTitleText.get())
        t->SetText(fmt::format("<b>{0}</b>\n<size=70%>{1}</size>", UiAssets::EscapeRichText(song ? song->title() : ""),
                               UiAssets::EscapeRichText(song ? song->author() : "")));
    if (auto* c = songCover.get(); c && !c->texture()) c->SetEnabled(false);
    if (song && !song->isCustomSong) {
        if (song->HasCover()) {
            if (auto* c = songCover.get()) {
                c->SetTexture(UiAssets::CoverTexture(song->cover()));
                c->SetEnabled(c->texture() != nullptr);
            }
        } else {
            engine::Ref<UI_ResultInfo> self(this);
            // A weak pointer, so a pending image load doesn't keep the song alive; a song dropped
            // meanwhile locks to null and its cover is ignored.
            std::weak_ptr<RuntimeSongData> wanted = song;
            song->LoadImage([self, wanted] {
                auto* page = self.get();
                auto s = wanted.lock();
                // Only while the page still shows the song the cover is for.
                if (page && s && page->result_.songData == s)
                    if (auto* c = page->songCover.get()) {
                        c->SetTexture(UiAssets::CoverTexture(s->cover()));
                        c->SetEnabled(c->texture() != nullptr);
                    }
            });
        }
    }
    if (auto* t = songTypeDifficaultytext.get(); t && song && songSaveDataManager)
        t->SetText(songSaveDataManager->GetSongTypeDisplayName(song->difficulty));
    if (auto* s = sodaAmountText.get()) s->ClearTextInstant();
    if (auto* s = scoreText.get()) s->ClearTextInstant();
    if (auto* c = comboRateText.get()) c->ClearTextInstant();
    if (auto* f = fullComboSign.get()) f->SetActive(false);
    if (auto* p = perfectSign.get()) p->SetActive(false);
    if (auto* s = comboRateSlider.get()) s->SetValue(0.f);
    // Taken before Shake moves the page, because the orbs of step 6 start here several waits
    // later.
    scoreSpawnPos = scoreText ? scoreText->transform()->position() : engine::Vector3{};
    if (auto* s = scoreText.get()) {
        s->SetTextInstant("0");
        auto count = s->SetNumberAnimation(result_.score, 0.3f, "", "", 0.f);
        if (count) co_await *count;
    }

    // 1. The score.
    if (auto* hint = newHighScoreHint.get()) hint->SetActive(MainGamePlayData::isLastGameHighScore);
    PlaySfx(starSfx);
    Shake(shakeMediumMagnetude, 0.33f);
    if (auto* c = comboRateText.get())
        c->SetTextAnimation(result_.isFullCombo ? std::string("100%") : fmt::format("{:.2f}%", result_.hitRate * 100.f), false);
    co_await engine::WaitForSeconds{0.25f};

    // 2. The coins.
    const std::string sodaText = fmt::format("{0}<voffset=5><size=65%><sprite=0></size></voffset>", currentCoinCount);
    if (auto* s = sodaAmountText.get()) s->SetTextAnimation(sodaText, false);
    // Booked in one call before a soda flies, so the sum doesn't hang on the flights.
    if (mainGamePlayData) mainGamePlayData->AddCurrency(currentCoinCount, "Result_Coin");
    // Marked right after the payment with no wait between, so no new show of the page can fall
    // between the two. Marking at the sequence's end instead would let a page left halfway pay
    // again when it returns.
    playedOut_ = CurrentResultKey();
    engine::Log::Info(fmt::format("[Result] Paid {} coins (Result_Coin): hit rate {:.4f}, {} sodas, score {}{}", currentCoinCount,
                                  result_.hitRate, result_.currency.amount, result_.score, result_.isFullCombo ? ", full combo" : ""));
    if (uiManager) {
        uiManager->PlayGetRewardSFX();
        const engine::Vector3 from = UIManager::WorldToScreenPoint(sodaAmountText ? sodaAmountText->transform()->position() : engine::Vector3{});
        for (int i = 0; i < currentCoinCount; ++i) uiManager->SpawnSoda(from, coinTargetPos(), nullptr);
    }
    co_await engine::WaitForSeconds{0.25f};

    // 3. and 4. The played fraction of the song.
    PlaySfx(starSfx);
    Shake(shakeMediumMagnetude, 0.33f);
    const float target = std::clamp(result_.playTimeCompleteProgress, 0.f, 1.f);
    // A play quit during the count-in played nothing: the bar stays empty and its sound never starts.
    if (target > 0.f) {
        // Makes the fill time equal the played fraction in seconds: at 0.5, v is 2 and p reaches 1
        // after half a second, with the bar at 0.5. A full song takes one second.
        const float v = 1.f / target;
        float p = 0.f;
        slideSfxPlaying = true;
        std::uniform_real_distribution<float> flicker(0.1f, 0.8f);
        while (p < 1.f) {
            co_await engine::NextFrame{};
            p = std::min(1.f, p + engine::Time::deltaTime() * v);
            const float value = ZelkorGames::EaseUtility::EasedLerp(0.f, target, p, EaseStyle::CubicEaseInOut);
            if (auto* s = comboRateSlider.get()) s->SetValue(value);
            if (auto* img = slideImg.get()) {
                img->SetFillAmount(value);
                img->SetColor({1.f, 1.f, 1.f, flicker(Flicker())});
            }
        }
    }
    slideSfxPlaying = false;
    PlaySfx(slideSfxEnd);
    if (auto* img = slideImg.get()) img->SetColor({0.f, 0.f, 0.f, 0.f});
    if (auto* s = comboRateSlider.get()) s->SetValue(target);
    float wait = 0.f;
    if (result_.isFullCombo) {
        // Started but not awaited: the sign animates alongside, and wait holds the next step back
        // by 0.7 s, while SignAni needs 0.8 s to reach its shake.
        StartRoutine(SignAni(fullComboSign));
        wait = 0.7f;
    }
    // Takes over the waiting from the full combo: the second sign starts 0.1 s after the first and
    // the orbs come 0.7 s later, 0.8 s in all instead of 0.7.
    if (result_.score > 99999) {
        co_await engine::WaitForSeconds{0.1f};
        // 5. Flawless.
        StartRoutine(SignAni(perfectSign));
        co_await engine::WaitForSeconds{0.7f};
    } else if (wait > 0.f) {
        co_await engine::WaitForSeconds{wait};
    } else {
        co_await engine::NextFrame{};
    }

    // 6. Experience orbs.
    if (uiManager)
        for (int i = 0; i < scoreCurrencyCount; ++i)
            uiManager->SpawnExp(UIManager::WorldToScreenPoint(scoreSpawnPos), expTargetPos(), nullptr);
    // The same sum is booked a second time, so 47 coins become 94. The payment doesn't depend on
    // finding the side button, which gives only the starting point of the flight.
    if (VIPManager::IsCoinRequireDouble()) {
        co_await engine::WaitForSeconds{0.3f};
        // 7. Paid again while a doubling time runs.
        if (mainGamePlayData) mainGamePlayData->AddCurrency(currentCoinCount, "Result_Coin_RequireDouble");
        engine::Log::Info(fmt::format("[Result] Paid {} coins (Result_Coin_RequireDouble)", currentCoinCount));
        engine::Vector3 from{};
        if (auto* views = ViewController::Instance.get())
            if (ViewElement* side = views->GetViewPageElementByName("Result", "HomeSideBtns"))
                if (engine::Transform* btn = side->transform()->Find("BtnRect_AdLimitDouble")) from = btn->position();
        if (uiManager) {
            uiManager->PlayGetRewardSFX();
            // At most 50 sodas fly, while the payment above is the full amount: 62 coins send 50.
            for (int i = 0; i < std::min(currentCoinCount, 50); ++i) uiManager->SpawnSoda(UIManager::WorldToScreenPoint(from), coinTargetPos(), nullptr);
        }
        co_await engine::WaitForSeconds{0.2f};
    }

    // 8. Offers and buttons.
    if (auto* d = doubleRewardValueText.get()) d->SetTextAnimation(fmt::format("<voffset=7><size=80%><sprite=0></size></voffset>{0}", doubleCoin), false);
    // 10 coins or fewer bring no offer, 11 do, and none comes while IsFirstTime holds.
    IsDoubleAvailable = doubleCoin > 10 && !(mainGamePlayData && mainGamePlayData->IsFirstTime());
    bool offered = false;
    // The rating dialog goes first and leaves the double offer open. Otherwise a play count of 3,
    // 10, 17 and so on presses the doubling button for the player, unless a doubling already runs.
    if (VIPManager::AllowToShowRate()) {
        CZ_APIController::ShowRateUsDialog();
        VIPManager::SetRateShowed();
    } else if (VIPManager::PlayGameTime() % 7 == 3 && !VIPManager::IsCoinRequireDouble()) {
        if (auto* doubling = gameObject()->world().FindObjectOfType<UI_AdLimitDoubleBtn>()) {
            doubling->OnBtnClick();
            // Closes the result's own offer as well, so ShowFinishedResult won't bring it back
            // later.
            IsDoubleAvailable = false;
            offered = true;
        }
    }
    if (!offered && IsDoubleAvailable) {
        // A new offer starts unused; without this, an earlier result's doubling would block the
        // press in DoDoubleReward.
        IsDoubled = false;
        ShowElementOf(btnDoubleReward.get());
    }
    // The buttons appear only now that the sequence's payouts are done, so leaving by them can't
    // cut one short.
    ShowElementOf(btnReplay.get());
    ShowElementOf(btnLeave.get());
    if (audioController) {
        audioController->PlayLobbyMusic(true);
        audioController->TweenLowpass(true, false);
    }
    // Runs before the button shows, so its handler and label already belong to this result's next
    // song when it can first be pressed.
    SetNextSongData();
    if (auto* tip = nextSongTip.get()) tip->SetActive(result_.isSongFirstPlay);
    ShowElementOf(btnPlayNextSong.get());
    IsResultAnimationFinish = true;
}

// The sign comes by value because the coroutine runs on after the call returns, and a reference
// parameter would not keep its target alive. The Ref is read after the wait, since the sign can
// vanish meanwhile.
engine::Routine UI_ResultInfo::SignAni(engine::Ref<engine::GameObject> sign) {
    co_await engine::WaitForSeconds{0.3f};
    if (auto* s = sign.get()) s->SetActive(true);
    co_await engine::WaitForSeconds{0.5f};
    Shake(shakeHeavyMagnetude, 1.f);
    PlaySfx(fullComboSfx);
}

engine::Routine UI_ResultInfo::TextHueScroll() {
    isHueScroll = true;
    while (isHueScroll) {
        // Counts hue turns: at a speed of 0.5 one round takes two seconds. One subtraction is
        // enough for a step below a whole turn, and HueColor wraps the rest.
        scrollTimer += ZelkorGames::GlobalTimer::deltaTime() * scrollHueSpeed;
        if (scrollTimer > 1.f) scrollTimer -= 1.f;
        scrollHueColor = HueColor(scrollTimer, 0.2f, 1.f);
        scrollHueColorGradient.topLeft = scrollHueColor;
        scrollHueColorGradient.topRight = scrollHueColor;
        for (ZelkorGames::JuicyText* j : {scoreText.get(), comboRateText.get(), sodaAmountText.get()}) {
            auto* t = j ? j->textComponent() : nullptr;
            if (!t) continue;
            auto* g = t->GetComponent<engine::ui::TextGradient>();
            if (!g) g = t->gameObject()->AddComponent<engine::ui::TextGradient>();
            g->SetColorGradient(scrollHueColorGradient);
        }
        co_await engine::NextFrame{};
    }
}

// ---- doubling by advert ----

void UI_ResultInfo::DoDoubleReward() {
    // A second press while the advert runs would pay twice.
    if (IsDoubled || doubleRequested_) return;
    doubleRequested_ = true;
    Log("ad_click_SettlementDoubleSoda");
    engine::Ref<UI_ResultInfo> self(this);
    VIPManager::TryShowRewardedAds(
        [self](RewardResult result) {
            auto* page = self.get();
            if (!page) return;
            // Cleared on every outcome, so an advert that ends in anything but Success can be
            // tried again; IsDoubled alone closes the offer for this result.
            page->doubleRequested_ = false;
            if (result != RewardResult::Success || page->IsDoubled) return;
            if (page->uiManager) page->uiManager->PlayGetRewardSFX();
            if (page->uiManager) {
                const engine::Vector3 from = page->btnDoubleReward ? page->btnDoubleReward->transform()->position() : engine::Vector3{};
                for (int i = 0; i < 40; ++i) page->uiManager->SpawnSoda(UIManager::WorldToScreenPoint(from), page->coinTargetPos(), nullptr);
            }
            if (page->mainGamePlayData) page->mainGamePlayData->AddCurrency(page->currentCoinCount, "Reward_Result_Double");
            engine::Log::Info(fmt::format("[Result] Paid {} coins (Reward_Result_Double)", page->currentCoinCount));
            // Blocks further presses even while the button is still leaving, or when it stays
            // because it has no ViewElement.
            page->IsDoubled = true;
            if (auto* b = page->btnDoubleReward.get())
                if (auto* ve = b->GetComponent<ViewElement>()) ve->OnLeave(false, false);
            if (page->uiManager) page->uiManager->PlayGetRewardSFX();
        },
        "", "ResultDouble_ResultDouble", "ResultDouble");
}

// ---- next song ----

void UI_ResultInfo::SetNextSongData() {
    nextSong_.Disconnect();
    if (auto* b = btnPlayNextSong.get()) {
        // Each sequence comes through here with the same button, so the former handler has to go,
        // or one press would start the song several times.
        b->onClick.DisconnectAll();
        nextSong_ = b->onClick.Connect([this] { OnNextSong(); });
    }
    auto next = nextSongData;
    if (!next) return;
    // The order matters: the song just played reads Replay even when it is available, and only a
    // different one that isn't available gets the advert label.
    const char* term = next == MainGamePlayData::currentSongData ? "Replay" : next->IsSongAvailableOnList() ? "PlayNextSong" : "PlayNextSong_Ad";
    if (auto* l = nextSongBtnTextLocalize.get()) l->SetTerm(term);
    if (auto* t = songTitle.get()) t->SetText(UiAssets::EscapeRichText(next->title()));
    if (auto* t = songAuthor.get()) t->SetText(UiAssets::EscapeRichText(next->author()));
    SetNextSongCover(next);
}

// Works in two passes. A song without a loaded cover gets a transparent image and the loading
// sign, and LoadImage calls back into this method once the cover is there; HasCover then holds, so
// the second pass takes the first branch and starts no other load.
void UI_ResultInfo::SetNextSongCover(std::shared_ptr<RuntimeSongData> song) {
    if (!song || song != nextSongData) return;
    if (song->HasCover()) {
        if (auto* c = cover.get()) {
            engine::Color col = c->color();
            col.a = 1.f;
            c->SetColor(col);
            c->SetTexture(UiAssets::CoverTexture(song->cover()));
        }
        if (auto* l = loading.get()) l->SetActive(false);
        return;
    }
    if (auto* c = cover.get()) {
        engine::Color col = c->color();
        col.a = 0.f;
        c->SetColor(col);
    }
    if (auto* l = loading.get()) l->SetActive(true);
    engine::Ref<UI_ResultInfo> self(this);
    std::weak_ptr<RuntimeSongData> wanted = song;
    song->LoadImage([self, wanted] {
        auto* page = self.get();
        auto s = wanted.lock();
        // A cover that arrives for a song the card no longer shows is dropped.
        if (page && s && s == page->nextSongData && s->HasCover()) page->SetNextSongCover(s);
    });
}

void UI_ResultInfo::OnNextSong() {
    // A copy of the pointer, so the unlock callback works on the song of this press even if the
    // card changes while the advert runs.
    auto next = nextSongData;
    if (!next || !mainGamePlayData) return;
    if (next->IsSongAvailableOnList()) {
        Log("click_Next", {{"Song_id", CurrentSongId()}});
        mainGamePlayData->OnResultToNextSong(next);
        return;
    }
    // One unlock advert at a time: a second press while it runs asks for no second one.
    if (unlockRequested_) return;
    unlockRequested_ = true;
    Log("ad_click_SettlementNextSong");
    // The unlock calls back only when it worked: any advert's end frees the card for another try.
    if (AdFactory::HasInstance())
        unlockAd_ = AdFactory::Instance()->OnAdResult.Connect([this](AdType, RewardResult, const std::string&, const std::string&) {
            unlockRequested_ = false;
        });
    engine::Ref<UI_ResultInfo> self(this);
    next->UnlockByAd([self, next] {
        auto* page = self.get();
        if (!page) return;
        page->unlockRequested_ = false;
        // Availability is asked again, since the jump must rest on the unlock having taken effect
        // and not on the callback alone.
        if (next->IsSongAvailableOnList() && page->mainGamePlayData) page->mainGamePlayData->OnResultToNextSong(next);
    }, false);
}
