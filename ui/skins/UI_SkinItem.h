#pragma once
// One cell of the skin screen's grid: a skin item's picture, lock, new badge, kind icon and selection hints,
// and the grid's one shared ad button while the cell's item can be unlocked by ads.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "ui/common/ScreenFields.h"

class PlayerSkinItemData;
namespace platform {
class LocalizationParamsManager;
}

// The grid's shared context: the selected cell's index in the shown list and the cell click handler.
struct SkinItemContext {
    int SelectedIndex = -1;
    std::function<void(int)> OnCellClicked;
};

class UI_SkinItem : public engine::Cloneable<UI_SkinItem> {
public:
    UI_SkinItem() = default;
    UI_SkinItem(const UI_SkinItem& o)
        : engine::Cloneable<UI_SkinItem>(o),
          lockedColor(o.lockedColor),
          typeIconSprite_Body(o.typeIconSprite_Body),
          typeIconSprite_Board(o.typeIconSprite_Board),
          paths_(o.paths_) {}

    engine::Ref<engine::Transform> btnRoot;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::GameObject> lockedView, lockedBG, isNew;
    engine::Color lockedColor{0.2f, 0.2f, 0.26f, 1.f};
    PlayerSkinItemData* data = nullptr;
    engine::Ref<engine::ui::Button> button;
    bool isOn = false;
    engine::Ref<engine::GameObject> isOnHint;
    engine::Ref<engine::ui::Image> typeIcon;
    std::string typeIconSprite_Body = "Badge_Body", typeIconSprite_Board = "Badge_Board";
    engine::Ref<engine::GameObject> selectHint, selectHintPreview, selectHintEquip;
    // The grid's one ad button with its progress bar and its text's parameters.
    static inline engine::Ref<engine::GameObject> adBtnInstance;
    static inline engine::Ref<engine::ui::Slider> adSlider;
    static inline engine::Ref<platform::LocalizationParamsManager> localizationParamsManager;
    // The shared button's click, for the cell that holds it now.
    static inline engine::Connection adClick;

    // Set by the grid: the shared context and the cell's index in the shown list.
    SkinItemContext* context = nullptr;
    int index = -1;

    void Initialize();
    void UpdateContent(PlayerSkinItemData* itemData);
    void RefreshView();
    void ShowAdBtn(bool show);
    bool IsAdBtnActive() const;
    void SetSelectHint(bool on);
    void OnWatchAdClick();
    void OnClick();

    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    ScreenPaths paths_;
    engine::Connection click_;
};
