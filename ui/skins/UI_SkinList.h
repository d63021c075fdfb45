#pragma once
// The skin screen "Skin": the player's heads, body paints or board paints (one kind per tab) in a grid of
// cells, the preview character that tries on the tapped skin, and the draw button "BtnGacha" of the page with
// the shown kind's price and stock.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TweenSequence.h"
#include "meta/economy/PlayerSkinItemData.h"
#include "ui/common/ScreenFields.h"
#include "ui/skins/UI_SkinItem.h"
#include "viewsystem/ViewElementLifeCycle.h"

class CurrencySystem;
class PlayerSkinData;
class PlayerSkinView;
class UI_TabControl;
namespace engine::ui {
class RawImage;
}

class UI_SkinList : public engine::Cloneable<UI_SkinList, ZelkorGames::ViewSystem::ViewElementLifeCycle>,
                    public ZelkorGames::ViewSystem::IViewElementInjectable {
public:
    static constexpr const char* kPage = "Skin";
    static constexpr const char* kDrawButton = "BtnGacha";
    // Cells in a row of the grid.
    static constexpr int CellGroup = 3;
    static inline UI_SkinList* instance = nullptr;

    UI_SkinList() = default;
    UI_SkinList(const UI_SkinList& o);

    PlayerSkinData* playerSkinData = nullptr;
    CurrencySystem* currencySystem = nullptr;
    engine::Ref<UI_TabControl> tabControl;
    std::string img_head = "Badge_Head", img_body = "Badge_Body", img_board = "Badge_Board";
    SkinListStatus currentListStatus = SkinListStatus::Head;
    engine::Ref<engine::ui::RecycledList> grid;
    engine::Ref<engine::GameObject> cellPrefab;
    engine::Ref<engine::GameObject> adBtnPrefab;
    // The preview character beside the grid, and where its picture shows.
    engine::Ref<PlayerSkinView> playerSkinPreview;
    engine::Ref<engine::Transform> previewRoot;
    SkinItemContext context;
    // The draw button, found on the page each time a page change completes.
    engine::Ref<engine::ui::Button> btnGacha;

    // The raw image under `previewRoot` that shows the preview character's picture (null without one).
    engine::ui::RawImage* PreviewPicture() const;

    // The items of the shown tab, in the order the grid shows them.
    const std::vector<PlayerSkinItemData*>& shownItems() const { return shown_; }
    // The live cell that shows item `index`, or null.
    UI_SkinItem* CellOf(int index) const;

    void RefreshView();
    void RefreshGachaBtn();
    void SetGachaBtnSoldOut();
    void UpdateSelection(int index);
    void OnCellClicked(std::function<void(int)> callback) { context.OnCellClicked = std::move(callback); }
    void DoUpdateData(std::vector<PlayerSkinItemData*> items);
    void OnTabChange(int index);
    void OnGachaFinish();

    float PaddingTop() const;
    void SetPaddingTop(float v);
    float PaddingBottom() const;
    void SetPaddingBottom(float v);
    float SpacingY() const;
    void SetSpacingY(float v);
    float SpacingX() const { return spacingX_; }
    void SetSpacingX(float v);

    void OnStartShow() override;
    void OnStartLeave() override;
    void OnBeforeLeave() override;
    void OnChangedPage() override;

    void Awake() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& fields) override;

private:
    void BindRow(engine::ui::RectTransform& row, int rowIndex);
    engine::Vector2 PreviewPictureSize() const;
    void ShowPreviewPicture();
    void Relayout();

    ScreenPaths paths_;
    std::vector<PlayerSkinItemData*> shown_;
    engine::Connection tabChanged_;
    std::shared_ptr<engine::ui::TweenSequence> btnPop_;
    float spacingX_ = 24.f;
};
