/*
 * Runs the lucky-draw page and its prize tiles. The page collects the tiles under drawItemsRoot,
 * gives each the prize at the same place in PrizeOrder, and keeps one routine at a time in
 * itemsRoutine_: the idle wave or the draw spin. A press on the draw button asks LuckyDrawSystem
 * for a prize; the spin then lights tile after tile, waits for the prize animation and returns to
 * idle with refreshed tiles and buttons. Tiles load covers and song audio on demand. Loads, tweens
 * and draws call back through a Ref, so an answer that outlives its tile or page does nothing to
 * it.
 */
#include "ui/economy/UI_LuckyDrawPage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Await.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "framework/Utility/Gradient.h"
#include "framework/Utility/RandomUtility.h"
#include "game/audio/AudioController.h"
#include "game/songs/RuntimeSongData.h"
#include "meta/economy/PlayerSkinItemData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/common/UiAssets.h"
#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::ViewSystem::ViewController;

namespace {

constexpr float kPi = 3.14159265f;

// A punch: out to `power` and back, swinging `vibrato` times and dying away.
float Punch(float p, float power, int vibrato) {
    // Gives 1 at both ends: the sine is 0 at the start and the fading factor is 0 at the end. With
    // power 0.2 and vibrato 4 the first peak, at p = 0.125, is 1 + 0.2 * 1 * 0.875 = 1.175, and
    // the next swing dips below 1, so vibrato counts half waves.
    return 1.f + power * std::sin(p * kPi * static_cast<float>(vibrato)) * (1.f - p);
}

void SetScale(engine::Transform* t, float s) {
    if (t) t->SetLocalScale({s, s, s});
}

bool IsCoin(LuckyDrawSystem::LuckyDrawPrize p) {
    using P = LuckyDrawSystem::LuckyDrawPrize;
    return p == P::Coin_Mini || p == P::Coin_Small || p == P::Coin_Medium || p == P::Coin_Big;
}

bool IsSkin(LuckyDrawSystem::LuckyDrawPrize p) {
    using P = LuckyDrawSystem::LuckyDrawPrize;
    return p == P::Skin_Head || p == P::Skin_Body || p == P::Skin_Board;
}

// Whatever is neither coin nor skin counts as a song, so a new kind of prize lands in the song
// branches until it is added to one of the two lists above.
bool IsSong(LuckyDrawSystem::LuckyDrawPrize p) { return !IsCoin(p) && !IsSkin(p); }

void LeaveLoadingPage() {
    const char* page = UI_DrawItem::kLoadingPage;
    auto* views = ViewController::Instance.get();
    if (views && views->IsViewPageExsit(page) && views->IsOverPageLive(page, false))
        // A load that ended while the page was still coming in takes it away once it is in.
        ViewController::OverlayPageChanger()->SetPage(page).SetWaitPreviousPageFinish(true).Leave();
}

LuckyDrawSystem* RunningLuckyDraw() {
    auto* app = ApplicationController::Instance;
    return app ? app->GetDataAssetLifeCycle<LuckyDrawSystem>() : nullptr;
}

}  // namespace

// ---- Tile ----

void UI_DrawItem::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"loading", "icon_board", "icon_body", "previewBtn", "drawedCover", "glow", "skinIcon",
                         "songCover", "sodaCountText", "hardText", "hardTextBg", "overrideSkin", "overrideSoda", "overrideSong",
                         "overrideSoldOut"});
}

void UI_DrawItem::Awake() {
    paths_.Bind(*this, "loading", loading);
    paths_.Bind(*this, "icon_board", icon_board);
    paths_.Bind(*this, "icon_body", icon_body);
    paths_.Bind(*this, "previewBtn", previewBtn);
    paths_.Bind(*this, "drawedCover", drawedCover);
    paths_.Bind(*this, "glow", glow);
    paths_.Bind(*this, "skinIcon", skinIcon);
    paths_.Bind(*this, "songCover", songCover);
    paths_.Bind(*this, "sodaCountText", sodaCountText);
    paths_.Bind(*this, "hardText", hardText);
    paths_.Bind(*this, "hardTextBg", hardTextBg);
    paths_.Bind(*this, "overrideSkin", overrideSkin);
    paths_.Bind(*this, "overrideSoda", overrideSoda);
    paths_.Bind(*this, "overrideSong", overrideSong);
    paths_.Bind(*this, "overrideSoldOut", overrideSoldOut);
    if (auto* app = ApplicationController::Instance) {
        // A controller or system set before Awake is kept; the lookups fill only what is still
        // null.
        if (!audioController) audioController = app->GetSceneLifeCycle<AudioController>();
        if (!luckyDrawSystem) luckyDrawSystem = app->GetDataAssetLifeCycle<LuckyDrawSystem>();
    }
    click_.Disconnect();
    if (auto* b = previewBtn.get())
        click_ = b->onClick.Connect([this] {
            // The kind is read at the click, not when connecting, because the page assigns
            // itemType later, from its own Awake or after it.
            if (IsSong(itemType)) PreviewSong();
        });
}

void UI_DrawItem::OnDestroy() {
    click_.Disconnect();
    StopAnim();
    KillCoverPulse();
}

bool UI_DrawItem::isDrawed() const { return luckyDrawSystem && luckyDrawSystem->IsPrizeDrawed(itemType); }

void UI_DrawItem::ApplyLayout(const char* name) {
    layout_ = name;
    const std::pair<engine::Ref<engine::GameObject>*, const char*> layouts[] = {
        {&overrideSkin, "Skin"}, {&overrideSoda, "Soda"}, {&overrideSong, "Song"}, {&overrideSoldOut, "SoldOut"}};
    for (auto& [object, layoutName] : layouts)
        if (auto* go = object->get()) go->SetActive(layout_ == layoutName);
}

// Picks one of four layouts by availability and kind. A sold-out tile returns early with songData
// already cleared, so a click on it previews nothing. Without the draw system the tile is left as
// it was.
void UI_DrawItem::RefreshView() {
    if (!luckyDrawSystem) return;
    songData = nullptr;
    if (!luckyDrawSystem->IsItemAvailable(itemType)) {
        ApplyLayout("SoldOut");
        return;
    }
    const LuckyDrawSystem::PrizeViewInfo info = luckyDrawSystem->GetPrizeViewInfo(itemType);
    if (IsCoin(itemType)) {
        ApplyLayout("Soda");
        if (auto* t = sodaCountText.get()) t->SetText("x " + std::to_string(info.coin ? info.coin->amount : 0));
    } else if (IsSkin(itemType)) {
        ApplyLayout("Skin");
        if (auto* i = skinIcon.get(); i && info.skin) {
            i->SetSprite(engine::render::ui::SpriteLibrary::Shared().Find(info.skin->itemSprite));
            i->SetColor(info.skin->color);  // our item pictures are white shapes in the item's colour
        }
        // Both are set on every skin refresh, so a head prize turns both off and neither lingers
        // from an earlier prize.
        if (auto* b = icon_board.get()) b->SetActive(itemType == Prize::Skin_Board);
        if (auto* b = icon_body.get()) b->SetActive(itemType == Prize::Skin_Body);
    } else {
        ApplyLayout("Song");
        RefreshCover(info.song);
        auto* songs = luckyDrawSystem->songSaveDataManager;
        if (auto* t = hardText.get())
            t->SetText(info.song && songs ? songs->GetSongTypeDisplayName(info.song->difficulty) : "");
        if (auto* bg = hardTextBg.get(); bg && info.song && songs) {
            const ZelkorGames::ColorPair pair = songs->GetSongListPackTypeGradientColor(info.song->difficulty);
            bg->SetVertex1(pair.Vertext1);
            bg->SetVertex2(pair.Vertext2);
        }
        songData = info.song;
        KillCoverPulse();
    }
    if (auto* d = drawedCover.get()) d->SetActive(isDrawed());
    ResetAnimState();
}

// Shows the cover at once if the song has it; otherwise it clears the picture, turns on the
// loading marker and comes back here when LoadImage reports. That second pass is made only after
// HasCover agrees. Without a song, both the picture and the marker are off.
void UI_DrawItem::RefreshCover(const std::shared_ptr<RuntimeSongData>& song) {
    auto* cover = songCover.get();
    if (!cover) return;
    auto image = song ? song->cover() : nullptr;
    cover->SetTexture(image ? UiAssets::CoverTexture(image) : nullptr);
    engine::Color c = cover->color();
    // Alpha 0 hides the image while it has no texture; the rest of its colour is kept for when the
    // cover arrives.
    c.a = image ? 1.f : 0.f;
    cover->SetColor(c);
    if (auto* l = loading.get()) l->SetActive(song && !image);
    if (!song || image) return;
    engine::Ref<UI_DrawItem> self(this);
    // Held weakly, so a slow load does not by itself keep the song alive for a tile that has moved
    // on.
    std::weak_ptr<RuntimeSongData> wanted = song;
    song->LoadImage([self, wanted] {
        auto* tile = self.get();
        auto s = wanted.lock();
        // Only while the tile still shows that song; a cover that could not be had keeps the marker (asking
        // again at once would ask for ever).
        if (tile && s && tile->songData == s && s->HasCover()) tile->RefreshCover(s);
    });
}

// Takes two passes when the audio is not loaded yet: the first starts the load, which can put the
// loading page up, and the finished load calls this again. The second pass finds the clip, takes
// the loading page away and plays. The page is taken away even without an audio controller, since
// nothing else would uncover the screen.
void UI_DrawItem::PreviewSong() {
    if (!songData) return;
    std::shared_ptr<RuntimeSongData> song = songData;
    engine::Ref<UI_DrawItem> self(this);
    if (auto clip = song->song()) {
        LeaveLoadingPage();
        if (!audioController) return;
        // The first callback starts the cover pulse and the second ends it; both go through a Ref
        // because the tile may be destroyed while the music plays.
        audioController->PreviewMusic(
            clip, song->previewTime(),
            [self] {
                if (auto* tile = self.get()) tile->StartCoverPulse();
            },
            [self] {
                if (auto* tile = self.get()) tile->KillCoverPulse();
            });
        return;
    }
    std::weak_ptr<RuntimeSongData> wanted = song;
    song->LoadSong(
        nullptr, [] { ViewController::OverlayPageChanger()->SetPage(kLoadingPage).Show(); },
        [self, wanted] {
            auto* tile = self.get();
            auto s = wanted.lock();
            // A load that brought no audio previews nothing (asking again would keep the screen covered for
            // ever), nor one for a song the tile no longer shows.
            if (tile && s && tile->songData == s && s->HasSong()) {
                tile->PreviewSong();
                return;
            }
            if (s && !s->HasSong()) engine::Log::Warning("[LuckyDraw] No audio came for the preview of " + s->id);
            LeaveLoadingPage();
        });
}

void UI_DrawItem::StartCoverPulse() {
    KillCoverPulse();
    auto* cover = songCover.get();
    if (!cover) return;
    engine::Ref<engine::Transform> target(cover->transform());
    coverPulse_ = UiAssets::PlayCoverPulse([target](float s) { SetScale(target.get(), s); });
}

void UI_DrawItem::KillCoverPulse() {
    if (coverPulse_) coverPulse_->Kill();
    coverPulse_ = nullptr;
    // A killed tween leaves the cover at whatever scale it had reached, so the scale is put back
    // to 1 here.
    if (auto* cover = songCover.get()) SetScale(cover->transform(), 1.f);
}

void UI_DrawItem::SetGlow(float alpha) {
    if (auto* g = glow.get()) {
        engine::Color c = g->color();
        c.a = alpha;
        g->SetColor(c);
    }
}

void UI_DrawItem::ResetAnimState() {
    SetScale(transform(), 1.f);
    SetGlow(0.f);
}

// Leaves scale and glow as they stand; the resting look comes from ResetAnimState, which
// PlayBounceAnim calls right after this.
void UI_DrawItem::StopAnim() {
    if (sequence_) sequence_->Kill();
    sequence_ = nullptr;
}

// Replaces whatever the tile was playing. The glow runs beside the punch: on a hit it rises to
// full in 0.2 seconds, otherwise it starts full and fades over the whole bounce. A hit that does
// not loop gets no completion handler, so its glow stays lit until something resets the tile.
void UI_DrawItem::PlayBounceAnim(float punchPower, float time, bool loop, float intervalTime, bool isHit, bool soundOn) {
    StopAnim();
    ResetAnimState();
    engine::Ref<UI_DrawItem> self(this);
    auto seq = engine::ui::TweenSequence::Create();
    seq->Append(time, [self, punchPower](float p) {
        if (auto* s = self.get()) SetScale(s->transform(), Punch(p, punchPower, 4));
    });
    if (isHit)
        seq->Join(0.2f, [self](float p) {
            if (auto* s = self.get()) s->SetGlow(p);
        });
    else
        seq->Join(time, [self](float p) {
            if (auto* s = self.get()) s->SetGlow(1.f - p);
        });
    if (intervalTime > 0.f) seq->AppendInterval(intervalTime);
    // Played right away and not as a step of the sequence, so a looping bounce sounds once and not
    // on each round.
    if (soundOn && audioController)
        audioController->PlaySFX(isHit ? sfxBeepHit : sfxBeep, AudioController::AudioOutput::Sfx);
    if (loop) {
        // Repeats until stopped: each round starts from the reset tile.
        seq->SetAutoKill(false);
        // Goes through sequence_ instead of capturing seq: a sequence that held a shared pointer
        // to itself would never be freed. StopAnim clears the member, and that also ends the loop.
        seq->OnComplete([self] {
            auto* s = self.get();
            if (s && s->sequence_) {
                s->ResetAnimState();
                s->sequence_->Restart();
            }
        });
    } else if (!isHit) {
        seq->OnComplete([self] {
            if (auto* s = self.get()) s->ResetAnimState();
        });
    }
    sequence_ = seq;
    seq->Play();
}

// ---- Page ----

float UI_LuckyDrawPage::SpinDrawingInterval(float progress) {
    // Slows the spin along a cubic: 0.04 seconds at the start, 0.04 + 0.36 * 0.125 = 0.085 halfway
    // and 0.4 at the end, so most of the slowing falls in the last steps. Progress outside 0 to 1
    // is clamped.
    const float p = std::clamp(progress, 0.f, 1.f);
    return 0.04f + 0.36f * p * p * p;
}

// Counts the tiles to light, the start tile included. lead is the way from start to passCount
// around the ring; adding tiles keeps it from going negative. With prize 3, start 7, 10 tiles and
// passCount 20, lead is 3 and the result 3 + 20 + 3 - 9 = 17, so the last tile is (7 + 16) % 10 =
// 3. Above the minimum of 1, the last tile is (prize + 2 * passCount - 10) modulo tiles, so tile
// count and passCount must be changed together: 2 * passCount - 10 has to divide by tiles.
int UI_LuckyDrawPage::SpinSteps(int prize, int start, int tiles, int passCount) {
    if (tiles <= 0) return 0;
    const int lead = ((passCount - start) % tiles + tiles) % tiles;
    return std::max(1, prize + passCount + lead - 9);
}

void UI_LuckyDrawPage::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"drawingBG", "todayTimesText", "btnDrawText", "btnDraw", "btnBack", "btnInfo", "drawItemsRoot"});
    screen_fields::Read(fields, "spinDrawingPassCount", spinDrawingPassCount);
}

void UI_LuckyDrawPage::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "drawingBG", drawingBG);
    paths_.Bind(*this, "todayTimesText", todayTimesText);
    paths_.Bind(*this, "btnDrawText", btnDrawText);
    paths_.Bind(*this, "btnDraw", btnDraw);
    paths_.Bind(*this, "btnBack", btnBack);
    paths_.Bind(*this, "btnInfo", btnInfo);
    paths_.Bind(*this, "drawItemsRoot", drawItemsRoot);
    if (!luckyDrawSystem) luckyDrawSystem = RunningLuckyDraw();
    if (auto* app = ApplicationController::Instance; app && !audioController)
        audioController = app->GetSceneLifeCycle<AudioController>();

    clicks_.clear();
    if (auto* b = btnDraw.get()) clicks_.push_back(b->onClick.Connect([this] { DoDraw(); }));
    if (auto* b = btnBack.get())
        clicks_.push_back(b->onClick.Connect([] {
            ViewController::OverlayPageChanger()->SetPage(kPage).Leave();
            // lastPage is used without a capture, so it is a static member, shared by all
            // instances of the page. While it is empty, the overlay just closes.
            if (!lastPage.empty()) ViewController::FullPageChanger()->SetPage(lastPage).Show();
        }));
    if (auto* b = btnInfo.get())
        clicks_.push_back(b->onClick.Connect([] { ViewController::OverlayPageChanger()->SetPage(kInfoPage).Show(); }));

    drawItems.clear();
    if (auto* root = drawItemsRoot.get()) {
        // Child order becomes tile order: the index given here is the one the spin lights and the
        // one looked up in PrizeOrder. Children without a UI_DrawItem take no index.
        for (auto* child : root->children())
            if (auto* item = child->gameObject()->GetComponent<UI_DrawItem>()) drawItems.emplace_back(item);
    }
    const std::size_t order = luckyDrawSystem ? luckyDrawSystem->PrizeOrder.size() : 0;
    // Without the draw system order is 0 and the list is emptied, so the loop below never reaches
    // through a null luckyDrawSystem. Surplus tiles drop out of the list and with it out of the
    // page's refreshes and animations.
    if (drawItems.size() > order) drawItems.resize(order);
    for (std::size_t i = 0; i < drawItems.size(); ++i) {
        if (auto* item = drawItems[i].get()) {
            item->luckyDrawSystem = luckyDrawSystem;
            item->itemType = luckyDrawSystem->PrizeOrder[i];
        }
    }
}

void UI_LuckyDrawPage::OnDestroy() {
    clicks_.clear();
    StopItemsAnim();
    // The background and root tweens run apart from itemsRoutine_ and the tiles, so StopItemsAnim
    // does not reach them.
    if (bgTween_) bgTween_->Kill();
    if (rootTween_) rootTween_->Kill();
    ViewElementLifeCycle::OnDestroy();
}

void UI_LuckyDrawPage::Update() {
    // The draw button's attention pulse.
    auto* b = btnDraw.get();
    if (!b || !pulsing_) return;
    pulseTime_ += engine::Time::deltaTime();
    // One swing takes 1.2 seconds and runs between 0.94 and 1.06: after 0.3 seconds the sine is 1
    // and the scale 1.06.
    SetScale(b->transform(), 1.f + 0.06f * std::sin(pulseTime_ * 2.f * kPi / 1.2f));
}

void UI_LuckyDrawPage::RefreshView() {
    const int left = luckyDrawSystem ? luckyDrawSystem->LeftDrawTimes() : 0;
    const bool free = luckyDrawSystem && luckyDrawSystem->IsLuckyDrawFree();
    if (auto* b = btnDraw.get()) b->SetInteractable(left > 0);
    // A free draw wins over the count, so "Free" shows even with no draws left, though the button
    // is enabled by the count alone.
    if (auto* l = btnDrawText.get()) l->SetTerm(free ? "Free" : left <= 0 ? "LuckyDraw_Over" : "LuckyDraw_Action");
    if (auto* t = todayTimesText.get()) {
        t->SetText(std::to_string(left));
        if (auto* badge = t->transform()->parent()) badge->gameObject()->SetActive(left > 0 && !drawing_);
    }
    pulsing_ = left > 0;
    // Update stops writing the scale once pulsing_ is off, so without this reset the button would
    // freeze in the middle of a swing.
    if (!pulsing_) {
        pulseTime_ = 0.f;
        if (auto* b = btnDraw.get()) SetScale(b->transform(), 1.f);
    }
}

// Clears the buttons and the count out of the way for a spin and brings them back after it. The
// badge behind the count returns only if draws are left.
void UI_LuckyDrawPage::DrawingHideObj(bool hide) {
    const int left = luckyDrawSystem ? luckyDrawSystem->LeftDrawTimes() : 0;
    if (auto* b = btnDraw.get()) b->gameObject()->SetActive(!hide);
    if (auto* b = btnBack.get()) b->gameObject()->SetActive(!hide);
    if (auto* t = todayTimesText.get()) {
        t->gameObject()->SetActive(!hide);
        if (auto* badge = t->transform()->parent()) badge->gameObject()->SetActive(!hide && left > 0);
    }
}

// A running spin blocks the next draw through drawing_. The event name is chosen before DrawPrize
// is called, while the free state still describes this draw. An empty answer leaves the page
// idling as it was.
void UI_LuckyDrawPage::DoDraw() {
    if (!luckyDrawSystem || drawing_) return;
    AnalyticsManager::LogCustomEvent(luckyDrawSystem->IsLuckyDrawFree() ? "click_lucky_free" : "click_lucky_try", {});
    engine::Ref<UI_LuckyDrawPage> self(this);
    luckyDrawSystem->DrawPrize([self](std::optional<Prize> prize) {
        auto* page = self.get();
        if (!page || !prize) return;
        // The idle bounces loop without end, so they have to stop before the spin or they would go
        // on among the lit tiles.
        page->StopItemsAnim();
        page->PlaySpinDrawingAnim(*prize);
        page->DrawingHideObj(true);
    });
}

// The routine is stopped before the tiles, so it cannot start another bounce after them. Looping
// bounces run on by themselves once started, which is why stopping the routine alone is not
// enough.
void UI_LuckyDrawPage::StopItemsAnim() {
    if (itemsRoutine_) StopRoutine(itemsRoutine_);
    itemsRoutine_ = nullptr;
    for (auto& item : drawItems)
        if (auto* i = item.get()) i->StopAnim();
}

void UI_LuckyDrawPage::RefreshAllItems() {
    for (auto& item : drawItems)
        if (auto* i = item.get()) i->RefreshView();
}

void UI_LuckyDrawPage::PlaySpinIdleAnim() {
    if (itemsRoutine_) StopRoutine(itemsRoutine_);
    itemsRoutine_ = StartRoutine(IdleRoutine());
}

void UI_LuckyDrawPage::PlaySpinDrawingAnim(Prize prize) {
    if (itemsRoutine_) StopRoutine(itemsRoutine_);
    // Set before the routine starts and cleared at the end of SpinRoutine; in between DoDraw
    // refuses and RefreshView keeps the badge hidden.
    drawing_ = true;
    itemsRoutine_ = StartRoutine(SpinRoutine(prize));
}

void UI_LuckyDrawPage::FadeBG(float to, float seconds) {
    auto* bg = drawingBG.get();
    if (!bg) return;
    if (bgTween_) bgTween_->Kill();
    engine::Ref<engine::ui::Image> image(bg);
    // Starting from the present alpha lets a new fade take over from a running one without a jump.
    // A fade from 0 to 0.8 stands at 0.4 when p is 0.5.
    const float from = bg->color().a;
    bgTween_ = engine::ui::TweenSequence::Create();
    bgTween_->Append(seconds, [image, from, to](float p) {
        if (auto* i = image.get()) {
            engine::Color c = i->color();
            c.a = from + (to - from) * p;
            i->SetColor(c);
        }
    });
    bgTween_->Play();
}

void UI_LuckyDrawPage::ScaleRoot(float to, float seconds, engine::ui::EaseCurve ease) {
    auto* root = drawItemsRoot.get();
    if (!root) return;
    if (rootTween_) rootTween_->Kill();
    engine::Ref<engine::Transform> target(root);
    // The x scale stands for all three axes, since SetScale writes them alike.
    const float from = root->localScale().x;
    rootTween_ = engine::ui::TweenSequence::Create();
    rootTween_->Append(seconds, [target, from, to](float p) { SetScale(target.get(), from + (to - from) * p); },
                       std::move(ease));
    rootTween_->Play();
}

// Plays a draw whose prize is already settled: it dims the background, enlarges the tiles, runs
// the light around them, hands over to the prize animation and puts the page back to idle. With no
// tiles the light is skipped and the prize is still shown.
engine::Routine UI_LuckyDrawPage::SpinRoutine(Prize prize) {
    if (auto* bg = drawingBG.get()) {
        bg->gameObject()->SetActive(true);
        bg->SetEnabled(true);
    }
    FadeBG(0.8f, 1.f);
    ScaleRoot(1.2f, spinDrawingItemRootAnimTime, UiAssets::Ease(ZelkorGames::EaseStyle::SineEaseInOut));

    const int n = static_cast<int>(drawItems.size());
    lastSpinTiles.clear();
    if (n > 0) {
        const int start = ZelkorGames::RandomUtility::Range(0, n);
        // The prize's enum number is used as a tile index, so the light ends on the right picture
        // only if PrizeOrder lists the prizes in enum order.
        const int steps = SpinSteps(static_cast<int>(prize), start, n, spinDrawingPassCount);
        for (int k = 0; k < steps; ++k) {
            const int tile = (start + k) % n;
            lastSpinTiles.push_back(tile);
            // Only the last step is a hit, so its tile stays lit while the others fade. The wait
            // below does not depend on the bounce time, so bounces of neighbouring tiles can
            // overlap.
            if (auto* item = drawItems[static_cast<std::size_t>(tile)].get())
                item->PlayBounceAnim(spinDrawingItemAnimPower, spinDrawingItemAnimTime, false, 0.f, k == steps - 1, true);
            // Counting from k + 1 brings the progress to exactly 1 on the last step, which
            // therefore waits the full 0.4 seconds before the half second below.
            co_await engine::WaitForSeconds{SpinDrawingInterval(static_cast<float>(k + 1) / static_cast<float>(steps))};
        }
    }
    co_await engine::WaitForSeconds{0.5f};
    ScaleRoot(1.f, 0.5f, UiAssets::Ease(ZelkorGames::EaseStyle::QuintEaseOut));
    engine::Log::Info("跳出獲獎頁面");
    // Waiting here keeps the page in its drawing state, with the buttons hidden, until the prize
    // animation is over.
    if (luckyDrawSystem) co_await luckyDrawSystem->ShowGetPrizeAnimation(prize);

    FadeBG(0.f, 0.5f);
    // itemsRoutine_ is this very routine, so a co_await added below could not count on being
    // resumed. drawing_ has to be false before RefreshView, which shows the badge only then, and
    // the tiles are refreshed after the prize so that a drawn one gets its cover.
    StopItemsAnim();
    drawing_ = false;
    PlaySpinIdleAnim();
    RefreshAllItems();
    DrawingHideObj(false);
    RefreshView();
}

// Starts the tiles in pairs half the list apart, one interval after another: with 10 tiles 0 and
// 5, then 1 and 6, up to 4 and 9. The routine ends after the last pair while the bounces loop on
// until StopItemsAnim. With an odd count the last tile is not started: 9 tiles give pairs up to 3
// and 7.
engine::Routine UI_LuckyDrawPage::IdleRoutine() {
    const int n = static_cast<int>(drawItems.size());
    for (int i = 0; i < n / 2; ++i) {
        for (int tile : {i, i + n / 2})
            if (auto* item = drawItems[static_cast<std::size_t>(tile)].get())
                item->PlayBounceAnim(idleItemAnimPower, idleItemAnimTime, true, idleItemAnimInterval, false, false);
        co_await engine::WaitForSeconds{idleItemAnimInterval};
    }
}

void UI_LuckyDrawPage::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    // Noted for the back button, which returns to this page; if no page is current, the earlier
    // name stays.
    if (auto* views = ViewController::Instance.get(); views && views->currentViewPage)
        lastPage = views->currentViewPage->name;
    // A finished spin only fades the background to alpha 0 and leaves it active, so it is switched
    // off here; the next spin switches it on again.
    if (auto* bg = drawingBG.get()) bg->gameObject()->SetActive(false);
}

void UI_LuckyDrawPage::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    PlaySpinIdleAnim();
    RefreshAllItems();
    RefreshView();
    AnalyticsManager::LogCustomEvent("show_lucky", {});
}

void UI_LuckyDrawPage::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    // A song previewed from a tile would otherwise play on while the page goes away.
    if (audioController) audioController->StopPreviewMusic();
}

void UI_LuckyDrawPage::OnStartLeave() {
    ViewElementLifeCycle::OnStartLeave();
    // Ends the looping bounces, which never finish by themselves; OnStartShow begins the idle wave
    // anew.
    StopItemsAnim();
}
