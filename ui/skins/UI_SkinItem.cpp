/*
 * Draws one cell of the skin grid and passes its clicks on. The list sets the context and index
 * and then calls UpdateContent, which stores the item, works out whether the cell is selected and
 * has RefreshView repaint it. The ad button, its slider and its text parameters are static, so the
 * cells share one set, and ShowAdBtn moves the button in or gives it up. Configure has to come
 * before Awake, whose bindings use the paths read there.
 */
#include "ui/skins/UI_SkinItem.h"

#include <nlohmann/json.hpp>

#include "engine/render/ui/SpriteLibrary.h"
#include "meta/economy/PlayerSkinItemData.h"
#include "platform/localization/Localize.h"

namespace {

const engine::ui::Sprite* SpriteNamed(const std::string& name) {
    return name.empty() ? nullptr : engine::render::ui::SpriteLibrary::Shared().Find(name);
}

void Show(engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}

}  // namespace

void UI_SkinItem::Configure(const nlohmann::json& fields) {
    paths_.Read(fields, {"btnRoot", "icon", "lockedView", "lockedBG", "isNew", "button", "isOnHint", "typeIcon",
                         "selectHint", "selectHintPreview", "selectHintEquip"});
    screen_fields::Read(fields, "lockedColor", lockedColor);
    screen_fields::Read(fields, "typeIconSprite_Body", typeIconSprite_Body);
    screen_fields::Read(fields, "typeIconSprite_Board", typeIconSprite_Board);
}

void UI_SkinItem::Awake() {
    paths_.Bind(*this, "btnRoot", btnRoot);
    paths_.Bind(*this, "icon", icon);
    paths_.Bind(*this, "lockedView", lockedView);
    paths_.Bind(*this, "lockedBG", lockedBG);
    paths_.Bind(*this, "isNew", isNew);
    paths_.Bind(*this, "button", button);
    paths_.Bind(*this, "isOnHint", isOnHint);
    paths_.Bind(*this, "typeIcon", typeIcon);
    paths_.Bind(*this, "selectHint", selectHint);
    paths_.Bind(*this, "selectHintPreview", selectHintPreview);
    paths_.Bind(*this, "selectHintEquip", selectHintEquip);
    // Must follow the bindings, because Initialize connects to `button` and does nothing while
    // that is null.
    Initialize();
}

void UI_SkinItem::OnDestroy() {
    click_.Disconnect();
    // The shared button outlives the cell that holds it.
    if (auto* ad = adBtnInstance.get(); ad && btnRoot && ad->transform()->parent() == btnRoot.get())
        ad->transform()->SetParent(nullptr, false);
}

void UI_SkinItem::Initialize() {
    click_.Disconnect();
    if (auto* b = button.get()) click_ = b->onClick.Connect([this] { OnClick(); });
}

void UI_SkinItem::OnClick() {
    if (context && context->OnCellClicked) context->OnCellClicked(index);
    // Read after the handler on purpose: selecting a cell rebinds the grid, and UpdateContent is
    // what sets `isOn`. A second tap on the selected cell applies the skin again.
    if (!isOn || !data) return;
    data->ApplySkin();
    RefreshView();  // an owned item loses its new badge at once
}

void UI_SkinItem::UpdateContent(PlayerSkinItemData* itemData) {
    data = itemData;
    // Selection is matched by position, not by item, so `context` and `index` must be set before
    // this call.
    isOn = context && context->SelectedIndex == index;
    RefreshView();
}

bool UI_SkinItem::IsAdBtnActive() const {
    return data && (isOn || data->watchAdTimes > 0) && data->IsAvailableAdUnlock() && !data->IsUnlock();
}

void UI_SkinItem::RefreshView() {
    if (!data) return;
    const bool locked = !data->IsUnlock();
    if (auto* i = icon.get()) {
        i->SetSprite(SpriteNamed(data->itemSprite));
        // Our item pictures are white shapes: the item's own colour is its picture.
        i->SetColor(locked ? lockedColor : data->color);
    }
    if (auto* t = typeIcon.get()) {
        const SkinListStatus kind = data->Kind();
        t->gameObject()->SetActive(kind != SkinListStatus::Head);
        if (kind == SkinListStatus::Body) t->SetSprite(SpriteNamed(typeIconSprite_Body));
        if (kind == SkinListStatus::Board) t->SetSprite(SpriteNamed(typeIconSprite_Board));
    }
    Show(lockedView, locked);
    Show(lockedBG, locked);
    Show(isNew, data->IsNew());
    if (isOn) {
        const int watched = data->watchAdTimes, required = data->requireAdTimes;
        // Only the selected cell writes here, since the bar is shared. One of three ads watched
        // gives about 0.33 and the text "1/3"; a requirement of 0 gives 0 instead of a division by
        // zero.
        if (auto* s = adSlider.get()) s->SetValue(required > 0 ? static_cast<float>(watched) / static_cast<float>(required) : 0.f);
        if (auto* p = localizationParamsManager.get())
            p->SetParameterValue("time", "<size=90%>" + std::to_string(watched) + "/" + std::to_string(required), false);
    }
    ShowAdBtn(IsAdBtnActive());
    SetSelectHint(isOn);
}

void UI_SkinItem::ShowAdBtn(bool show) {
    auto* ad = adBtnInstance.get();
    auto* root = btnRoot.get();
    if (!ad || !root) return;
    if (show) {
        ad->transform()->SetParent(root, false);
        ad->SetActive(true);
        if (auto* b = ad->GetComponent<engine::ui::Button>()) {
            // The one button always acts for the item of the cell that holds it.
            engine::Ref<UI_SkinItem> self(this);
            // The connection is static as well, so this drops the handler of the cell that held
            // the button before; otherwise one tap could also act for that cell's item.
            adClick.Disconnect();
            adClick = b->onClick.Connect([self] {
                if (auto* s = self.get()) s->OnWatchAdClick();
            });
        }
    } else if (ad->transform()->parent() == root) {
        // Reached only by the cell that holds the button, so other cells refreshing with false
        // can't take it away from its holder.
        ad->transform()->SetParent(nullptr, false);
        ad->SetActive(false);
    }
}

void UI_SkinItem::SetSelectHint(bool on) {
    // A cell without data counts as not owned. When selected, exactly one of the equip and preview
    // hints is on.
    const bool owned = data && data->IsUnlock();
    Show(selectHint, on);
    Show(selectHintEquip, on && owned);
    Show(selectHintPreview, on && !owned);
    Show(isOnHint, on);
}

void UI_SkinItem::OnWatchAdClick() {
    if (!data) return;
    engine::Ref<UI_SkinItem> self(this);
    // The callback holds a Ref, not `this`, because the cell may be gone when the unlock reports
    // back. If the cell was rebound meanwhile, RefreshView simply repaints the item it shows by
    // then.
    data->UnlockByAd([self] {
        if (auto* s = self.get()) s->RefreshView();
    });
}
