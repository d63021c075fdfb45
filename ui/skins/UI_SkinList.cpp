/*
 * Fills the skin grid with one kind of item at a time and keeps the selection, the preview
 * character and the draw button in step with it. RefreshView sorts the items of the current tab,
 * selects the equipped one and passes the list to DoUpdateData, which sets the row count; the grid
 * then calls BindRow to fill its rows. A cell's tap comes back through the shared context to
 * UpdateSelection, which refreshes the grid. The draw button belongs to the page and is looked up
 * in OnChangedPage, so until then the code that updates it does nothing.
 */
#include "ui/skins/UI_SkinList.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/GameSystem/ApplicationController.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/PlayerSkinData.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "ui/UIManager.h"
#include "ui/common/LocalizeExtensions.h"
#include "ui/common/UI_TabControl.h"
#include "ui/common/UiAssets.h"
#include "ui/skins/PlayerSkinView.h"
#include "viewsystem/ViewController.h"

using ZelkorGames::GameSystem::ApplicationController;
using ZelkorGames::ViewSystem::ViewController;

namespace {

// Compares the raw numbers of `unlockMethod`, so renumbering that enum would silently change the
// grid's order.
bool GivenFromStart(const PlayerSkinItemData* item) {
    const int kind = static_cast<int>(item->unlockMethod);
    return kind == 1 || kind == 3;
}

// The result borrows its pointers: the shared pointers in the data asset stay the owners. `shown_`
// and the cells' `data` keep no item alive, so they are valid only as long as the asset holds
// those items.
template <class T>
std::vector<PlayerSkinItemData*> Items(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<PlayerSkinItemData*> out;
    for (auto& item : list) out.push_back(item.get());
    return out;
}

}  // namespace

// Takes over only the configured values. References, data pointers, the selection and the shown
// items start at their defaults in a copy, and its own Awake binds them anew.
UI_SkinList::UI_SkinList(const UI_SkinList& o)
    : engine::Cloneable<UI_SkinList, ZelkorGames::ViewSystem::ViewElementLifeCycle>(o),
      img_head(o.img_head),
      img_body(o.img_body),
      img_board(o.img_board),
      paths_(o.paths_),
      spacingX_(o.spacingX_) {}

void UI_SkinList::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"tabControl", "grid", "cellPrefab", "adBtnPrefab", "previewRoot"});
    screen_fields::Read(fields, "img_head", img_head);
    screen_fields::Read(fields, "img_body", img_body);
    screen_fields::Read(fields, "img_board", img_board);
    screen_fields::Read(fields, "SpacingX", spacingX_);
}

void UI_SkinList::Awake() {
    ViewElementLifeCycle::Awake();
    instance = this;
    paths_.Bind(*this, "tabControl", tabControl);
    paths_.Bind(*this, "grid", grid);
    paths_.Bind(*this, "cellPrefab", cellPrefab);
    paths_.Bind(*this, "adBtnPrefab", adBtnPrefab);
    paths_.Bind(*this, "previewRoot", previewRoot);
    if (auto* app = ApplicationController::Instance) {
        // A data asset that was already set is kept; the application is asked only for a missing
        // one.
        if (!playerSkinData) playerSkinData = app->GetDataAssetLifeCycle<PlayerSkinData>();
        if (!currencySystem) currencySystem = app->GetDataAssetLifeCycle<CurrencySystem>();
    }
    tabChanged_.Disconnect();
    if (auto* tabs = tabControl.get()) {
        tabChanged_ = tabs->OnTabChange.Connect([this](int index) { OnTabChange(index); });
        if (auto* group = tabs->toggleGroup.get()) group->allowSwitchOff = false;
    }
    // The handler lives in `context`, and BindRow gives the cells a pointer to that member, so
    // this list must outlive their use of it.
    OnCellClicked([this](int index) { UpdateSelection(index); });

    // The template cell and ad button only lend their shape to the copies.
    if (auto* prefab = cellPrefab.get()) prefab->SetActive(false);
    if (auto* ad = adBtnPrefab.get()) {
        ad->SetActive(false);
        // The copy is held in a static of the cell class, so a further list finds it set and makes
        // no second button.
        if (!UI_SkinItem::adBtnInstance) {
            engine::GameObject* copy = gameObject()->world().Instantiate(*ad, transform());
            copy->SetActive(false);
            UI_SkinItem::adBtnInstance = engine::Ref<engine::GameObject>(copy);
            // A prefab without one of these children leaves the matching Ref null, and the cells
            // then skip the bar or the text.
            engine::Transform* bar = copy->transform()->Find("Progress");
            engine::Transform* label = copy->transform()->Find("Label");
            UI_SkinItem::adSlider = engine::Ref<engine::ui::Slider>(bar ? bar->gameObject()->GetComponent<engine::ui::Slider>() : nullptr);
            UI_SkinItem::localizationParamsManager = engine::Ref<platform::LocalizationParamsManager>(
                label ? label->gameObject()->GetComponent<platform::LocalizationParamsManager>() : nullptr);
        }
    }
    // The template and the bind callback have to be in place before RefreshView first sets an item
    // count, as BindRow is what gives the cells their items.
    if (auto* g = grid.get()) {
        g->cellTemplate = cellPrefab;
        g->bind = [this](engine::ui::RectTransform& row, int rowIndex) { BindRow(row, rowIndex); };
    }
    if (!playerSkinPreview) {
        auto* preview = PlayerSkinView::CreatePreview(gameObject()->world(), transform(), PreviewPictureSize());
        playerSkinPreview = engine::Ref<PlayerSkinView>(preview);
        preview->LoadSavedSet();
    }
    ShowPreviewPicture();
    // The UI manager's draw asks the screen which kind is shown.
    UIManager::skinDraw.selectedKind = [] { return instance ? static_cast<int>(instance->currentListStatus) : 0; };
}

void UI_SkinList::OnDestroy() {
    tabChanged_.Disconnect();
    if (btnPop_) btnPop_->Kill();
    // Cleared only if it still points here, so a newer list that has already taken over stays
    // registered. The draw's `selectedKind` callback reads this pointer and answers 0 once it is
    // null.
    if (instance == this) instance = nullptr;
    ViewElementLifeCycle::OnDestroy();
}

engine::ui::RawImage* UI_SkinList::PreviewPicture() const {
    auto* root = previewRoot.get();
    return root ? root->gameObject()->GetComponent<engine::ui::RawImage>() : nullptr;
}

engine::Vector2 UI_SkinList::PreviewPictureSize() const {
    // The picture's own shape on the design canvas, so the rider is neither squeezed nor stretched.
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(previewRoot ? previewRoot.get() : nullptr)) {
        const engine::Rect r = rt->rect();
        // A rect under 16 in either direction, such as one with no size yet, is too small for a
        // useful picture, so the fixed size below is used.
        if (r.width >= 16.f && r.height >= 16.f) return {r.width, r.height};
    }
    return {512.f, 640.f};
}

void UI_SkinList::ShowPreviewPicture() {
    auto* raw = PreviewPicture();
    auto* preview = playerSkinPreview.get();
    if (raw && preview) raw->SetRenderTexture(preview->previewTexture);
}

UI_SkinItem* UI_SkinList::CellOf(int index) const {
    auto* g = grid.get();
    // Negative indices must stop here: -1 / 3 is 0 in C++, which would pick the first row, and the
    // remainder -1 would turn into a huge unsigned position.
    if (!g || index < 0) return nullptr;
    // Index 7 with three cells to a row gives row 2 and position 1. The row may be null, as the
    // grid keeps live cells only for some rows.
    auto* row = g->CellFor(index / CellGroup);
    if (!row) return nullptr;
    const auto& cells = row->children();
    const std::size_t at = static_cast<std::size_t>(index % CellGroup);
    return at < cells.size() ? cells[at]->gameObject()->GetComponent<UI_SkinItem>() : nullptr;
}

void UI_SkinList::BindRow(engine::ui::RectTransform& row, int rowIndex) {
    const auto& cells = row.children();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        auto* cell = cells[c]->gameObject()->GetComponent<UI_SkinItem>();
        if (!cell) continue;
        const int index = rowIndex * CellGroup + static_cast<int>(c);
        const bool used = index < static_cast<int>(shown_.size());
        // Set both ways because rows are reused. With 8 items the last row covers indices 6 to 8,
        // so its third cell is hidden, and it has to come back when the row later shows a full
        // set.
        cell->gameObject()->SetActive(used);
        if (!used) continue;
        if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(cell->transform())) {
            const float width = rt->sizeDelta().x + spacingX_;
            engine::Vector2 at = rt->anchoredPosition();
            // Centres the row around 0. Cells 200 wide with a spacing of 24 step by 224 and land
            // at -224, 0 and 224.
            at.x = (static_cast<float>(c) - static_cast<float>(CellGroup - 1) * 0.5f) * width;
            rt->SetAnchoredPosition(at);
        }
        // Context and index go in first, because UpdateContent compares them to decide whether the
        // cell is selected.
        cell->context = &context;
        cell->index = index;
        cell->UpdateContent(shown_[static_cast<std::size_t>(index)]);
    }
}

void UI_SkinList::RefreshView() {
    if (!playerSkinData) return;
    std::vector<PlayerSkinItemData*> items;
    const std::string* equipped = nullptr;
    auto& worn = playerSkinData->playerStatus;
    switch (currentListStatus) {
        case SkinListStatus::Head: items = Items(playerSkinData->headDatas); equipped = &worn.CurrentHead(); break;
        case SkinListStatus::Body: items = Items(playerSkinData->bodyPaintDatas); equipped = &worn.CurrentBody(); break;
        case SkinListStatus::Board: items = Items(playerSkinData->boardPaintDatas); equipped = &worn.CurrentBoard(); break;
    }
    // Given-from-start kinds first, then owned, then locked; the asset's order among equals.
    std::stable_sort(items.begin(), items.end(), [](const PlayerSkinItemData* a, const PlayerSkinItemData* b) {
        // With a locked item A, owned B, given-from-start C and owned D, the order becomes C, B,
        // D, A. B stays ahead of D because the sort is stable.
        if (GivenFromStart(a) != GivenFromStart(b)) return GivenFromStart(a);
        return a->IsUnlock() && !b->IsUnlock();
    });
    if (equipped) {
        auto it = std::find_if(items.begin(), items.end(), [&](const PlayerSkinItemData* i) { return i->id == *equipped; });
        if (it != items.end()) {
            // A copy, not a move, since `items` is still handed to DoUpdateData below. Were the
            // old list left in place, the refresh would bind the new index to items of the
            // previous order or tab.
            shown_ = items;  // the selection refresh below already shows the new list
            UpdateSelection(static_cast<int>(it - items.begin()));
        }
    }
    DoUpdateData(std::move(items));
}

void UI_SkinList::DoUpdateData(std::vector<PlayerSkinItemData*> items) {
    shown_ = std::move(items);
    // Rounds up to whole rows: 7 items give (7 + 2) / 3 = 3 rows, and an empty list gives 0.
    if (auto* g = grid.get()) g->SetItemCount((static_cast<int>(shown_.size()) + CellGroup - 1) / CellGroup);
}

void UI_SkinList::UpdateSelection(int index) {
    // Tapping the selected cell again causes no grid refresh; the cell repaints itself in its own
    // click handler.
    if (index == context.SelectedIndex) return;
    // Stored before the refresh, because the cells read it while they are being bound again.
    context.SelectedIndex = index;
    if (auto* g = grid.get()) g->Refresh();
}

void UI_SkinList::SetGachaBtnSoldOut() {
    auto* b = btnGacha.get();
    if (!b) return;
    b->SetInteractable(false);
    if (engine::Transform* label = b->transform()->Find("Label"))
        if (auto* l = label->gameObject()->GetComponent<platform::Localize>()) l->SetTerm("Purchase/SoldOut");
}

void UI_SkinList::RefreshGachaBtn() {
    auto* b = btnGacha.get();
    if (!b || !playerSkinData) return;
    // Finishes a pop that is still running, so two sequences never scale the button at once.
    if (btnPop_) btnPop_->Complete();
    engine::Ref<engine::Transform> target(b->transform());
    btnPop_ = engine::ui::TweenSequence::Create();
    btnPop_->Append(0.4f,
                    [target](float p) {
                        // Grows from 0.75 at p = 0 to full size at p = 1. The back ease
                        // overshoots, so the button may briefly be larger than 1 before it
                        // settles.
                        const float s = 0.75f + 0.25f * p;
                        if (auto* t = target.get()) t->SetLocalScale({s, s, s});
                    },
                    UiAssets::Ease(ZelkorGames::EaseStyle::BackEaseOut));
    btnPop_->Play();

    bool available = false;
    int price = 0;
    const std::string* iconName = &img_head;
    switch (currentListStatus) {
        case SkinListStatus::Head: available = playerSkinData->IsHeadAvailableToDraw(); price = playerSkinData->GetGachaHeadPrice(); break;
        case SkinListStatus::Body:
            available = playerSkinData->IsBodyAvailableToDraw(); price = playerSkinData->GetGachaBodyPrice(); iconName = &img_body; break;
        case SkinListStatus::Board:
            available = playerSkinData->IsBoardAvailableToDraw(); price = playerSkinData->GetGachaBoardPrice(); iconName = &img_board; break;
    }
    b->SetInteractable(available);
    // A kind with nothing left to draw ends here, before the price text is built, so it can't
    // overwrite the sold-out label.
    if (!available) {
        SetGachaBtnSoldOut();
        return;
    }
    if (engine::Transform* icon = b->transform()->Find("icon"))
        if (auto* image = icon->gameObject()->GetComponent<engine::ui::Image>())
            image->SetSprite(engine::render::ui::SpriteLibrary::Shared().Find(*iconName));
    std::string cost = price == 0 ? "<sprite=0>" + platform::Localization::GetTranslation("Free") + "!"
                                  : "<sprite=0>" + std::to_string(price);
    // Too few coins, or no currency system, replaces the whole price with sprite 1. The button
    // stays clickable even so: only the stock disables it, not the balance.
    if (!currencySystem || !currencySystem->VerifyCurrencyEnough(Currency::Type::Coin, price)) cost = "<sprite=1>";
    if (engine::Transform* label = b->transform()->Find("Label"))
        LocalizeExtensions::SetText(label->gameObject()->GetComponent<platform::Localize>(),
                                    platform::Localization::GetTranslation("Purchase/Gacha") + " " + cost);
    b->SetInteractable(true);
    if (engine::Transform* notify = b->transform()->Find("notify")) notify->gameObject()->SetActive(price == 0);
}

void UI_SkinList::OnTabChange(int index) {
    // The tab order must match the values of SkinListStatus, as the index is cast directly. It is
    // stored first because both refreshes below read it.
    currentListStatus = static_cast<SkinListStatus>(index);
    static const char* const pages[] = {"hat", "cloth", "skateboard"};
    // The range check guards the three-entry array; another index logs nothing but still
    // refreshes.
    if (index >= 0 && index <= 2) AnalyticsManager::LogCustomEvent("show_Shop", {{"page", pages[index]}});
    RefreshView();
    RefreshGachaBtn();
    // Puts the preview back to the saved set, so a skin tried on in one tab does not carry over to
    // the next.
    if (auto* p = playerSkinPreview.get()) p->LoadSavedSet();
}

void UI_SkinList::OnGachaFinish() {
    // A draw can change what is owned, and with it the sort order, the price and the stock, so
    // both the grid and the button are rebuilt.
    RefreshView();
    RefreshGachaBtn();
}

void UI_SkinList::OnStartShow() {
    ViewElementLifeCycle::OnStartShow();
    RefreshView();
}

void UI_SkinList::OnStartLeave() {
    ViewElementLifeCycle::OnStartLeave();
    if (auto* p = playerSkinPreview.get()) p->LoadSavedSet();
}

void UI_SkinList::OnBeforeLeave() {
    ViewElementLifeCycle::OnBeforeLeave();
    // Undoes the disabling for a sold-out kind, so the page's button is not left dead after this
    // screen goes.
    if (auto* b = btnGacha.get()) b->SetInteractable(true);
}

void UI_SkinList::OnChangedPage() {
    ViewElementLifeCycle::OnChangedPage();
    if (auto* views = ViewController::Instance.get())
        btnGacha = engine::Ref<engine::ui::Button>(views->GetViewPageElementComponentByName<engine::ui::Button>(kPage, kDrawButton));
    // Has to follow the lookup above, since it returns at once without a button. Tab changes
    // before this point could not update it either.
    RefreshGachaBtn();
    Relayout();
}

void UI_SkinList::Relayout() {
    if (auto* g = grid.get()) g->Relayout();
}

// The padding and row spacing live in the grid itself, so without one the getters return 0 and the
// setters have no effect.
float UI_SkinList::PaddingTop() const { return grid ? grid->paddingStart : 0.f; }
void UI_SkinList::SetPaddingTop(float v) {
    if (auto* g = grid.get()) g->paddingStart = v;
    Relayout();
}
float UI_SkinList::PaddingBottom() const { return grid ? grid->paddingEnd : 0.f; }
void UI_SkinList::SetPaddingBottom(float v) {
    if (auto* g = grid.get()) g->paddingEnd = v;
    Relayout();
}
float UI_SkinList::SpacingY() const { return grid ? grid->spacing : 0.f; }
void UI_SkinList::SetSpacingY(float v) {
    if (auto* g = grid.get()) g->spacing = v;
    Relayout();
}
void UI_SkinList::SetSpacingX(float v) {
    // Kept here rather than in the grid, which knows only the spacing between rows. BindRow reads
    // it when it places the cells of a row.
    spacingX_ = v;
    Relayout();
}
