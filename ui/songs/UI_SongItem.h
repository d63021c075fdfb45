#pragma once
// One row of the song list: cover, title, artist, score, difficulty tag and badge, and the buttons to
// preview, play or unlock the song (with coins or by a rewarded advert). A song whose audio is not on the
// device is downloaded on its first preview, with the progress over the cover.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenSequence.h"
#include "framework/Utility/ColorPair.h"
#include "framework/Utility/Gradient.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"
#include "viewsystem/ViewSystemSaveData.h"

class AudioController;
class CurrencySystem;
class MainGamePlayData;
class RuntimeSongData;
class SongSaveDataManager;
namespace engine::audio {
class AudioClip;
}
namespace platform {
class Localize;
}

class UI_SongItem : public engine::Cloneable<UI_SongItem, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_SongItem() = default;
    UI_SongItem(const UI_SongItem& o);

    CurrencySystem* currencySystem = nullptr;      // injected
    MainGamePlayData* mainGamePlayData = nullptr;  // injected
    AudioController* audioController = nullptr;    // injected
    ZelkorGames::ViewSystem::ViewElementOverride overrideSetting_locked, overrideSetting_unlock;
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::ui::RawImage> cover;
    engine::Ref<engine::ui::Text> title, author, score, titleLocked, authorLocked, coinBtnText;
    engine::Ref<engine::GameObject> fullComboImg, fullScoreImg, isNew;
    engine::Ref<engine::ui::Button> playBtn, previewBtn, unlockBtn, unlockCoinBtn;
    bool ignoreUnlockChecking = false;
    engine::Ref<engine::GameObject> loadSongProgress;
    engine::Ref<engine::ui::Image> loadSongBg;
    engine::Ref<engine::ui::Text> loadSongProgressText;
    engine::Ref<engine::ParticleSystem> vfxBarFlash;
    engine::Ref<ZelkorGames::Gradient> bgGradient;
    ZelkorGames::ColorPair bgGradient_Defalt;
    ZelkorGames::ColorPair bgGradient_PreviewSong;
    std::shared_ptr<engine::ui::TweenSequence> CDAnimBounce;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    std::shared_ptr<engine::audio::AudioClip> sfxShow;
    std::shared_ptr<engine::ui::TweenSequence> ShowAnimSequence;
    std::shared_ptr<RuntimeSongData> songData;
    engine::Ref<ZelkorGames::Gradient> hardTypeTipGradient;
    engine::Ref<engine::ui::Image> hardTypeTextBG;
    engine::Ref<engine::ui::Text> hardTypeText;
    engine::Ref<engine::ui::Image> badgeBg;
    engine::Ref<platform::Localize> badgeText;
    engine::Ref<engine::GameObject> badge;
    // The preview button's icon (a glyph of the UI font) at rest and during a preview.
    std::string playIcon = "\u25B6", pauseIcon = "\u25A0";
    engine::Ref<engine::ui::Text> previewIcon;

    // "<sprite=0>" and the price, red when the coins are fewer.
    static std::string PriceText(int price, bool affordable);

    void RefreshView();
    void OnPlayClick();
    void OnPreviewClick();
    void OnUnlockClick();
    void OnUnlockCoinClick();
    void OnLoadSongProgressUpdate(float progress);
    void PreviewViewState(bool isPreview);
    void ShowAnim(float delay);
    void SetSongData(std::shared_ptr<RuntimeSongData> song) { songData = std::move(song); }
    // Whether the row's preview look is on.
    bool isPreviewing() const { return CDAnimBounce != nullptr; }
    // A rewarded advert asked for by this row has not answered yet.
    bool isUnlockAdPending() const { return unlockAdPending_; }

    void OnStartLeave() override;
    void VisitInjections(engine::Injector& injector) override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    SongSaveDataManager* Songs();
    void RefreshCover();
    void RefreshDifficulty();
    // Whether the song's audio can be played without the network (built in, or downloaded before).
    bool AudioOnDevice() const;

    ScreenPaths paths_;
    engine::ConnectionList buttons_;
    engine::Connection adResult_;
    engine::Connection languageChanged_;  // the difficulty's name follows the language
    bool unlockAdPending_ = false;
};
