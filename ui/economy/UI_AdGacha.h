/*
 * Declares a screen element driven through the MinerView interface: the overridden calls change
 * the box, the gauge and the prize row, while OnMineBoxClick and OnEquipClick take input the other
 * way. A prize is named by its index, and that index picks its entries from the parallel reference
 * lists. The box picture and the equip palettes are also kept as plain values, so they can be
 * asked for without touching the images. Connections and tweens are held as members and end with
 * the view's own handling.
 */
#pragma once
// The overlay "AdGacha": the treasure box after a song with its three skin prizes along one gauge. The miner
// holds the rules and counters and calls this view at each stage; the view's buttons call back into the miner.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TweenSequence.h"
#include "meta/economy/MinerView.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class AudioController;
class MinerSystem;
class UI_ButtonPalette;
namespace engine::audio {
class AudioClip;
}
namespace platform {
class Localize;
}

class UI_AdGacha : public engine::Cloneable<UI_AdGacha, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                   public ZelkorGames::ViewSystem::IViewElementInjectable,
                   public MinerView {
public:
    UI_AdGacha() = default;
    // Declaring a copy constructor takes away the implicit default one, which is why the line
    // above brings it back. A member added to the class has to be considered here too.
    UI_AdGacha(const UI_AdGacha& o);

    std::string normalPalette = "Blue", equipedPalette = "Green";
    std::vector<engine::Ref<engine::Transform>> itemsPosition;
    std::vector<engine::Ref<engine::ui::RectTransform>> rewardItems;
    std::vector<engine::Ref<platform::Localize>> equipBtnText;
    std::vector<engine::Ref<engine::ui::Button>> equipBtn;
    std::vector<engine::Ref<UI_ButtonPalette>> equipBtnPalette;
    // One slot per prize, zero at first. This array, the prizes passed to OnStartMine and
    // equipPalettes_ are fixed at three, while the reference vectors take their size from what is
    // put into them, so index 2 is valid there only once a third entry exists.
    std::array<int, 3> itemsProgressCache{0, 0, 0};
    MinerSystem* minerSystem = nullptr;  // the running miner
    AudioController* audioController = nullptr;
    engine::Ref<engine::ui::Button> startBtn, mineBoxBtn, cancelBtn;
    engine::Ref<platform::Localize> mineBtnLocalize, startBtnLocalize;
    engine::Ref<engine::ui::RectTransform> minerBoxRoot;
    std::vector<std::string> minerBoxSprite{"BoxBroken", "BoxCracked", "BoxWhole"};
    engine::Ref<engine::ui::Image> minerBox, minerBoxWhite;
    engine::Ref<engine::GameObject> tipObj;
    engine::Ref<engine::ParticleSystem> vfxClick, vfxExplosion;
    std::shared_ptr<engine::audio::AudioClip> sfxClick, sfxExplosion, sfxRenew;
    engine::Ref<engine::ui::Slider> progressSlider;
    std::vector<engine::Ref<engine::ui::Image>> prizeIcon, typeIcon;
    std::vector<engine::Ref<engine::GameObject>> lockIcon;
    float sliderWidth = 630.f;
    std::string rewardTypeIconHead = "Badge_Head", rewardTypeIconBody = "Badge_Body", rewardTypeIconBoard = "Badge_Board";
    engine::Color darkColor{0.25f, 0.25f, 0.3f, 1.f};

    // The box picture shown now (0 broken, 1 cracked, 2 whole) and the palette of each equip button.
    int boxPicture() const { return boxPicture_; }
    // The cast turns a negative index into a huge one, so at() throws std::out_of_range for -1
    // just as it does for 3. The returned reference stays bound to the slot and shows later
    // palette changes.
    const std::string& equipPalette(int i) const { return equipPalettes_.at(static_cast<std::size_t>(i)); }

    // What the miner calls.
    void OnStartMine(const std::array<PlayerSkinItemData*, 3>& prizes) override;
    void PlayMineAnim(bool isFinal) override;
    void UpdateProgress(float current, float max, bool instant) override;
    engine::Vector3 GetItemPosition(int i) override;
    void SwitchIconColor(int index, bool light) override;
    void SwitchEquipBtn(int index, bool active) override;
    void SwitchLockIcon(int index) override;
    void WaitingView() override;
    void TotalyCompleteView() override;

    void MiningView();
    void UpdateMineBox(int currentMineRequireTime, int max);
    void PlayRenewAnim();
    std::string GetRewardTypeIcon(const PlayerSkinItemData* item) const;
    void ShowExitBtn();

    // The buttons.
    void OnMineBoxClick();
    void OnEquipClick(int i);

    void OnBeforeShow() override;
    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    MinerSystem* Miner();
    void SetLabels(const std::string& term);
    void SetBoxPicture(int index);
    void SetEquipPalette(int i, const std::string& palette);

    ScreenPaths paths_;
    std::vector<engine::Connection> clicks_;
    std::shared_ptr<engine::ui::TweenSequence> shake_, flash_, progress_, renew_;
    // Starts at index 2, the last default entry of minerBoxSprite, "BoxWhole"; reordering that
    // list means changing this number as well.
    int boxPicture_ = 2;
    std::array<std::string, 3> equipPalettes_;
};
