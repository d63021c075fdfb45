#pragma once
// What the play needs of the meta game, the ads, the tutorial and the screens. Those live in the layers above
// the game, so the start-up fills these hooks (ui/PlayServiceHooks.cpp); an empty hook does nothing, and a
// question gets the answer of a player without that service (no tutorial, settings at their defaults).
// Analytics, toasts and the network state go through SongServices.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class RuntimeSongData;

struct PlayServices {
    // Settings: the switches and numbers by their stored names ("ArrowHint", "Vibration", "SensitiveInt",
    // "VFXInt").
    std::function<bool(const std::string& name, bool fallback)> boolSetting;
    std::function<int(const std::string& name, int fallback)> intSetting;
    // Copies the vibration switch into the native bridge now and on every later change.
    std::function<void()> followVibrationSetting;
    // Native bridge.
    std::function<void()> vibrationAsPeek;
    std::function<void(int milliseconds)> vibrate;

    // Play counters of the ad pacing (stored): ended plays, launches, songs passed, song plays counted for
    // the "play_song_N" events.
    std::function<int()> playGameTime;
    std::function<void()> addPlaySongTime;
    std::function<void()> addLaunchGameTime;
    std::function<void()> addPassSongTime;
    std::function<int()> songPlayCounter;
    std::function<void()> addSongPlayCounter;

    // Ads.
    std::function<void(const std::string& placement)> setBannerPlacement;
    std::function<void()> showBanner;
    std::function<void()> removeBanner;
    std::function<void()> stopAppOpenAttempt;
    std::function<engine::Routine()> tryShowInterstitial;

    // Tutorial.
    std::function<bool()> isTutorialRunning;
    std::function<void()> clearTutorialView;
    std::function<engine::Routine()> tryShowTutorial;
    std::function<void()> addTutorialMissionValue;

    // GIF recorder.
    std::function<void()> resetGif;
    std::function<void()> startGifRecord;
    std::function<void()> saveGifRecord;

    // Economy.
    std::function<void()> resetLuckyDrawPrizes;
    std::function<engine::Routine()> runMiner;
    // The first-draw item after the first plays (0: a head, 1: a board paint); empty id when none.
    std::function<std::string(int playCount)> firstDrawItem;
    std::function<void(const std::string& itemId)> unlockAndWearItem;

    // Screens.
    std::function<void(RuntimeSongData& song)> loadingPageSetSong;
    std::function<void(float progress)> loadingPageProgress;
    std::function<engine::Routine(float seconds)> playTransition;
    std::function<void(const std::string& page)> navigateTo;
    std::function<void(std::shared_ptr<RuntimeSongData> next)> resultPageSetNextSong;
    std::function<bool()> isResultAnimationFinish;
    std::function<void()> clearResultAnimationFinish;
    std::function<bool()> resultDoubleRewardPending;  // available and not taken
    std::function<void()> requestResultDoubleReward;
    std::function<engine::Routine()> topBarExpAnimation;
    // A message box: title, text, one button label, the button's colour name, a picture; onPressed runs when
    // the button is pressed (the box closes).
    std::function<void(const std::string& title, const std::string& text, const std::string& button,
                       const std::string& color, const std::string& picture, bool vertical,
                       std::function<void()> onPressed)>
        showMessageBox;
    // Loads the saved skin set onto a rider's look (the lobby preview and the play's rider).
    std::function<void()> loadLobbySkinPreview;
    // The worn skin set's ids (head, body paint, board paint) for the play's rider.
    std::function<void(std::string& head, std::string& body, std::string& board)> wornSkinSet;
    // The look of a skin item of a kind (0 head, 1 body paint, 2 board paint): its mesh's colour and glow, and
    // for a head the shape (a renderer mesh) and scale. False when the skins do not know the item.
    struct SkinLook {
        engine::Color color = engine::Color::White();
        engine::Color glow = engine::Color::Clear();
        std::string mesh;  // empty: the rider's own
        engine::Vector3 scale{1.f, 1.f, 1.f};
    };
    std::function<bool(int kind, const std::string& id, SkinLook& look)> skinLook;
    // Render-feature switches follow the visual-effects level.
    std::function<void()> refreshRenderFeatures;

    static PlayServices& Current();
    static void Reset();

    bool BoolSetting(const std::string& name, bool fallback) const {
        return boolSetting ? boolSetting(name, fallback) : fallback;
    }
    int IntSetting(const std::string& name, int fallback) const {
        return intSetting ? intSetting(name, fallback) : fallback;
    }
    bool IsTutorialRunning() const { return isTutorialRunning && isTutorialRunning(); }
    int PlayGameTime() const { return playGameTime ? playGameTime() : 0; }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
};
