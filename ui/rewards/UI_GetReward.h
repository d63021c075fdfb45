#pragma once
// The overlay page "GetReward": what the player has just received, one prize after another, each with a
// title, a name and a picture that pops in, waiting for a tap after each; a won song flies down to the song
// list's tab first. When all are shown the caller's completion runs and the dialog closes. A show while the
// dialog is up waits its turn with its completion; an empty list shows nothing and completes at once.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TweenSequence.h"
#include "game/songs/SongRecords.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
class UI_SkewedImage;
namespace engine::audio {
class AudioClip;
}
namespace ZelkorGames::ViewSystem {
class ViewElement;
}

enum class RewardType { Other = 0, Song = 1, Pack = 2, SkinHead = 3, SkinBody = 4, SkinBoard = 5 };

struct PrizeData {
    std::shared_ptr<const engine::ui::Texture2D> iconTexture;
    // A sprite of the UI's sprite library by name; empty for none.
    std::string iconSprite;
    RewardType rewardType = RewardType::Other;
    SongDifficulty songPackType = SongDifficulty::Easy;
    // None: the translation of "NewItemUnlock".
    std::optional<std::string> titleText;
    std::string DisplayText;
};

class UI_GetReward : public engine::Cloneable<UI_GetReward, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                     public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr const char* kPage = "GetReward";

    UI_GetReward() = default;
    UI_GetReward(const UI_GetReward& o);

    static void Show(std::vector<PrizeData> datas, std::function<void()> OnComplete);
    static void Close();
    // Shows waiting for the dialog to be free.
    static std::size_t QueuedCount();

    AudioController* audioController = nullptr;  // injected
    engine::Ref<engine::ui::RawImage> rawImage;
    engine::Ref<engine::ui::RawImage> packCover;
    engine::Ref<UI_SkewedImage> tapeView;
    engine::Ref<engine::GameObject> tapePackView;
    std::vector<std::string> tapeViewSprite;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::RectTransform> icons;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> itemNameText;
    engine::Ref<engine::ui::Image> itemNameBG;
    engine::Ref<engine::ui::CanvasGroup> titleBGGroup;
    std::vector<PrizeData> currentPrizes;
    std::function<void()> OnComplete;
    std::shared_ptr<engine::audio::AudioClip> sfxShowReward, sfxUIGetIn, sfxSongFlyDown, sfxSongHitNavBar;
    engine::Ref<engine::ParticleSystem> vfxBlink;
    engine::Ref<engine::ParticleSystem> vfxSparkleTrail;
    std::shared_ptr<engine::ui::TweenSequence> showItemAnimSequence;
    engine::Ref<engine::ui::Image> typeIcon;
    std::string typeIconSprite_Body, typeIconSprite_Board;
    engine::Color alpha0{1.f, 1.f, 1.f, 0.f};
    engine::Ref<ZelkorGames::ViewSystem::ViewElement> tipExitTap;

    void SetIcon(const PrizeData& data);

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void OnStartShow() override;
    void OnStartLeave() override;
    void Configure(const nlohmann::json& fields) override;

private:
    engine::Routine ShowAllPrize();
    engine::Routine ShowItem(std::size_t index);
    void Fade(engine::ui::Graphic* g, float alpha);
    void PlaySfx(const std::shared_ptr<engine::audio::AudioClip>& clip);

    ScreenPaths paths_;
    std::shared_ptr<engine::RoutineHandle> showAll_;
    std::shared_ptr<engine::ui::TweenSequence> flight_;
    engine::Color nameColour_{1.f, 1.f, 1.f, 1.f}, nameBgColour_{1.f, 1.f, 1.f, 1.f};
};
