// The skin screen through its own buttons: the grid's order and selection, trying on and equipping by a tap,
// the draw button's price, stock and payment (what was drawn is stored once), the shared ad button and the
// preview character following the skins.
#include "ui/skins/UI_SkinList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "meta/services/AnalyticsManager.h"
#include "platform/localization/Localize.h"
#include "ui/common/UI_TabControl.h"
#include "ui/common/UiScreens.h"
#include "ui/skins/PlayerSkinView.h"
#include "ui/testing/EconomyFixture.h"

namespace {

class SkinScreenTest : public ui_testing::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Hooked up before the boot, so events from opening the page are kept too. The handler
        // holds this fixture, which is why TearDown clears it first.
        AnalyticsManager::LogCustomEventImpl = [this](const std::string& name, const AnalyticsParameters&) {
            events.push_back(name);
        };
        BootEconomy();
        ShowFull(UI_SkinList::kPage);
        list = UiScreens::Find<UI_SkinList>();
    }
    void TearDown() override {
        AnalyticsManager::LogCustomEventImpl = nullptr;
        EconomyFixture::TearDown();
    }
    std::vector<std::string> Ids() {
        std::vector<std::string> out;
        for (auto* item : list->shownItems()) out.push_back(item->id);
        return out;
    }
    engine::ui::Button* DrawButton() { return list->btnGacha.get(); }
    std::string DrawLabel() {
        auto* label = DrawButton()->transform()->Find("Label")->gameObject()->GetComponent<platform::Localize>();
        return label->shownText();
    }
    bool Notify() { return DrawButton()->transform()->Find("notify")->gameObject()->activeSelf(); }
    // The frames let the grid be filled with the new tab's items before a test asks for cells.
    void Tab(int index) {
        list->tabControl->ChangeTo(index);
        Frames(3);
    }
    // Goes from the id to its place in the shown items and from there to the cell. An id of
    // another tab gives null, so the tab has to be switched first.
    UI_SkinItem* Cell(const std::string& id) {
        const auto& items = list->shownItems();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->id == id) return list->CellOf(static_cast<int>(i));
        return nullptr;
    }
    // Counts just the unlocked heads of the Normal method. Head_00 is worn from the start and yet
    // not counted, so the count begins at 0 and the first draw makes it 1.
    int OwnedHeads() {
        int n = 0;
        for (auto& h : skins->headDatas) n += h->unlockMethod == PlayerSkinItemData::UnlockMethod::Normal && h->IsUnlock();
        return n;
    }
    std::string Translated(const char* term) { return platform::Localization::GetTranslation(term); }

    std::vector<std::string> events;
    UI_SkinList* list = nullptr;
};

TEST_F(SkinScreenTest, GivenItemsHeadTheGridThenOwnedThenLockedAndTheWornOneIsSelected) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"Head_03", "Head_00", "Head_01", "Head_02"}));
    // Place 1 in the order above is Head_00, the worn head; the selection follows the worn item,
    // not the top of the grid.
    EXPECT_EQ(list->context.SelectedIndex, 1);
    auto* worn = Cell("Head_00");
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE(worn->selectHintEquip->activeSelf());
    EXPECT_FALSE(worn->lockedView->activeSelf());
    EXPECT_TRUE(Cell("Head_01")->lockedView->activeSelf());
    EXPECT_TRUE(Cell("Head_03")->isNew->activeSelf());

    Tab(1);
    EXPECT_EQ(events.back(), "show_Shop");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"BodyPaint_00", "BodyPaint_01"}));
    EXPECT_EQ(list->context.SelectedIndex, 0);
    EXPECT_TRUE(Cell("BodyPaint_01")->typeIcon->gameObject()->activeSelf());
    EXPECT_FALSE(Cell("BodyPaint_01")->isOnHint->activeSelf());
}

TEST_F(SkinScreenTest, ATapTriesALockedItemOnAndEquipsAnOwnedOneAtOnce) {
    PlayerSkinView* preview = list->playerSkinPreview.get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->currentShownHead, "Head_00");
    EXPECT_EQ(preview->headRenderer->gameObject()->layer(), PlayerSkinView::kPreviewLayer);

    // Head_01 is locked: the tap changes what the preview wears and leaves the player's equipped
    // head alone.
    Press(Cell("Head_01")->button.get());
    EXPECT_EQ(preview->currentShownHead, "Head_01");
    EXPECT_EQ(preview->headRenderer->color, skins->GetHeadData("Head_01")->color);
    EXPECT_TRUE(Cell("Head_01")->selectHintPreview->activeSelf());
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_00");
    Tab(1);  // another tab takes the tried-on head off again
    EXPECT_EQ(preview->currentShownHead, "Head_00");

    Tab(0);
    Press(Cell("Head_03")->button.get());
    // Head_03 needs no unlocking, so one tap equips it, stores it and takes its new mark away.
    EXPECT_EQ(skins->playerStatus.CurrentHead(), "Head_03");
    EXPECT_EQ(Stored("__entity.PlayerSkinItemData_Head.Head_03.isNew"), "__bool.False");
    EXPECT_EQ(Stored("__entity.PlayerStatus.__single.head"), "Head_03");
    EXPECT_FALSE(Cell("Head_03")->isNew->activeSelf());
}

TEST_F(SkinScreenTest, ThePagesPictureShowsThePreviewRidersCameraAndFollowsEveryTapAtOnce) {
    PlayerSkinView* preview = list->playerSkinPreview.get();
    ASSERT_NE(preview, nullptr);
    engine::ui::RawImage* picture = list->PreviewPicture();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(preview->previewTexture, nullptr);
    EXPECT_EQ(picture->renderTexture(), preview->previewTexture);
    EXPECT_TRUE(picture->isActiveAndEnabled());
    EXPECT_EQ(picture->color().a, 1.f);
    // The camera films only the preview layer into that texture, in the picture's own shape.
    auto* camera = preview->gameObject()->GetComponentInChildren<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->targetTexture, preview->previewTexture);
    EXPECT_EQ(camera->cullingMask, 1u << PlayerSkinView::kPreviewLayer);
    auto* frame = dynamic_cast<engine::ui::RectTransform*>(picture->transform());
    ASSERT_NE(frame, nullptr);
    // The texture has whole pixels, so its shape can differ slightly from the frame's; hence the
    // tolerance.
    EXPECT_NEAR(static_cast<float>(preview->previewTexture->width()) / static_cast<float>(preview->previewTexture->height()),
                frame->rect().width / frame->rect().height, 0.01f);

    // The member pointer names the renderer that a tab's items paint, so one loop checks head,
    // body and board.
    const struct {
        int tab;
        const char* id;
        engine::Ref<engine::MeshRenderer> PlayerSkinView::*renderer;
        PlayerSkinItemData* item;
    } cases[] = {
        {0, "Head_01", &PlayerSkinView::headRenderer, skins->GetHeadData("Head_01")},
        {1, "BodyPaint_01", &PlayerSkinView::bodyRenderer, skins->GetBodyPaintData("BodyPaint_01")},
        {2, "BoardPaint_00", &PlayerSkinView::boardRenderer, skins->GetBoardPaintData("BoardPaint_00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(c.item, nullptr);
        Tab(c.tab);
        ASSERT_NE(Cell(c.id), nullptr);
        Press(Cell(c.id)->button.get());
        // No frame between the tap and the rider's new look: the next picture already wears it.
        EXPECT_EQ((preview->*c.renderer)->color, c.item->color);
        EXPECT_EQ(picture->renderTexture(), preview->previewTexture);
    }
}

TEST_F(SkinScreenTest, TheDrawButtonTakesThePriceOnceAndStoresTheDrawnHeadOnce) {
    ASSERT_NE(DrawButton(), nullptr);
    // The label shows the cost: sprite 0 with "Free" or a price in coins, sprite 1 for the advert.
    EXPECT_EQ(DrawLabel(), Translated("Purchase/Gacha") + " <sprite=0>" + Translated("Free") + "!");
    EXPECT_TRUE(Notify());

    Press(DrawButton());  // free: no coins, no advert
    Frames(3);
    ASSERT_TRUE(DialogLive());
    EXPECT_EQ(OwnedHeads(), 1);
    TapDialog();
    ASSERT_NE(UI_MessageBox::Current(), nullptr);
    // Button 1 of the box equips the drawn head; button 0, pressed after the second draw, keeps
    // the worn one.
    EXPECT_TRUE(UI_MessageBox::Click(1));  // wear it
    Frames(10);
    const std::string drawn = skins->playerStatus.CurrentHead();
    EXPECT_NE(drawn, "Head_00");
    EXPECT_EQ(Stored("__entity.PlayerSkinItemData_Head." + drawn + ".isUnlock"), "__bool.True");
    // A drawn head was in the grid already as a locked one, so the count stays 4.
    EXPECT_EQ(Ids().size(), 4u);

    // 300 now; one coin short the cost is the advert, and the advert declined draws nothing.
    SetCoins(299);
    // The coins are set from outside the screen, so the button is refreshed by hand before its
    // label is read.
    list->RefreshGachaBtn();
    EXPECT_EQ(DrawLabel(), Translated("Purchase/Gacha") + " <sprite=1>");
    EXPECT_FALSE(Notify());
    ads->answers.push_back(RewardResult::Declined);
    Press(DrawButton());
    Frames(5);
    EXPECT_FALSE(DialogLive());
    EXPECT_EQ(OwnedHeads(), 1);

    SetCoins(300);
    list->RefreshGachaBtn();
    EXPECT_EQ(DrawLabel(), Translated("Purchase/Gacha") + " <sprite=0>300");
    Press(DrawButton());
    Frames(3);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(OwnedHeads(), 2);
    TapDialog();
    UI_MessageBox::Click(0);  // keep the worn head
    Frames(10);
    EXPECT_EQ(skins->playerStatus.CurrentHead(), drawn);

    // Every head owned: sold out, nothing spent by a press, interactable again when the page leaves.
    SetCoins(1000);
    // The two draws unlocked both drawable heads, so the button is off although 1000 coins would
    // pay for another draw.
    EXPECT_FALSE(DrawButton()->interactable());
    EXPECT_EQ(DrawLabel(), Translated("Purchase/SoldOut"));
    // A disabled button takes no press, so the click's handler is called directly to show that it
    // spends nothing itself.
    ui->OnGachaSkinClick(DrawButton());
    Frames(3);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(DialogLive());
    ShowFull("Home");
    // The button may be gone with its page; if it is still there it must be usable again.
    EXPECT_TRUE(DrawButton() == nullptr || DrawButton()->interactable());
}

TEST_F(SkinScreenTest, TheSharedAdButtonWatchesForTheItemOfItsCell) {
    Tab(1);
    Press(Cell("BodyPaint_01")->button.get());  // selected and locked: the ad button comes to its cell
    // One ad button is shared by the cells through a static member and moves to the root of the
    // cell that needs it.
    auto* ad = UI_SkinItem::adBtnInstance.get();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->transform()->parent(), Cell("BodyPaint_01")->btnRoot.get());
    // Three adverts unlock the item. A success is stored at once, so the count reads 1, 2, 3 after
    // the presses.
    for (int watched = 1; watched <= 3; ++watched) {
        ads->answers.push_back(RewardResult::Success);
        Press(ad->GetComponent<engine::ui::Button>());
        Frames(5);
        EXPECT_EQ(Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::GetInt(
                      "__entity.PlayerSkinItemData_BodyPaint.BodyPaint_01.watchAdTimes"),
                  watched);
        // After the third the item is unlocked and the counter no longer matters; before that the
        // label reads "1/3" and "2/3".
        if (watched < 3) {
            EXPECT_EQ(UI_SkinItem::localizationParamsManager->GetParameterValue("time"),
                      "<size=90%>" + std::to_string(watched) + "/3");
        }
    }
    ASSERT_TRUE(DialogLive());
    TapDialog();
    // With the dialog closed the item is worn, with no question box as after a draw.
    EXPECT_EQ(skins->playerStatus.CurrentBody(), "BodyPaint_01");
    EXPECT_EQ(list->playerSkinPreview->currentShownBodyPaint, "BodyPaint_01");
    // Once refreshed, the shared button leaves the cell, whose item no longer needs adverts.
    list->RefreshView();
    EXPECT_NE(ad->transform()->parent(), Cell("BodyPaint_01")->btnRoot.get());
}

// The try-on hint that comes with the first visit leaves every button of the screen free to press (the grid, the
// draw button, the tabs, the bars), also on a taller and on a wider screen.
TEST_F(SkinScreenTest, TheTryOnHintCoversNoButton) {
    ASSERT_TRUE(views->IsOverPageLive("Tutorial_Skin", false));
    ZelkorGames::ViewSystem::ViewElement* hint = views->GetViewPageElementByName("Tutorial_Skin", "Tutorial_SkinPanel");
    ASSERT_NE(hint, nullptr);
    // A 9:16 screen, a taller one and a wider one, since the hint and the buttons can shift
    // against each other as the shape changes.
    for (auto [width, height] : {std::pair{1080, 1920}, {1080, 2400}, {1440, 1920}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        engine::ui::Screen::SetResolution(width, height);
        // The new resolution needs some frames to lay the page out before rectangles are read.
        Frames(3);
        const engine::Rect cover = hint->gameObject()->GetComponent<engine::ui::RectTransform>()->worldRect();
        int buttons = 0;
        for (auto* button : world.FindObjectsOfType<engine::ui::Selectable>()) {
            // The hint's own controls belong to it and are left out.
            if (button->transform()->IsChildOf(hint->transform())) continue;
            ++buttons;
            const engine::Rect r = button->gameObject()->GetComponent<engine::ui::RectTransform>()->worldRect();
            // Two rectangles overlap when they do so on both axes. The comparisons are strict, so
            // a button that starts at 300 where the hint ends at 300 is not covered.
            const bool covered = r.xMin() < cover.xMax() && cover.xMin() < r.xMax() && r.yMin() < cover.yMax() &&
                                 cover.yMin() < r.yMax();
            EXPECT_FALSE(covered) << button->gameObject()->name();
        }
        // Without this the loop would pass on a screen where no button was found.
        EXPECT_GT(buttons, 5);
    }
}

}  // namespace
