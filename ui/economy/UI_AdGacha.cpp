/*
 * Draws a run of mining for three prizes on an overlay and hands the player's taps to MinerSystem,
 * which keeps the counts and the prizes. Configure stores widget paths, Awake turns them into
 * references and connects the buttons, and OnStartMine resets the page for a run. From then on the
 * miner's state decides what a tap does, while the view methods change labels, buttons, pictures
 * and tweens. The two sides share isMineAnimationPlaying, which the view raises for the length of
 * a shake.
 */
#include "ui/economy/UI_AdGacha.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ui/SpriteLibrary.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/RandomUtility.h"
#include "game/audio/AudioController.h"
#include "meta/economy/MinerSystem.h"
#include "meta/economy/PlayerSkinItemData.h"
#include "platform/localization/Localize.h"
#include "ui/common/UI_ButtonPalette.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::GameSystem::ApplicationController;

namespace {

// An empty name skips the library and gives no sprite, which clears the picture it is set on.
const engine::ui::Sprite* SpriteNamed(const std::string& name) {
    return name.empty() ? nullptr : engine::render::ui::SpriteLibrary::Shared().Find(name);
}

// Gives null both for an index outside the list and for an empty reference, so callers need one
// check. The lists come from configuration and may hold fewer than three entries.
template <class T>
T* At(std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

// Copies the configured values and paths only. Widget references, click connections, running
// tweens and the miner are left at their defaults, so a clone binds its own widgets in Awake and
// does not drive those of its source.
UI_AdGacha::UI_AdGacha(const UI_AdGacha& o)
    : engine::Cloneable<UI_AdGacha, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      normalPalette(o.normalPalette),
      equipedPalette(o.equipedPalette),
      minerBoxSprite(o.minerBoxSprite),
      sfxClick(o.sfxClick),
      sfxExplosion(o.sfxExplosion),
      sfxRenew(o.sfxRenew),
      sliderWidth(o.sliderWidth),
      rewardTypeIconHead(o.rewardTypeIconHead),
      rewardTypeIconBody(o.rewardTypeIconBody),
      rewardTypeIconBoard(o.rewardTypeIconBoard),
      darkColor(o.darkColor),
      paths_(o.paths_) {}

// Only paths and plain values are read here; no widget is looked up until Awake. A widget's key
// must be in this list and be bound under the same name there.
void UI_AdGacha::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"itemsPosition", "rewardItems", "equipBtnText", "equipBtn", "equipBtnPalette", "startBtn",
                         "mineBoxBtn", "cancelBtn", "mineBtnLocalize", "startBtnLocalize", "minerBoxRoot", "minerBox",
                         "minerBoxWhite", "tipObj", "vfxClick", "vfxExplosion", "progressSlider", "prizeIcon",
                         "typeIcon", "lockIcon"});
    screen_fields::Read(fields, "normalPalette", normalPalette);
    screen_fields::Read(fields, "equipedPalette", equipedPalette);
    screen_fields::Read(fields, "minerBoxSprite", minerBoxSprite);
    screen_fields::Read(fields, "sliderWidth", sliderWidth);
    screen_fields::Read(fields, "darkColor", darkColor);
}

void UI_AdGacha::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.BindList(*this, "itemsPosition", itemsPosition);
    paths_.BindList(*this, "rewardItems", rewardItems);
    paths_.BindList(*this, "equipBtnText", equipBtnText);
    paths_.BindList(*this, "equipBtn", equipBtn);
    paths_.BindList(*this, "equipBtnPalette", equipBtnPalette);
    paths_.Bind(*this, "startBtn", startBtn);
    paths_.Bind(*this, "mineBoxBtn", mineBoxBtn);
    paths_.Bind(*this, "cancelBtn", cancelBtn);
    paths_.Bind(*this, "mineBtnLocalize", mineBtnLocalize);
    paths_.Bind(*this, "startBtnLocalize", startBtnLocalize);
    paths_.Bind(*this, "minerBoxRoot", minerBoxRoot);
    paths_.Bind(*this, "minerBox", minerBox);
    paths_.Bind(*this, "minerBoxWhite", minerBoxWhite);
    paths_.Bind(*this, "tipObj", tipObj);
    paths_.Bind(*this, "vfxClick", vfxClick);
    paths_.Bind(*this, "vfxExplosion", vfxExplosion);
    paths_.Bind(*this, "progressSlider", progressSlider);
    paths_.BindList(*this, "prizeIcon", prizeIcon);
    paths_.BindList(*this, "typeIcon", typeIcon);
    paths_.BindList(*this, "lockIcon", lockIcon);
    if (auto* app = ApplicationController::Instance; app && !audioController)
        audioController = app->GetSceneLifeCycle<AudioController>();

    // Old connections are dropped before new ones are made, so that waking again does not answer
    // one tap twice.
    clicks_.clear();
    if (auto* b = mineBoxBtn.get()) clicks_.push_back(b->onClick.Connect([this] { OnMineBoxClick(); }));
    // The box itself takes taps as its button does: the hint asks the player to tap the box.
    if (auto* box = minerBox.get())
        if (auto* b = box->GetComponent<engine::ui::Button>()) clicks_.push_back(b->onClick.Connect([this] { OnMineBoxClick(); }));
    if (auto* b = cancelBtn.get())
        clicks_.push_back(b->onClick.Connect([this] {
            if (auto* m = Miner()) m->CancelMin();
        }));
    // The index is captured by value, so each button keeps its own prize number after the loop
    // ends.
    for (int i = 0; i < static_cast<int>(equipBtn.size()); ++i)
        if (auto* b = At(equipBtn, i)) clicks_.push_back(b->onClick.Connect([this, i] { OnEquipClick(i); }));
    // The miner finds this overlay through the page controller while it is live.
    MinerSystem::screens.view = []() -> MinerView* { return UiScreens::Find<UI_AdGacha>(); };
}

void UI_AdGacha::OnDestroy() {
    clicks_.clear();
    // The tweens are stopped before the base class tears the page down, so none goes on running
    // for a page that is gone.
    for (auto* t : {&shake_, &flash_, &progress_, &renew_})
        if (*t) (*t)->Kill();
    ViewElementLifeCycle::OnDestroy();
}

// Draws the run from the miner's own prizes each time the page is shown, unless the miner reports
// that mining is finished.
void UI_AdGacha::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    // The miner may open the page before its view can be found: the run's opening view comes with the show.
    if (auto* m = Miner(); m && !m->miningFinish) OnStartMine(m->prize);
}

// Looks the miner up on first use and keeps it. While there is no controller it returns null and
// tries again at the next call, so callers check the result.
MinerSystem* UI_AdGacha::Miner() {
    if (!minerSystem)
        if (auto* app = ApplicationController::Instance) minerSystem = app->GetDataAssetLifeCycle<MinerSystem>();
    return minerSystem;
}

void UI_AdGacha::SetLabels(const std::string& term) {
    if (auto* l = mineBtnLocalize.get()) l->SetTerm(term);
    if (auto* l = startBtnLocalize.get()) l->SetTerm(term);
}

void UI_AdGacha::SetBoxPicture(int index) {
    // The index is held to 0 to 2 and remembered even when the sprite list is too short, in which
    // case the box keeps its present picture.
    boxPicture_ = std::clamp(index, 0, 2);
    if (auto* box = minerBox.get(); box && static_cast<std::size_t>(boxPicture_) < minerBoxSprite.size())
        box->SetSprite(SpriteNamed(minerBoxSprite[static_cast<std::size_t>(boxPicture_)]));
}

void UI_AdGacha::SetEquipPalette(int i, const std::string& palette) {
    if (i < 0 || i > 2) return;
    equipPalettes_[static_cast<std::size_t>(i)] = palette;
    if (auto* p = At(equipBtnPalette, i)) {
        p->palette = palette;
        // Setting the name alone does not repaint the button; waking the palette again applies it.
        p->Awake();
    }
}

std::string UI_AdGacha::GetRewardTypeIcon(const PlayerSkinItemData* item) const {
    if (!item) return "";
    switch (item->Kind()) {
        case SkinListStatus::Head: return rewardTypeIconHead;
        case SkinListStatus::Body: return rewardTypeIconBody;
        case SkinListStatus::Board: return rewardTypeIconBoard;
    }
    // Reached for a kind outside the three cases; the empty name then leaves the type icon without
    // a sprite.
    return "";
}

// Puts back everything an earlier run may have changed: locks on, icons dark, equip buttons hidden
// with their first label and palette, slider at zero. A null prize is allowed and simply has no
// pictures.
void UI_AdGacha::OnStartMine(const std::array<PlayerSkinItemData*, 3>& prizes) {
    SetLabels("TreasureBox_Tutorial");
    if (auto* b = startBtn.get()) b->gameObject()->SetActive(false);
    for (auto* go : {mineBoxBtn ? mineBoxBtn->gameObject() : nullptr, tipObj.get(),
                     minerBoxRoot ? minerBoxRoot->gameObject() : nullptr, cancelBtn ? cancelBtn->gameObject() : nullptr})
        if (go) go->SetActive(true);
    if (auto* s = progressSlider.get()) {
        s->SetValue(0.f);
        if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(s->transform())) {
            engine::Vector2 size = rt->sizeDelta();
            // The bar gets the same width that the reward markers are spaced by below; with
            // different widths the fill would not meet a marker at its prize's progress.
            size.x = sliderWidth;
            rt->SetSizeDelta(size);
        }
    }
    auto* miner = Miner();
    for (int i = 0; i < 3; ++i) {
        PlayerSkinItemData* item = prizes[static_cast<std::size_t>(i)];
        SetEquipPalette(i, normalPalette);
        if (auto* lock = At(lockIcon, i)) lock->SetActive(true);
        if (auto* l = At(equipBtnText, i)) l->SetTerm("Equip");
        if (auto* icon = At(prizeIcon, i)) {
            icon->SetSprite(item ? SpriteNamed(item->itemSprite) : nullptr);
            icon->SetColor(darkColor);
        }
        if (auto* kind = At(typeIcon, i)) kind->SetSprite(SpriteNamed(GetRewardTypeIcon(item)));
        SwitchEquipBtn(i, false);
        if (auto* marker = At(rewardItems, i)) {
            engine::Vector2 at = marker->anchoredPosition();
            // The marker's x is its share of the bar: with a width of 600, a progress of 0.5 puts
            // it at 300. Without a miner the markers all stand at 0, and y is kept.
            at.x = sliderWidth * (miner ? miner->GetItemProgress(i) : 0.f);
            marker->SetAnchoredPosition(at);
        }
    }
}

// Changes only buttons, hint and labels, not prizes or slider, so it can run at each hit without
// undoing the run's progress.
void UI_AdGacha::MiningView() {
    for (auto* go : {mineBoxBtn ? mineBoxBtn->gameObject() : nullptr, cancelBtn ? cancelBtn->gameObject() : nullptr,
                     tipObj.get()})
        if (go) go->SetActive(true);
    if (auto* b = startBtn.get()) b->gameObject()->SetActive(false);
    SetLabels("TreasureBox_Tutorial");
}

void UI_AdGacha::UpdateMineBox(int currentMineRequireTime, int max) {
    // A maximum of zero or less counts as an empty share, which avoids dividing by zero.
    const float share = max > 0 ? std::clamp(static_cast<float>(currentMineRequireTime) / static_cast<float>(max), 0.f, 1.f) : 0.f;
    // The cast drops the fraction, so picture 2 needs a full count: 3 of 10 gives 0.6 and picture
    // 0, 5 of 10 gives picture 1, and 10 of 10 gives picture 2.
    SetBoxPicture(static_cast<int>(2.f * share));
}

void UI_AdGacha::PlayMineAnim(bool isFinal) {
    auto* miner = Miner();
    // A hit that comes during the shake is not drawn at all: no sound, no effect and no new box.
    if (miner && miner->isMineAnimationPlaying) return;
    MiningView();
    if (miner) UpdateMineBox(miner->CurrentMineRequireTime, miner->MaxMineRequireTime);

    if (miner) miner->isMineAnimationPlaying = true;
    if (shake_) shake_->Kill();
    // The tween holds a reference, not a bare pointer, and checks it at each step, because the box
    // may be destroyed before the shake ends.
    engine::Ref<engine::ui::RectTransform> box(minerBox ? dynamic_cast<engine::ui::RectTransform*>(minerBox->transform()) : nullptr);
    // With a miner, the check above returns while a shake runs, so this reads the resting place
    // and not a jittered one.
    const engine::Vector2 home = box ? box->anchoredPosition() : engine::Vector2{};
    MinerSystem* owner = miner;
    shake_ = engine::ui::TweenSequence::Create();
    shake_->Append(0.75f, [box, home](float p) {
        auto* b = box.get();
        if (!b) return;
        // Snapped jitter of strength 50 that fades out.
        const float strength = 50.f * (1.f - p);
        // Each offset is taken from home and not from the last position, so the box does not
        // drift. Halfway through, strength is 25 and each axis moves by a whole number within 25
        // either way.
        b->SetAnchoredPosition({home.x + std::round(ZelkorGames::RandomUtility::Range(-strength, strength)),
                                home.y + std::round(ZelkorGames::RandomUtility::Range(-strength, strength))});
    });
    // The last jitter may leave the box off its place, so home is set exactly before the flag is
    // lowered and the next hit may read it.
    shake_->OnComplete([box, home, owner] {
        if (auto* b = box.get()) b->SetAnchoredPosition(home);
        if (owner) owner->isMineAnimationPlaying = false;
    });
    shake_->Play();
    if (flash_) flash_->Kill();
    engine::Ref<engine::ui::Image> white(minerBoxWhite.get());
    flash_ = engine::ui::TweenSequence::Create();
    flash_->Append(0.7f, [white](float p) {
        if (auto* i = white.get()) i->SetAlpha(1.f - p);
    });
    flash_->Play();

    // An ordinary hit ends here; the final hit gets the explosion and perhaps a fresh box.
    if (!isFinal) {
        if (auto* v = vfxClick.get()) v->Play();
        if (audioController) audioController->PlaySFX(sfxClick, AudioController::AudioOutput::Sfx);
        return;
    }
    if (auto* v = vfxExplosion.get()) v->Play();
    if (audioController) audioController->PlaySFX(sfxExplosion, AudioController::AudioOutput::Sfx);
    // A new box slides in only while the run still has something to mine.
    if (miner && !miner->IsMineTotalyFinish()) PlayRenewAnim();
}

// Slides the root in from the left while the shake moves the box inside it, so the two tweens
// write to different positions and can overlap.
void UI_AdGacha::PlayRenewAnim() {
    auto* root = minerBoxRoot.get();
    if (!root) return;
    engine::Vector2 at = root->anchoredPosition();
    root->SetAnchoredPosition({-1400.f, at.y});
    // The fresh box starts with the full picture; the hit just played had chosen one from the
    // count that was left.
    SetBoxPicture(2);
    if (renew_) renew_->Kill();
    engine::Ref<engine::ui::RectTransform> target(root);
    AudioController* audio = audioController;
    auto clip = sfxRenew;
    renew_ = engine::ui::TweenSequence::Create();
    renew_->AppendInterval(0.5f);
    renew_->AppendCallback([audio, clip] {
        if (audio) audio->PlaySFX(clip, AudioController::AudioOutput::Sfx);
    });
    renew_->Append(1.5f,
                   [target](float p) {
                       if (auto* t = target.get()) {
                           engine::Vector2 a = t->anchoredPosition();
                           // x runs from -1400 to 0, with -700 at an eased value of 0.5, so the
                           // root's resting x must be 0. Its y is read at each step and kept.
                           t->SetAnchoredPosition({-1400.f * (1.f - p), a.y});
                       }
                   },
                   UiAssets::Ease(ZelkorGames::EaseStyle::QuintEaseOut));
    renew_->Play();
}

void UI_AdGacha::UpdateProgress(float current, float max, bool instant) {
    auto* s = progressSlider.get();
    if (!s) return;
    const float to = max > 0.f ? current / max : 0.f;
    // Stopping the old tween comes before either path, or it would go on to overwrite a value set
    // at once.
    if (progress_) progress_->Kill();
    if (instant) {
        s->SetValue(to);
        return;
    }
    engine::Ref<engine::ui::Slider> slider(s);
    // Starts from where the bar stands now, so a tween cut short carries on without a jump. From
    // 0.2 with 3 of 5, the target is 0.6 and the middle of the move is 0.4.
    const float from = s->value();
    progress_ = engine::ui::TweenSequence::Create();
    progress_->AppendInterval(0.3f);
    progress_->Append(0.6f, [slider, from, to](float p) {
        if (auto* sl = slider.get()) sl->SetValue(from + (to - from) * p);
    });
    progress_->Play();
}

engine::Vector3 UI_AdGacha::GetItemPosition(int i) {
    auto* t = At(itemsPosition, i);
    return t ? t->position() : engine::Vector3{};
}

void UI_AdGacha::SwitchIconColor(int index, bool light) {
    if (auto* icon = At(prizeIcon, index)) icon->SetColor(light ? engine::Color::White() : darkColor);
}

void UI_AdGacha::SwitchEquipBtn(int index, bool active) {
    if (auto* b = At(equipBtn, index)) b->gameObject()->SetActive(active);
}

// Only hides the lock; OnStartMine brings it back for the next run.
void UI_AdGacha::SwitchLockIcon(int index) {
    if (auto* lock = At(lockIcon, index)) lock->SetActive(false);
}

// Brings the start button back and leaves the mine button on. The new label does not change what
// that button does: OnMineBoxClick decides by the miner's counts.
void UI_AdGacha::WaitingView() {
    for (auto* go : {mineBoxBtn ? mineBoxBtn->gameObject() : nullptr, tipObj.get(),
                     cancelBtn ? cancelBtn->gameObject() : nullptr, startBtn ? startBtn->gameObject() : nullptr})
        if (go) go->SetActive(true);
    SetLabels("TreasureBox_TapAd");
}

// The mine button stays as the way out, which is why it is labelled as the exit and the separate
// cancel button is hidden.
void UI_AdGacha::TotalyCompleteView() {
    if (auto* b = mineBoxBtn.get()) b->gameObject()->SetActive(true);
    for (auto* go : {tipObj.get(), cancelBtn ? cancelBtn->gameObject() : nullptr, startBtn ? startBtn->gameObject() : nullptr,
                     minerBoxRoot ? minerBoxRoot->gameObject() : nullptr})
        if (go) go->SetActive(false);
    SetLabels("Exit");
}

void UI_AdGacha::ShowExitBtn() {
    if (auto* b = cancelBtn.get()) b->gameObject()->SetActive(true);
}

void UI_AdGacha::OnMineBoxClick() {
    auto* miner = Miner();
    if (!miner) return;
    // Remaining hits are tested first, so they are used before anything else. With none left, a
    // finished run closes, and an unfinished one offers an advert for more.
    if (miner->CurrentMineRequireTime > 0) miner->SingleMine();
    else if (miner->IsMineTotalyFinish()) miner->CancelMin();
    else miner->WatchAdGetMoreTime();
}

// The button shows its new state at once, before the miner equips the prize. The other two buttons
// are left as they are.
void UI_AdGacha::OnEquipClick(int i) {
    if (auto* l = At(equipBtnText, i)) l->SetTerm("AlreadyEquip");
    SetEquipPalette(i, equipedPalette);
    if (auto* miner = Miner()) miner->Equip(i);
}
