/*
 * Fills one list cell from a SongItemFullItem and keeps its prices current. UpdateContent stores
 * the item, and RefreshView shows one half of the cell and hides the other: the song row, which is
 * handed its song and redraws itself, or the feedback card. A coin change only raises a flag,
 * which LateUpdate turns into at most one redraw per frame. The feedback component at the end
 * wires its two buttons to ServiceAPI.
 */
#include "ui/songs/UI_SongItem_Full.h"

#include "engine/core/Injector.h"
#include "framework/GameSystem/ApplicationController.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/services/ServiceAPI.h"
#include "ui/songs/UI_SongItem.h"

using ZelkorGames::GameSystem::ApplicationController;

void UI_SongItem_Full::VisitInjections(engine::Injector& injector) { injector.Field(currencySystem); }

void UI_SongItem_Full::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"songItem", "feedback"}); }

void UI_SongItem_Full::Awake() {
    paths_.Bind(*this, "songItem", songItem);
    paths_.Bind(*this, "feedback", feedback);
    if (!currencySystem)
        if (auto* app = ApplicationController::Instance) currencySystem = app->GetDataAssetLifeCycle<CurrencySystem>();
    // A null mainGamePlayData is taken as the sign that the row has not been injected yet.
    if (auto* row = songItem.get(); row && !row->mainGamePlayData)
        if (auto* app = ApplicationController::Instance) app->ResolveInjection(*row);
}

void UI_SongItem_Full::Start() { Subscribe(); }

void UI_SongItem_Full::Subscribe() {
    coinsChanged_.Disconnect();
    // Prices turn red or back in the frame the coins change.
    if (currencySystem) coinsChanged_ = currencySystem->OnCurrencyChange.Connect([this] { coinsChanged = true; });
}

void UI_SongItem_Full::LateUpdate() {
    if (!coinsChanged) return;
    coinsChanged = false;
    RefreshView();
}

void UI_SongItem_Full::OnDestroy() { coinsChanged_.Disconnect(); }

void UI_SongItem_Full::UpdateContent(const SongItemFullItem& item) {
    itemData = item;
    // A cell can be filled before its Start, or after a Subscribe that found no currency system,
    // so the connection is tried again here.
    if (!coinsChanged_.Connected()) Subscribe();
    RefreshView();
}

void UI_SongItem_Full::RefreshView() {
    if (itemData.songItemType == SongItemType::Feedback) {
        ShowFeedback();
        return;
    }
    if (auto* f = feedback.get()) f->SetActive(false);
    auto* row = songItem.get();
    if (!row) return;
    // The song must be set before the row's RefreshView, or a reused cell would draw its previous
    // song.
    row->SetSongData(itemData.songData);
    row->gameObject()->SetActive(true);
    row->RefreshView();
}

void UI_SongItem_Full::ShowFeedback() {
    if (auto* row = songItem.get()) row->gameObject()->SetActive(false);
    if (auto* f = feedback.get()) f->SetActive(true);
}

// ---- feedback card ----

void UI_SongItemFeedback::Configure(const nlohmann::json& fields) { paths_.Read(fields, {"discordBtn", "mailBtn"}); }

void UI_SongItemFeedback::Awake() {
    paths_.Bind(*this, "discordBtn", discordBtn);
    paths_.Bind(*this, "mailBtn", mailBtn);
    buttons_.Clear();
    if (auto* b = discordBtn.get()) buttons_ += b->onClick.Connect([] { ServiceAPI::OpenDiscord(); });
    if (auto* b = mailBtn.get()) buttons_ += b->onClick.Connect([] { ServiceAPI::OpenGoogleForm(); });
}

void UI_SongItemFeedback::OnDestroy() { buttons_.Clear(); }
