#pragma once
// The overlay "LuckyDraw": the day's board of prize tiles, the draws left, and a draw that spins a highlight
// over the tiles, stops on the drawn prize and hands over to the lucky draw's payment and reward dialog.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenSequence.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
class RuntimeSongData;
namespace engine::audio {
class AudioClip;
}
namespace platform {
class Localize;
}
namespace ZelkorGames {
class Gradient;
}

// One tile of the board.
class UI_DrawItem : public engine::Cloneable<UI_DrawItem> {
public:
    using Prize = LuckyDrawSystem::LuckyDrawPrize;
    // Covers the screen while a song's audio for a preview is loaded.
    static constexpr const char* kLoadingPage = "LazyLoading";

    UI_DrawItem() = default;
    UI_DrawItem(const UI_DrawItem& o) : engine::Cloneable<UI_DrawItem>(o), paths_(o.paths_) {}

    AudioController* audioController = nullptr;
    LuckyDrawSystem* luckyDrawSystem = nullptr;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> icon_board, icon_body;
    // The tile's button: previews a song prize.
    engine::Ref<engine::ui::Button> previewBtn;
    Prize itemType = Prize::Coin_Mini;
    engine::Ref<engine::GameObject> drawedCover;
    engine::Ref<engine::ui::Image> glow;
    engine::Ref<engine::ui::Image> skinIcon;
    engine::Ref<engine::ui::RawImage> songCover;
    engine::Ref<engine::ui::Text> sodaCountText;
    engine::Ref<engine::ui::Text> hardText;
    // The difficulty's two colours behind its name.
    engine::Ref<ZelkorGames::Gradient> hardTextBg;
    // The four layouts of a tile: skin, coins, song, sold out (one shown at a time).
    engine::Ref<engine::GameObject> overrideSkin, overrideSoda, overrideSong, overrideSoldOut;
    std::shared_ptr<engine::audio::AudioClip> sfxBeep, sfxBeepHit;
    std::shared_ptr<RuntimeSongData> songData;

    bool isDrawed() const;
    // The layout applied last ("Skin", "Soda", "Song" or "SoldOut").
    const std::string& layout() const { return layout_; }
    bool IsAnimating() const { return sequence_ && sequence_->IsActive(); }
    // The cover pulses while the tile's song previews.
    bool isPreviewing() const { return coverPulse_ != nullptr; }

    void RefreshView();
    void RefreshCover(const std::shared_ptr<RuntimeSongData>& song);
    void ResetAnimState();
    void StopAnim();
    void PlayBounceAnim(float punchPower, float time, bool loop, float intervalTime, bool isHit, bool soundOn);
    // Plays the song prize's preview, loading its audio first under the loading page; a second press during
    // the preview stops it.
    void PreviewSong();

    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    void ApplyLayout(const char* name);
    void SetGlow(float alpha);
    void StartCoverPulse();
    void KillCoverPulse();

    ScreenPaths paths_;
    std::string layout_;
    std::shared_ptr<engine::ui::TweenSequence> sequence_, coverPulse_;
    engine::Connection click_;
};

class UI_LuckyDrawPage : public engine::Cloneable<UI_LuckyDrawPage, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                         public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    using Prize = LuckyDrawSystem::LuckyDrawPrize;
    static constexpr const char* kPage = "LuckyDraw";
    static constexpr const char* kInfoPage = "LuckyDrawInfo";

    UI_LuckyDrawPage() = default;
    UI_LuckyDrawPage(const UI_LuckyDrawPage& o)
        : engine::Cloneable<UI_LuckyDrawPage, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
          spinDrawingPassCount(o.spinDrawingPassCount),
          paths_(o.paths_) {}

    LuckyDrawSystem* luckyDrawSystem = nullptr;
    AudioController* audioController = nullptr;
    engine::Ref<engine::ui::Image> drawingBG;
    engine::Ref<engine::ui::Text> todayTimesText;
    engine::Ref<platform::Localize> btnDrawText;
    engine::Ref<engine::ui::Button> btnDraw, btnBack, btnInfo;
    engine::Ref<engine::Transform> drawItemsRoot;
    std::vector<engine::Ref<UI_DrawItem>> drawItems;
    // The full page behind the overlay when it began to show; the back button returns there.
    static inline std::string lastPage;

    int spinDrawingPassCount = 30;
    float spinDrawingItemAnimPower = 0.3f;
    float spinDrawingItemAnimTime = 0.75f;
    float spinDrawingItemRootAnimTime = 4.5f;
    float idleItemAnimPower = 0.1f;
    float idleItemAnimTime = 1.5f;
    float idleItemAnimInterval = 0.35f;
    // The wait between two highlight steps by the spin's progress (0 to 1): quick at first, slow at the end.
    static float SpinDrawingInterval(float progress);
    // Highlight steps of a spin from tile `start` over `tiles` tiles that ends on `prize`'s tile.
    static int SpinSteps(int prize, int start, int tiles, int passCount);

    // The tile of each highlight step of the last spin (tests and headless runs follow it).
    std::vector<int> lastSpinTiles;
    bool isDrawing() const { return drawing_; }

    void DoDraw();
    void PlaySpinIdleAnim();
    void PlaySpinDrawingAnim(Prize prize);
    void StopItemsAnim();
    void RefreshAllItems();
    void DrawingHideObj(bool hide);
    void RefreshView();

    void OnBeforeShow() override;
    void OnStartShow() override;
    void OnBeforeLeave() override;
    void OnStartLeave() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    engine::Routine SpinRoutine(Prize prize);
    engine::Routine IdleRoutine();
    void FadeBG(float to, float seconds);
    void ScaleRoot(float to, float seconds, engine::ui::EaseCurve ease);

    ScreenPaths paths_;
    std::vector<engine::Connection> clicks_;
    std::shared_ptr<engine::RoutineHandle> itemsRoutine_;
    std::shared_ptr<engine::ui::TweenSequence> bgTween_, rootTween_;
    bool drawing_ = false;
    bool pulsing_ = false;
    float pulseTime_ = 0.f;
};
