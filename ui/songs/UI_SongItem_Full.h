#pragma once
// A cell of the full song list: a song row, or in its place the feedback card with its two links.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "ui/common/ScreenFields.h"
#include "ui/songs/SongItemFullItem.h"

class CurrencySystem;
class UI_SongItem;

class UI_SongItem_Full : public engine::Cloneable<UI_SongItem_Full> {
public:
    UI_SongItem_Full() = default;
    UI_SongItem_Full(const UI_SongItem_Full& o) : engine::Cloneable<UI_SongItem_Full>(o), paths_(o.paths_) {}

    engine::Ref<UI_SongItem> songItem;
    // The cell's own feedback card: every card cell shows its content, however many are visible.
    engine::Ref<engine::GameObject> feedback;
    CurrencySystem* currencySystem = nullptr;  // injected
    SongItemFullItem itemData;

    void UpdateContent(const SongItemFullItem& item);
    void RefreshView();
    void ShowFeedback();

    void VisitInjections(engine::Injector& injector) override;
    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Subscribe();
    ScreenPaths paths_;
    engine::Connection coinsChanged_;
    // The coins changed this frame: the currency system tells before a payment is taken, so the prices are
    // drawn once the frame's changes are done.
    bool coinsChanged = false;
};

// The card asking the players for their opinion: the chat server and the feedback form.
class UI_SongItemFeedback : public engine::Cloneable<UI_SongItemFeedback> {
public:
    UI_SongItemFeedback() = default;
    UI_SongItemFeedback(const UI_SongItemFeedback& o) : engine::Cloneable<UI_SongItemFeedback>(o), paths_(o.paths_) {}

    engine::Ref<engine::ui::Button> discordBtn, mailBtn;

    void Configure(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    ScreenPaths paths_;
    engine::ConnectionList buttons_;
};
