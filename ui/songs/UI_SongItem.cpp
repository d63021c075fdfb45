/*
 * Draws one song row and answers its play, preview and unlock buttons. RefreshView is the full
 * redraw from songData, and it hands the cover and the difficulty tag to helpers that also run
 * alone when a cover arrives or the language changes. Both unlock paths end in OnPlayClick, and a
 * finished audio load re-enters OnPreviewClick. Because a row can be given another song while a
 * load or an advert runs, those callbacks hold a Ref to the row and a weak pointer to the song,
 * and act on the row's song only if both still match.
 */
#include "ui/songs/UI_SongItem.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongFiles.h"
#include "game/songs/SongSaveDataManager.h"
#include "game/songs/SongServices.h"
#include "meta/ads/AdFactory.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/services/AnalyticsManager.h"
#include "meta/services/CZ_APIController.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/common/FontMatCorrector.h"
#include "ui/common/LocalizeExtensions.h"
#include "ui/common/UiAssets.h"
#include "viewsystem/ViewElement.h"

using ZelkorGames::EaseStyle;
using ZelkorGames::GameSystem::ApplicationController;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}

// A missing gradient is skipped, so callers can pass an unbound widget's null pointer straight in.
void SetPair(ZelkorGames::Gradient* g, const ZelkorGames::ColorPair& pair) {
    if (!g) return;
    g->SetVertex1(pair.Vertext1);
    g->SetVertex2(pair.Vertext2);
}

// Takes a fraction, not a percentage: 0.256 becomes "25.60%".
std::string Percent(float p) { return fmt::format("{:.2f}%", p * 100.f); }

}  // namespace

// Carries over the configuration and the widget paths. The song, the services, the bound widgets,
// the connections and the running animations are left out, because a clone binds its own children
// in Awake and must not share tweens or handlers with its source.
UI_SongItem::UI_SongItem(const UI_SongItem& o)
    : engine::Cloneable<UI_SongItem, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      overrideSetting_locked(o.overrideSetting_locked),
      overrideSetting_unlock(o.overrideSetting_unlock),
      ignoreUnlockChecking(o.ignoreUnlockChecking),
      bgGradient_Defalt(o.bgGradient_Defalt),
      bgGradient_PreviewSong(o.bgGradient_PreviewSong),
      sfxShow(o.sfxShow),
      playIcon(o.playIcon),
      pauseIcon(o.pauseIcon),
      paths_(o.paths_) {}

void UI_SongItem::VisitInjections(engine::Injector& injector) {
    injector.Field(currencySystem);
    injector.Field(mainGamePlayData);
    injector.Field(audioController);
}

// Only records paths and values here; the widgets themselves are looked up from these paths in
// Awake. A name bound there has to be in this list too.
void UI_SongItem::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"root", "loading", "cover", "title", "author", "score", "titleLocked", "authorLocked", "coinBtnText",
                         "fullComboImg", "fullScoreImg", "isNew", "playBtn", "previewBtn", "unlockBtn", "unlockCoinBtn",
                         "loadSongProgress", "loadSongBg", "loadSongProgressText", "vfxBarFlash", "bgGradient", "canvasGroup",
                         "hardTypeTipGradient", "hardTypeTextBG", "hardTypeText", "badgeBg", "badgeText", "badge", "previewIcon"});
    overrideSetting_locked = screen_fields::ReadOverride(fields, "overrideSetting_locked");
    overrideSetting_unlock = screen_fields::ReadOverride(fields, "overrideSetting_unlock");
    screen_fields::Read(fields, "ignoreUnlockChecking", ignoreUnlockChecking);
    screen_fields::Read(fields, "playIcon", playIcon);
    screen_fields::Read(fields, "pauseIcon", pauseIcon);
    if (auto it = fields.find("bgGradient_Defalt"); it != fields.end()) {
        try {
            // The conversion throws before the assignment happens, so a malformed colour pair is
            // logged and the previous value stays.
            bgGradient_Defalt = it->get<ZelkorGames::ColorPair>();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[SongItem] bgGradient_Defalt: ") + e.what());
        }
    }
}

void UI_SongItem::Awake() {
    ViewElementLifeCycle::Awake();
    // The difficulty name is written by code, so a language change has to write it again. The
    // handler captures this, which is why OnDestroy disconnects it.
    languageChanged_ = platform::Localization::OnLocalize().Connect([this] { RefreshDifficulty(); });
    paths_.Bind(*this, "root", root);
    paths_.Bind(*this, "loading", loading);
    paths_.Bind(*this, "cover", cover);
    paths_.Bind(*this, "title", title);
    paths_.Bind(*this, "author", author);
    paths_.Bind(*this, "score", score);
    paths_.Bind(*this, "titleLocked", titleLocked);
    paths_.Bind(*this, "authorLocked", authorLocked);
    paths_.Bind(*this, "coinBtnText", coinBtnText);
    paths_.Bind(*this, "fullComboImg", fullComboImg);
    paths_.Bind(*this, "fullScoreImg", fullScoreImg);
    paths_.Bind(*this, "isNew", isNew);
    paths_.Bind(*this, "playBtn", playBtn);
    paths_.Bind(*this, "previewBtn", previewBtn);
    paths_.Bind(*this, "unlockBtn", unlockBtn);
    paths_.Bind(*this, "unlockCoinBtn", unlockCoinBtn);
    paths_.Bind(*this, "loadSongProgress", loadSongProgress);
    paths_.Bind(*this, "loadSongBg", loadSongBg);
    paths_.Bind(*this, "loadSongProgressText", loadSongProgressText);
    paths_.Bind(*this, "vfxBarFlash", vfxBarFlash);
    paths_.Bind(*this, "bgGradient", bgGradient);
    paths_.Bind(*this, "canvasGroup", canvasGroup);
    paths_.Bind(*this, "hardTypeTipGradient", hardTypeTipGradient);
    paths_.Bind(*this, "hardTypeTextBG", hardTypeTextBG);
    paths_.Bind(*this, "hardTypeText", hardTypeText);
    paths_.Bind(*this, "badgeBg", badgeBg);
    paths_.Bind(*this, "badgeText", badgeText);
    paths_.Bind(*this, "badge", badge);
    paths_.Bind(*this, "previewIcon", previewIcon);
    // A row configured without a root slides as a whole, since ShowAnim moves whatever root points
    // to.
    if (!root) root = engine::Ref<engine::Transform>(transform());
}

void UI_SongItem::Start() {
    // Dropping old connections first means that running Start again cannot make one press fire a
    // handler twice.
    buttons_.Clear();
    auto bind = [this](engine::ui::Button* b, void (UI_SongItem::*handler)()) {
        if (b) buttons_ += b->onClick.Connect([this, handler] { (this->*handler)(); });
    };
    bind(previewBtn.get(), &UI_SongItem::OnPreviewClick);
    bind(playBtn.get(), &UI_SongItem::OnPlayClick);
    bind(unlockBtn.get(), &UI_SongItem::OnUnlockClick);
    bind(unlockCoinBtn.get(), &UI_SongItem::OnUnlockCoinClick);
}

void UI_SongItem::OnDestroy() {
    buttons_.Clear();
    adResult_.Disconnect();
    languageChanged_.Disconnect();
    // Both sequences are stopped here because they could otherwise go on ticking after the row is
    // gone; their steps also check their Refs for the same reason.
    if (CDAnimBounce) CDAnimBounce->Kill();
    if (ShowAnimSequence) ShowAnimSequence->Kill();
    ViewElementLifeCycle::OnDestroy();
}

// Falls back to the song's own catalogue pointer when there is no running application or it has no
// catalogue. The result can still be null, for instance on a row without a song, so callers must
// check it.
SongSaveDataManager* UI_SongItem::Songs() {
    // The running game's catalogue (asked each time: a cached pointer would outlive a restarted game).
    auto* app = ApplicationController::Instance;
    if (auto* songs = app ? app->GetDataAssetLifeCycle<SongSaveDataManager>() : nullptr) return songs;
    return songData ? songData->songSaveDataManager : nullptr;
}

// The price is drawn after a coin-slot sprite tag and wrapped in red when it cannot be paid: 300
// gives "<sprite=0>300" or "<color=#E52400><sprite=0>300</color>". The tags need a rich-text
// label.
std::string UI_SongItem::PriceText(int price, bool affordable) {
    std::string text = fmt::format("<sprite=0>{0}", price);
    return affordable ? text : "<color=#E52400>" + text + "</color>";
}

// ---- redraw ----

void UI_SongItem::RefreshView() {
    if (!songData) {
        engine::Log::Error("No song Data");
        return;
    }
    RuntimeSongData& song = *songData;
    const bool unlocked = song.IsSongAvailableOnList() || ignoreUnlockChecking;
    // The overrides go first, so where they touch an object that the lines below also set, the
    // lines below win.
    if (auto* ve = viewElement.get()) ve->ApplyOverrides(unlocked ? overrideSetting_unlock : overrideSetting_locked);
    SetShown(loadSongProgress, false);

    // Titles and authors come from outside (downloads, the player's own files): never markup.
    const std::string shownTitle = UiAssets::EscapeRichText(song.title());
    const std::string shownAuthor = UiAssets::EscapeRichText(song.author());
    for (auto* t : {title.get(), titleLocked.get()})
        if (t) t->SetText(shownTitle);
    for (auto* t : {author.get(), authorLocked.get()})
        if (t) t->SetText(shownAuthor);

    // Rounded up before both uses, so the number and the full-score mark agree: 99998.2 shows
    // 99999 without the mark, while 99999.5 shows 100000 with it.
    const int shownScore = static_cast<int>(std::ceil(song.Score()));
    if (auto* t = score.get()) t->SetText(std::to_string(shownScore));
    SetShown(fullComboImg, song.isFullCombo);
    SetShown(fullScoreImg, shownScore > 99999);
    SetShown(isNew, song.IsNew());

    RefreshCover();
    RefreshDifficulty();

    const int price = song.UnlockRequireCoin();
    // Without a currency system the price counts as not affordable and is shown in red.
    const bool affordable = currencySystem && currencySystem->VerifyCurrencyEnough(Currency::Type::Coin, price);
    if (auto* t = coinBtnText.get()) t->SetText(PriceText(price, affordable));
    if (auto* b = unlockBtn.get()) b->gameObject()->SetActive(true);
    if (auto* b = unlockCoinBtn.get()) b->gameObject()->SetActive(true);

    const SongBadge* songBadge = song.songBadge();
    SetShown(badge, songBadge != nullptr);
    if (songBadge) {
        // Badge texts are remote values: shown as they are, never as markup.
        LocalizeExtensions::SetText(badgeText.get(), UiAssets::EscapeRichText(songBadge->DisplayText()));
        if (auto* bg = badgeBg.get()) bg->SetColor(songBadge->BadgeColor());
    }
}

// Shows the cover if it is in memory; otherwise hides the image, shows the spinner and asks for a
// load. The callback calls this method again only once HasCover is true, so the second pass takes
// the first branch and the recursion ends there.
void UI_SongItem::RefreshCover() {
    if (!songData) return;
    auto* c = cover.get();
    if (songData->HasCover()) {
        if (c) {
            engine::Color col = c->color();
            col.a = 1.f;
            c->SetColor(col);
            c->SetTexture(UiAssets::CoverTexture(songData->cover()));
        }
        SetShown(loading, false);
        if (auto* icon = previewIcon.get()) icon->gameObject()->SetActive(true);
        return;
    }
    if (c) {
        engine::Color col = c->color();
        // Only the alpha changes: the picture becomes invisible while its tint is kept for when
        // the cover arrives.
        col.a = 0.f;
        c->SetColor(col);
    }
    SetShown(loading, true);
    if (auto* icon = previewIcon.get()) icon->gameObject()->SetActive(false);
    engine::Ref<UI_SongItem> self(this);
    // Held weakly, so a pending cover load does not by itself keep alive a song that the list has
    // dropped.
    std::weak_ptr<RuntimeSongData> wanted = songData;
    songData->LoadImage([self, wanted] {
        auto* row = self.get();
        auto song = wanted.lock();
        // A row reused for another song meanwhile keeps that song's cover; a cover that could not be loaded
        // keeps the spinner (asking again at once would ask for ever).
        if (row && song && row->songData == song && song->HasCover()) row->RefreshCover();
    });
}

// Colours the tag and writes the localized difficulty name. It needs both a song and a catalogue,
// and leaves the old look in place when either is missing.
void UI_SongItem::RefreshDifficulty() {
    SongSaveDataManager* songs = Songs();
    if (!songData || !songs) return;
    const SongDifficulty d = songData->difficulty;
    const ZelkorGames::ColorPair tag = songs->GetSongListPackTypeGradientColor(d);
    SetPair(hardTypeTipGradient.get(), tag);
    if (auto* bg = hardTypeTextBG.get()) bg->SetColor(tag.Vertext1);
    if (auto* t = hardTypeText.get()) t->SetText(FontMatCorrector::GetPrefix(t) + songs->GetSongTypeDisplayName(d));
    // Stored, not drawn: PreviewViewState applies it the next time a preview starts.
    bgGradient_PreviewSong = songs->GetPreviewSongListPackTypeGradientColor(d);
}

// ---- buttons ----

void UI_SongItem::OnPlayClick() {
    // A play is already on its way (a second tap, or a tap on another row): nothing more to start.
    if (auto* app = ApplicationController::Instance; app && app->isInGame()) return;
    if (!mainGamePlayData || !songData) return;
    engine::Log::Info("[SongList] Play " + songData->id);
    // Reached from the play button and also from both unlock callbacks, so the guards above
    // protect every way into a play from this row.
    mainGamePlayData->StartBattle(songData, false);
    AnalyticsManager::LogCustomEvent("click_Play", {{"page", "Main"}});
    songData->SetUsed();
}

// The callback goes straight into the play, but only if the row still shows the song that was paid
// for. If the row was reused meanwhile, nothing starts and the new song is left alone.
void UI_SongItem::OnUnlockCoinClick() {
    if (!songData) return;
    engine::Ref<UI_SongItem> self(this);
    std::weak_ptr<RuntimeSongData> wanted = songData;
    songData->UnlockByCoin([self, wanted] {
        auto* row = self.get();
        auto song = wanted.lock();
        if (row && song && row->songData == song) row->OnPlayClick();
    });
}

void UI_SongItem::OnUnlockClick() {
    // A song that is already available needs no advert, so a press on a stale unlock button does
    // nothing.
    if (!songData || songData->IsSongAvailableOnList()) return;
    // One advert at a time: a second press while it runs would unlock and start twice.
    if (unlockAdPending_) return;
    unlockAdPending_ = true;
    // The unlock answers only on success; any advert's end frees the row for another try.
    adResult_.Disconnect();
    // This handler may capture this directly because the connection is held in adResult_, which
    // OnDestroy disconnects.
    if (AdFactory::HasInstance())
        adResult_ = AdFactory::Instance()->OnAdResult.Connect(
            [this](AdType, RewardResult, const std::string&, const std::string&) { unlockAdPending_ = false; });
    engine::Ref<UI_SongItem> self(this);
    std::weak_ptr<RuntimeSongData> wanted = songData;
    songData->UnlockByAd(
        [self, wanted] {
            auto* row = self.get();
            auto song = wanted.lock();
            if (!row) return;
            // Cleared before the song is compared, so a row that now shows another song is free to
            // run its own advert.
            row->unlockAdPending_ = false;
            if (song && row->songData == song) row->OnPlayClick();
        },
        true);
}

// Tells whether a preview can do without the network: the song is built in, its audio is in
// memory, or its file lies under the data folder's Music directory. PlaceIn may give no path for a
// song, and that counts as not on the device.
bool UI_SongItem::AudioOnDevice() const {
    if (!songData) return false;
    if (songData->IsBuiltIn || songData->HasSong()) return true;
    auto cached = SongFiles::PlaceIn(engine::Paths::DataDir() + "/Music", songData->songPath());
    return cached && SongFiles::Exists(*cached);
}

// With the audio in memory it previews at once. Otherwise it starts a load and returns, and the
// completion callback calls this method again, which then takes the first branch.
void UI_SongItem::OnPreviewClick() {
    if (!songData) return;
    if (auto clip = songData->song()) {
        SetShown(loadSongProgress, false);
        songData->SetUsed();
        if (audioController) {
            engine::Ref<UI_SongItem> self(this);
            audioController->PreviewMusic(
                clip, songData->previewTime(),
                [self] {
                    // The player reports the start and the end of the preview through these two
                    // callbacks, so the row's look follows the sound and not the press.
                    if (auto* row = self.get()) row->PreviewViewState(true);
                },
                [self] {
                    if (auto* row = self.get()) row->PreviewViewState(false);
                });
        }
        RefreshView();
        return;
    }
    // Offline only a song whose audio has to be downloaded is refused; a copy on the device still plays.
    if (!SongServices::Current().InternetReachable() && !AudioOnDevice()) {
        CZ_APIController::ShowToastMessage(platform::Localization::GetTranslation("PleaseConnectInternet"));
        return;
    }
    engine::Ref<UI_SongItem> self(this);
    std::weak_ptr<RuntimeSongData> wanted = songData;
    // A row the list reused for another song meanwhile ignores this song's load.
    auto stillShown = [self, wanted]() -> UI_SongItem* {
        auto* row = self.get();
        auto song = wanted.lock();
        return row && song && row->songData == song ? row : nullptr;
    };
    songData->LoadSong(
        [stillShown](float p) {
            if (auto* row = stillShown()) row->OnLoadSongProgressUpdate(p);
        },
        [stillShown] {
            auto* row = stillShown();
            if (!row) return;
            SetShown(row->loadSongProgress, true);
            // A full fill means nothing is loaded yet; the bar empties as the load advances.
            if (auto* bg = row->loadSongBg.get()) bg->SetFillAmount(1.f);
            if (auto* t = row->loadSongProgressText.get()) t->SetText(Percent(0.f));
        },
        [stillShown] {
            auto* row = stillShown();
            // A load that brought no audio leaves the progress shown until the next redraw.
            if (row && row->songData->HasSong()) row->OnPreviewClick();
        });
}

void UI_SongItem::OnLoadSongProgressUpdate(float progress) {
    // The bar covers the part still to come, so it runs against the text: progress 0.25 gives a
    // fill of 0.75 and "25.00%".
    if (auto* bg = loadSongBg.get()) bg->SetFillAmount(1.f - progress);
    if (auto* t = loadSongProgressText.get()) t->SetText(Percent(progress));
}

// ---- looks ----

void UI_SongItem::PreviewViewState(bool isPreview) {
    // Any old pulse ends first, whichever state comes next. Stopping it midway could leave the
    // cover enlarged, so the scale goes back to one before a new pulse starts or the row falls
    // quiet.
    if (CDAnimBounce) {
        CDAnimBounce->Kill();
        CDAnimBounce.reset();
        if (auto* c = cover.get()) c->transform()->SetLocalScale(engine::Vector3::One());
    }
    if (!isPreview) {
        SetPair(bgGradient.get(), bgGradient_Defalt);
        if (auto* icon = previewIcon.get()) icon->SetText(playIcon);
        return;
    }
    if (auto* v = vfxBarFlash.get()) v->Play();
    SetPair(bgGradient.get(), bgGradient_PreviewSong);
    if (auto* c = cover.get()) {
        // The pulse holds the cover's transform by Ref and checks it at each step, so a cover
        // destroyed during the pulse is skipped.
        engine::Ref<engine::Transform> target(c->transform());
        CDAnimBounce = UiAssets::PlayCoverPulse([target](float s) {
            if (auto* t = target.get()) t->SetLocalScale({s, s, s});
        });
    }
    if (auto* icon = previewIcon.get()) icon->SetText(pauseIcon);
}

// Entrance of one row: wait for the delay, fire the flash and sound, then fade and slide together
// for 0.6 s. Giving successive rows growing delays makes them enter one after another. A new call
// kills the previous entrance, so two never move the row at once.
void UI_SongItem::ShowAnim(float delay) {
    if (ShowAnimSequence) ShowAnimSequence->Kill();
    engine::Ref<UI_SongItem> self(this);
    ShowAnimSequence = engine::ui::TweenSequence::Create();
    ShowAnimSequence->AppendInterval(delay)
        .AppendCallback([self] {
            auto* row = self.get();
            if (!row) return;
            if (auto* v = row->vfxBarFlash.get()) v->Play();
            if (row->audioController) row->audioController->PlaySFX(row->sfxShow, AudioController::AudioOutput::Sfx);
        })
        .Append(0.6f,
                [self](float p) {
                    // The fade starts at 0.1, not at zero: eased progress 0.5 gives an alpha of
                    // 0.55.
                    if (auto* row = self.get())
                        if (auto* g = row->canvasGroup.get()) g->alpha = 0.1f + 0.9f * p;
                },
                UiAssets::Ease(EaseStyle::CubicEaseOut))
        .Join(0.6f,
              [self](float p) {
                  auto* row = self.get();
                  if (auto* r = row ? row->root.get() : nullptr) {
                      engine::Vector3 at = r->localPosition();
                      // Only x is driven, from 200 to 0, so the row keeps its own height; eased
                      // progress 0.5 puts it at 100. The slide ends at local x = 0, which must
                      // therefore be the root's resting place.
                      at.x = 200.f * (1.f - p);
                      r->SetLocalPosition(at);
                  }
              },
              UiAssets::Ease(EaseStyle::CubicEaseOut));
    ShowAnimSequence->Play();
}

void UI_SongItem::OnStartLeave() {
    ViewElementLifeCycle::OnStartLeave();
    // A row that leaves during a preview would otherwise carry the preview colours into its next
    // showing.
    SetPair(bgGradient.get(), bgGradient_Defalt);
}
