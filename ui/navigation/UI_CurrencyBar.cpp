/*
 * Keeps the coin balance on screen and sends the add button to the store. Awake picks the currency
 * and connects to its change event, Refresh writes the balance before each show, and later changes
 * arrive through the event until OnDestroy disconnects it.
 */
#include "ui/navigation/UI_CurrencyBar.h"

#include "engine/core/Injector.h"
#include "game/play/MainGamePlayData.h"
#include "meta/economy/CurrencySystem.h"
#include "ui/common/UiScreens.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "viewsystem/ViewController.h"

void UI_CurrencyBar::VisitInjections(engine::Injector& injector) {
    injector.Field(currencySystem);
    injector.Field(gamePlayData);
}

void UI_CurrencyBar::Awake() {
    ViewElementLifeCycle::Awake();
    paths_.Bind(*this, "JuicyText", JuicyText);
    paths_.Bind(*this, "btnAdd", btnAdd);
    // A currency set beforehand is kept; with neither it nor a currency system, the bar shows 0.
    if (!currency && currencySystem) currency = currencySystem->GetCurrency(Currency::Type::Coin);
    // The currency lives as long as the run: the handler goes with the bar.
    if (currency) changed_ = currency->OnCurrencyChange.Connect([this](int amount) { OnCurrencyChange(amount); });
    if (auto* b = btnAdd.get()) {
        b->onClick.DisconnectAll();
        add_ = b->onClick.Connect([this] { OnAddClick(); });
    }
}

void UI_CurrencyBar::OnDestroy() {
    changed_.Disconnect();
    add_.Disconnect();
    ViewElementLifeCycle::OnDestroy();
}

void UI_CurrencyBar::OnBeforeShow() {
    ViewElementLifeCycle::OnBeforeShow();
    Refresh();
}

void UI_CurrencyBar::Refresh() {
    if (auto* j = JuicyText.get()) j->SetTextInstant(std::to_string(currency ? currency->amount() : 0));
}

// amount is the change and only picks the manner of display; the text comes from the balance. A
// change of 5 up to 105 animates to "105", one of -5 shows the new balance at once.
void UI_CurrencyBar::OnCurrencyChange(int amount) {
    auto* j = JuicyText.get();
    if (!j || !currency) return;
    const std::string text = std::to_string(currency->amount());
    if (amount > 0) j->SetTextAnimation(text, true);
    else j->SetTextInstant(text);
}

// Falls back from the navigation bar to the view controller, so that the store can be reached on
// pages without a bar too.
void UI_CurrencyBar::OnAddClick() {
    auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
    const bool onStore = views && views->currentViewPage && views->currentViewPage->name == "Store";
    if (onStore) {
        if (storeView.selectGoodsTab) storeView.selectGoodsTab();
    } else if (auto* bar = UiScreens::Find<UI_NavigationBar>()) {
        bar->GoToPage("Store");
    } else if (views) {
        views->ChangePage("Store");
    }
    if (storeView.scrollToBottom) storeView.scrollToBottom();
}
