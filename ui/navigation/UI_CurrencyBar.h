#pragma once
// The coin counter of the top bar (coins are shown as soda): the balance, which counts up lively on a gain,
// and an add button that leads to the store.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/JuicyText.h"
#include "ui/common/ScreenFields.h"
#include "viewsystem/ViewElementLifeCycle.h"

class Currency;
class CurrencySystem;
class MainGamePlayData;

class UI_CurrencyBar : public engine::Cloneable<UI_CurrencyBar, ZelkorGames::ViewSystem::ViewElementLifeCycle> {
public:
    UI_CurrencyBar() = default;
    UI_CurrencyBar(const UI_CurrencyBar& o)
        : engine::Cloneable<UI_CurrencyBar, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o), paths_(o.paths_) {}

    // The store page's side of the add button, filled by the store page: its goods tab (asked only when the
    // store is already the page) and its scroll moved to the bottom (asked on every press).
    struct StoreView {
        std::function<void()> selectGoodsTab;
        std::function<void()> scrollToBottom;
    };
    static inline StoreView storeView;

    engine::Ref<ZelkorGames::JuicyText> JuicyText;
    Currency* currency = nullptr;
    CurrencySystem* currencySystem = nullptr;   // injected
    MainGamePlayData* gamePlayData = nullptr;   // injected; not used by the bar
    engine::Ref<engine::ui::Button> btnAdd;

    // The balance at once.
    void Refresh();
    // A gain animates, a spend or nothing shows the balance at once.
    void OnCurrencyChange(int amount);
    // To the store page, or on it to its goods tab; either way the store scrolls to its bottom.
    void OnAddClick();

    void VisitInjections(engine::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;
    void OnBeforeShow() override;
    void Configure(const nlohmann::json& fields) override { paths_.Read(fields, {"JuicyText", "btnAdd"}); }

private:
    ScreenPaths paths_;
    engine::Connection changed_, add_;
};
