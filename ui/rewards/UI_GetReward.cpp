/*
 * Presents lists of prizes on one overlay dialog, one prize at a time, each waiting for a tap.
 * Show stores the list and its completion on the dialog and opens the page; OnStartShow then
 * starts ShowAllPrize, which runs ShowItem for each prize, calls the completion and closes the
 * page. A list that arrives while the dialog is up goes into a queue shared by the whole program,
 * and closing the page brings up the next one. A song prize ends with a flight of its picture to
 * the song list tab of the navigation bar.
 */
#include "ui/rewards/UI_GetReward.h"

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioController.h"
#include "platform/localization/Localization.h"
#include "ui/common/UI_SkewedImage.h"
#include "ui/common/UiAssets.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"
#include "viewsystem/ViewElement.h"

using ZelkorGames::EaseStyle;
using ZelkorGames::ViewSystem::ViewController;

namespace {

// A show that waits for its turn, kept together with its own completion so that neither is mixed
// with the show in progress.
struct Pending {
    std::vector<PrizeData> prizes;
    std::function<void()> onComplete;
};
std::deque<Pending>& Queue() {
    static std::deque<Pending> queue;
    return queue;
}

bool DialogUp() {
    auto* views = ViewController::Instance.get();
    return views && views->IsViewPageExsit(UI_GetReward::kPage) && views->IsOverPageLive(UI_GetReward::kPage, true);
}

// Takes the front entry out of the queue before calling Show, so a completion that Show runs at
// once already sees the queue without it. The DialogUp check keeps Show from putting the entry
// back at the end of the queue, behind later ones.
void ShowNext() {
    if (Queue().empty() || DialogUp()) return;
    Pending next = std::move(Queue().front());
    Queue().pop_front();
    UI_GetReward::Show(std::move(next.prizes), std::move(next.onComplete));
}

const engine::ui::Sprite* SpriteNamed(const std::string& name) {
    return name.empty() ? nullptr : engine::render::ui::SpriteLibrary::Shared().Find(name);
}

}  // namespace

// Copies only configured values and paths. The bound objects, the running sequences and the
// current prizes belong to one instance; a clone binds its own objects in Awake.
UI_GetReward::UI_GetReward(const UI_GetReward& o)
    : engine::Cloneable<UI_GetReward, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      tapeViewSprite(o.tapeViewSprite),
      typeIconSprite_Body(o.typeIconSprite_Body),
      typeIconSprite_Board(o.typeIconSprite_Board),
      alpha0(o.alpha0),
      paths_(o.paths_) {}

void UI_GetReward::VisitInjections(engine::Injector& injector) { injector.Field(audioController); }

void UI_GetReward::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"rawImage", "packCover", "tapeView", "tapePackView", "image", "icons", "titleText", "itemNameText",
                         "itemNameBG", "titleBGGroup", "vfxBlink", "vfxSparkleTrail", "typeIcon", "tipExitTap"});
    screen_fields::Read(fields, "tapeViewSprite", tapeViewSprite);
    screen_fields::Read(fields, "typeIconSprite_Body", typeIconSprite_Body);
    screen_fields::Read(fields, "typeIconSprite_Board", typeIconSprite_Board);
    screen_fields::Read(fields, "alpha0", alpha0);
}

void UI_GetReward::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "rawImage", rawImage);
    paths_.Bind(*this, "packCover", packCover);
    paths_.Bind(*this, "tapeView", tapeView);
    paths_.Bind(*this, "tapePackView", tapePackView);
    paths_.Bind(*this, "image", image);
    paths_.Bind(*this, "icons", icons);
    paths_.Bind(*this, "titleText", titleText);
    paths_.Bind(*this, "itemNameText", itemNameText);
    paths_.Bind(*this, "itemNameBG", itemNameBG);
    paths_.Bind(*this, "titleBGGroup", titleBGGroup);
    paths_.Bind(*this, "vfxBlink", vfxBlink);
    paths_.Bind(*this, "vfxSparkleTrail", vfxSparkleTrail);
    paths_.Bind(*this, "typeIcon", typeIcon);
    paths_.Bind(*this, "tipExitTap", tipExitTap);
    // The colours are remembered before the first Fade, which overwrites them on the graphics.
    if (auto* t = itemNameText.get()) nameColour_ = t->color();
    if (auto* b = itemNameBG.get()) nameBgColour_ = b->color();
}

void UI_GetReward::OnDestroy() {
    // The tweens are held by handles of their own, so they are ended here together with the
    // dialog.
    if (showItemAnimSequence) showItemAnimSequence->Kill();
    if (flight_) flight_->Kill();
    ViewElementLifeCycle::OnDestroy();
}

// Counts only the waiting shows; the one on screen has already left the queue.
std::size_t UI_GetReward::QueuedCount() { return Queue().size(); }

void UI_GetReward::Show(std::vector<PrizeData> datas, std::function<void()> OnComplete) {
    if (datas.empty()) {
        // Nothing to present: the caller's completion (which pays or wears the prize) still runs.
        if (OnComplete) OnComplete();
        return;
    }
    if (DialogUp()) {
        Queue().push_back({std::move(datas), std::move(OnComplete)});
        return;
    }
    // Without a dialog the completion still runs, so a caller that hands out the prize there is
    // not left waiting.
    UI_GetReward* dialog = UiScreens::Find<UI_GetReward>();
    if (!dialog) {
        engine::Log::Warning("[GetReward] no dialog to show the prizes on");
        if (OnComplete) OnComplete();
        return;
    }
    // The list and completion must be in place before the page shows, since OnStartShow starts the
    // routine that reads them.
    dialog->currentPrizes = std::move(datas);
    dialog->OnComplete = std::move(OnComplete);
    ViewController::OverlayPageChanger()->SetPage(kPage).Show();
}

// The next show starts only once the page has finished leaving; started earlier, it would find the
// dialog still up.
void UI_GetReward::Close() { ViewController::OverlayPageChanger()->SetPage(kPage).OnComplete([] { ShowNext(); }).Leave(); }

void UI_GetReward::Fade(engine::ui::Graphic* g, float alpha) {
    if (!g) return;
    // Alpha is a factor on the graphic's base colour. For the name and its background that base is
    // the remembered one, so repeated calls from a tween do not multiply up: a base alpha of 0.8
    // faded to 0.5 gives 0.4 every time. Any other graphic uses its current colour, where a second
    // call with 0.5 would halve it again.
    engine::Color c = g == itemNameText.get() ? nameColour_ : g == itemNameBG.get() ? nameBgColour_ : g->color();
    c.a *= alpha;
    g->SetColor(c);
}

void UI_GetReward::PlaySfx(const std::shared_ptr<engine::audio::AudioClip>& clip) {
    if (audioController) audioController->PlaySFX(clip, AudioController::AudioOutput::Sfx);
}

void UI_GetReward::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    PlaySfx(sfxUIGetIn);
    // Name, background and icon start hidden, because the sequence waits half a second before the
    // first prize and would otherwise show the previous one.
    Fade(itemNameBG.get(), alpha0.a);
    Fade(itemNameText.get(), alpha0.a);
    if (auto* i = icons.get()) i->SetLocalScale(engine::Vector3::Zero());
    if (auto* tip = tipExitTap.get()) tip->OnLeave(false, true);
    // Ends the routine of an earlier showing, so that two of them never walk the same list.
    StopRoutine(showAll_);
    showAll_ = StartRoutine(ShowAllPrize());
}

void UI_GetReward::OnStartLeave() {
    ViewElementLifeCycle::OnStartLeave();
    if (showItemAnimSequence) showItemAnimSequence->Kill();
    // Dropping the sequence makes the next showing build a new one; ShowItem restarts it only
    // within one showing.
    showItemAnimSequence.reset();
}

engine::Routine UI_GetReward::ShowAllPrize() {
    if (currentPrizes.empty()) co_return;
    PrizeData& first = currentPrizes.front();
    // Set ahead of the wait below, so the page opens with the first prize's title. The translation
    // is looked up at showing time and only when the caller gave no title.
    if (!first.titleText) first.titleText = platform::Localization::GetTranslation("NewItemUnlock");
    if (auto* t = titleText.get()) t->SetText(*first.titleText);
    co_await engine::WaitForSeconds{0.5f};
    for (std::size_t i = 0; i < currentPrizes.size(); ++i) co_await ShowItem(i);
    co_await engine::WaitForSeconds{0.2f};
    // Moved out and cleared first, so the completion runs once. It is called while the page is
    // still up: a Show made from inside it is queued and follows after Close instead of replacing
    // this dialog's state.
    auto done = std::move(OnComplete);
    OnComplete = nullptr;
    if (done) done();
    Close();
}

engine::Routine UI_GetReward::ShowItem(std::size_t index) {
    // This reference is held across the waits below, so currentPrizes must not change while the
    // sequence runs. Show keeps to that by queueing lists while the dialog is up.
    PrizeData& prize = currentPrizes[index];
    if (auto* i = icons.get()) {
        // Undoes the flight of an earlier song prize, which left the icon shrunk and moved to the
        // navigation bar.
        i->SetLocalScale(engine::Vector3::One());
        i->SetAnchoredPosition3D({0.f, 180.f, 0.f});
    }
    if (!prize.titleText) prize.titleText = platform::Localization::GetTranslation("NewItemUnlock");
    if (auto* t = titleText.get()) t->SetText(*prize.titleText);
    // Callers put outside texts (song titles) into the name already escaped; their own tags are drawn.
    if (auto* t = itemNameText.get()) t->SetText(prize.DisplayText);
    SetIcon(prize);
    if (auto* g = titleBGGroup.get()) g->alpha = 1.f;
    Fade(itemNameText.get(), alpha0.a);
    Fade(itemNameBG.get(), alpha0.a);
    if (auto* i = icons.get()) i->SetLocalScale(engine::Vector3::Zero());
    PlaySfx(sfxShowReward);
    if (auto* p = vfxBlink.get()) p->Play();

    // The pop-in, made for the first prize of a showing and restarted for the others.
    if (!showItemAnimSequence) {
        // The tweens reach the dialog and icon through Refs and test them on every step, as either
        // may be gone by then.
        engine::Ref<engine::ui::RectTransform> iconsRef(icons.get());
        engine::Ref<UI_GetReward> self(this);
        showItemAnimSequence = engine::ui::TweenSequence::Create();
        // The icon grows over 1.3 s. The background fades in from 0 to 1 s, up to 0.39 of its own
        // alpha, and the name from 0.9 to 1.9 s, so the name is still fading when the tap tip
        // appears. Without auto-kill the finished sequence survives to be restarted for the next
        // prize.
        showItemAnimSequence
            ->Append(1.3f,
                     [iconsRef](float p) {
                         if (auto* i = iconsRef.get()) i->SetLocalScale({p, p, p});
                     },
                     UiAssets::Ease(EaseStyle::CircleEaseInOut))
            .Insert(0.9f, 1.f,
                    [self](float p) {
                        if (auto* d = self.get()) d->Fade(d->itemNameText.get(), p);
                    },
                    UiAssets::Ease(EaseStyle::CubicEaseOut))
            .Insert(0.f, 1.f,
                    [self](float p) {
                        if (auto* d = self.get()) d->Fade(d->itemNameBG.get(), 0.39f * p);
                    },
                    UiAssets::Ease(EaseStyle::CubicEaseOut))
            .SetAutoKill(false);
        showItemAnimSequence->Play();
    } else {
        showItemAnimSequence->Restart();
    }
    co_await engine::WaitForSeconds{1.3f};

    // The flag is shared with the button's handler, which stays connected after this routine has
    // moved on. With no tip or no button it is set at once, since nothing could ever end the wait.
    auto leave = std::make_shared<bool>(false);
    if (auto* tip = tipExitTap.get()) {
        tip->OnShow(true);
        if (auto* button = tip->gameObject()->GetComponentInChildren<engine::ui::Button>(true)) {
            // Clears the handler left by the previous prize, whose flag nobody waits for any more.
            button->onClick.DisconnectAll();
            button->onClick.Connect([leave] { *leave = true; }).Release();
        } else {
            *leave = true;
        }
    } else {
        *leave = true;
    }
    while (!*leave) co_await engine::NextFrame{};

    // From here on only songs: everything but the icon is hidden and the navigation bar is brought
    // in as the flight's target.
    if (prize.rewardType != RewardType::Song) co_return;
    Fade(itemNameText.get(), 0.f);
    Fade(itemNameBG.get(), 0.f);
    if (auto* g = titleBGGroup.get()) g->alpha = 0.f;
    if (auto* tip = tipExitTap.get()) tip->OnLeave(false, false);
    auto shown = std::make_shared<bool>(false);
    ViewController::OverlayPageChanger()->SetPage("NavigationBar").OnComplete([shown] { *shown = true; }).Show();
    // The wait is limited to 600 frames, about ten seconds at 60 frames per second, so a page that
    // never reports back cannot hold up the completion.
    for (int guard = 0; !*shown && guard < 600; ++guard) co_await engine::NextFrame{};

    PlaySfx(sfxSongFlyDown);
    auto* bar = UiScreens::Find<UI_NavigationBar>();
    const int tab = UI_NavigationBar::GetIndexWithPageName("SongList_Full");
    // Without a bar or tab there is no target; the flight is skipped, and the sounds and the bar's
    // leaving still follow.
    engine::Transform* target = bar ? bar->GetItemTransformByIndex(tab) : nullptr;
    if (auto* i = icons.get(); i && target) {
        const engine::Vector3 from = i->position(), to = target->position();
        engine::Ref<engine::ui::RectTransform> iconsRef(i);
        engine::Ref<engine::ParticleSystem> trail(vfxSparkleTrail.get());
        // Two tweens write x and y separately and OnUpdate joins them into one position. The
        // different easings bend the path: x moves off at once, while y first pulls back a little
        // from the target and then rushes to it. The scale uses the same pull-back, so the icon
        // swells briefly before it shrinks to nothing.
        auto x = std::make_shared<float>(from.x), y = std::make_shared<float>(from.y);
        flight_ = engine::ui::TweenSequence::Create();
        flight_
            ->Append(1.f,
                     [iconsRef](float p) {
                         if (auto* r = iconsRef.get()) r->SetLocalScale({1.f - p, 1.f - p, 1.f - p});
                     },
                     UiAssets::Ease(EaseStyle::BackEaseIn))
            .Join(1.f, [x, from, to](float p) { *x = from.x + (to.x - from.x) * p; }, UiAssets::Ease(EaseStyle::SineEaseOut))
            .Join(1.f, [y, from, to](float p) { *y = from.y + (to.y - from.y) * p; }, UiAssets::Ease(EaseStyle::BackEaseIn))
            .OnStart([trail] {
                if (auto* t = trail.get()) t->Play();
            })
            .OnUpdate([iconsRef, trail, x, y, from] {
                auto* r = iconsRef.get();
                if (!r) return;
                r->SetPosition({*x, *y, from.z});
                r->AdoptLocalPosition();
                if (auto* t = trail.get()) t->transform()->SetPosition(r->position());
            });
        flight_->Play();
        while (flight_ && !flight_->IsComplete() && !flight_->IsKilled()) co_await engine::NextFrame{};
    }
    // Stopped outside the flight block, so it also holds when there was no flight.
    if (auto* t = vfxSparkleTrail.get()) t->Stop();
    co_await engine::WaitForSeconds{0.1f};
    if (bar) bar->PlayVfxOnIndex(tab);
    PlaySfx(sfxSongHitNavBar);
    co_await engine::WaitForSeconds{0.5f};
    auto left = std::make_shared<bool>(false);
    ViewController::OverlayPageChanger()->SetPage("NavigationBar").OnComplete([left] { *left = true; }).Leave();
    for (int guard = 0; !*left && guard < 600; ++guard) co_await engine::NextFrame{};
}

void UI_GetReward::SetIcon(const PrizeData& data) {
    if (auto* badge = typeIcon.get()) {
        badge->gameObject()->SetActive(true);
        // Only boards and bodies have a badge. For other kinds the image is disabled while its
        // object stays active.
        const std::string* sprite = data.rewardType == RewardType::SkinBoard  ? &typeIconSprite_Board
                                    : data.rewardType == RewardType::SkinBody ? &typeIconSprite_Body
                                                                              : nullptr;
        badge->SetEnabled(sprite != nullptr);
        if (sprite) badge->SetSprite(SpriteNamed(*sprite));
    }
    // A pack's texture goes to the pack cover and any other prize's to the plain image, so the two
    // are never shown together.
    const bool pack = data.rewardType == RewardType::Pack;
    if (auto* r = rawImage.get()) {
        r->gameObject()->SetActive(data.iconTexture && !pack);
        r->SetTexture(data.iconTexture);
    }
    if (auto* i = image.get()) {
        i->gameObject()->SetActive(!data.iconSprite.empty() && !pack);
        i->SetSprite(SpriteNamed(data.iconSprite));
    }
    if (auto* c = packCover.get()) {
        c->gameObject()->SetActive(pack);
        c->SetTexture(data.iconTexture);
    }
    // Last shares the first tape sprite and is told apart by the extra frame below; the other
    // difficulties use their enum value as the index. An index beyond the configured list leaves
    // the tape's sprite as it was.
    const int kind = data.songPackType == SongDifficulty::Last ? 0 : static_cast<int>(data.songPackType);
    if (auto* tape = tapeView.get()) {
        // The tape is a pack's picture.
        tape->gameObject()->SetActive(pack);
        if (kind >= 0 && static_cast<std::size_t>(kind) < tapeViewSprite.size())
            tape->SetSprite(SpriteNamed(tapeViewSprite[static_cast<std::size_t>(kind)]));
    }
    if (auto* frame = tapePackView.get()) frame->SetActive(data.songPackType == SongDifficulty::Last);
}
