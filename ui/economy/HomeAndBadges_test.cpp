// Notify badges by their rules, and the home screen's parts: the header's pinned tabs (alone and on the song
// list's own page, scrolled), the lucky-draw button's count and the side buttons that make way on the store.
#include "ui/economy/UI_HomeParts.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/songs/RuntimeSongData.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "ui/economy/UI_NotifySceneObject.h"
#include "ui/economy/UI_StoreDailyItem.h"
#include "ui/economy/UI_StoreScrollView.h"
#include "ui/songs/UI_SongListFull.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

// Boots the controller with just the coin and lucky draw data and offers helpers that build badges
// and bare UI objects by hand, so a rule can be tested without its page.
class HomeAndBadgesTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The coin entry has to be in the asset before Boot receives it.
        currencyAsset.datas.emplace_back(Currency::Type::Coin);
        Boot({&currencyAsset, &luckyAsset});
        // The tests change the system the controller hands out, since that is the one in use after
        // the boot, and do not touch luckyAsset again.
        lucky = ApplicationController::Instance->GetDataAssetLifeCycle<LuckyDrawSystem>();
        ASSERT_NE(lucky, nullptr);
    }
    void TearDown() override {
        // The list of shown badges is static and outlives a test. Without the clearing, a later
        // test would start with this one's badges, and the test that counts the entries would
        // fail.
        UI_NotifySceneObject::avaliableNotify().clear();
        ScreenFixture::TearDown();
    }
    // Makes sure there is a RectTransform, so callers can use GetComponent on the result without a
    // null check. With no parent the object stands at the root.
    engine::GameObject* Object(const char* name, engine::Transform* parent = nullptr) {
        engine::GameObject* go = world.CreateGameObject(name, parent);
        engine::ui::EnsureRectTransform(*go);
        return go;
    }
    // A shown badge of that kind with one dot; with a gift of the store on its object when asked.
    UI_NotifySceneObject* Badge(NotifyType kind, bool withGift = false) {
        engine::GameObject* go = Object("badge");
        // The object stays inactive while its components are added and filled, so that nothing
        // wakes up with half of its fields set.
        go->SetActive(false);
        if (withGift) {
            auto* gift = go->AddComponent<UI_StoreDailyItem>();
            // The counter gives every gift an id of its own (badge1, badge2 and so on), so a gift
            // taken in one case is not the gift of the next.
            gift->id = "badge" + std::to_string(++gifts);
            gift->isRequireAds = false;
        }
        auto* badge = go->AddComponent<UI_NotifySceneObject>();
        badge->notifyType = kind;
        // The second slot is left empty on purpose: the badge has to cope with an unlinked object
        // in its list.
        badge->notifySceneObjects = {engine::Ref<engine::GameObject>(Object("dot", go->transform())), {}};
        go->SetActive(true);
        // No page shows this badge, so the call a page would make is made here. It is what makes
        // the badge follow a refresh.
        badge->OnBeforeShow();
        return badge;
    }
    // Reads the dot's own flag, so an inactive parent does not change the answer.
    static bool Dot(UI_NotifySceneObject* b) { return b->notifySceneObjects[0]->activeSelf(); }

    CurrencySystem currencyAsset;
    LuckyDrawSystem luckyAsset;
    LuckyDrawSystem* lucky = nullptr;
    int gifts = 0;
};

TEST_F(HomeAndBadgesTest, BadgesFollowTheirRules) {
    enum class Setup { Nothing, DrawsLeft, NoDrawsLeft, GiftWaiting, GiftTaken, StoreWithGift };
    struct Case {
        const char* name;
        NotifyType kind;
        Setup setup;
        bool shown;
    };
    // The Song case has a waiting gift on its object and must still stay dark: a gift lights only
    // the kinds whose rule asks for one. The store case stands last because its page stays up once
    // shown.
    const Case cases[] = {
        {"no rule", NotifyType::None, Setup::Nothing, false},
        {"a kind without a rule", NotifyType::Song, Setup::GiftWaiting, false},
        {"draws left", NotifyType::LuckyDraw, Setup::DrawsLeft, true},
        {"no draws left", NotifyType::LuckyDraw, Setup::NoDrawsLeft, false},
        {"a gift badge without a gift", NotifyType::Store_Daily_Item, Setup::Nothing, false},
        {"a gift that waits", NotifyType::Store_Daily_Item, Setup::GiftWaiting, true},
        {"a gift taken today", NotifyType::Store_Daily_Item, Setup::GiftTaken, false},
        {"the store with a gift waiting", NotifyType::Store, Setup::StoreWithGift, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three entries use up the day's three draws; an empty list leaves all of them.
        lucky->alreadyDrawPrize = c.setup == Setup::NoDrawsLeft ? std::vector<std::int32_t>{1, 2, 3} : std::vector<std::int32_t>{};
        // Here the waiting gift comes from the store page itself, so the badge gets none on its
        // own object.
        if (c.setup == Setup::StoreWithGift) ShowFull(UI_StoreScrollView::kPage);
        const bool gift = c.setup == Setup::GiftWaiting || c.setup == Setup::GiftTaken;
        auto* badge = Badge(c.kind, gift);
        if (c.setup == Setup::GiftTaken) badge->GetComponent<UI_StoreDailyItem>()->ResetOpenDateTime();
        badge->ApplyNotify(!c.shown);  // the opposite first, so the refresh must set it
        // The refresh also reaches the badges of earlier cases, which are still in the list; only
        // the newest one's dot is checked.
        UI_NotifySceneObject::Refresh();
        EXPECT_EQ(Dot(badge), c.shown);
    }
}

// Every kind of badge that has a rule stands on the screens that lead to what it announces: the lobby's
// navigation tabs, the side buttons' lucky draw, the skin screen's three kind tabs and the store's gifts.
TEST_F(HomeAndBadgesTest, EveryBadgeWithARuleIsPlacedOnItsScreen) {
    struct Case {
        const char* page;
        bool overlay;
        std::vector<NotifyType> kinds;
    };
    const Case cases[] = {
        {"Result", false, {NotifyType::LuckyDraw}},
        {"NavigationBar", true, {NotifyType::SongList, NotifyType::Skin, NotifyType::Store}},
        {"Skin", false, {NotifyType::Skin_Head, NotifyType::Skin_Body, NotifyType::Skin_Board}},
        {"Store", false, {NotifyType::Store_Daily_Item}},
    };
    for (const Case& c : cases) {
        if (c.overlay) ShowOverlay(c.page);
        else ShowFull(c.page);
        std::set<NotifyType> shown;
        // An entry may refer to a destroyed badge, hence the null test. A badge whose first object
        // is not linked does not count, since it would have nothing to show.
        for (const auto& badge : UI_NotifySceneObject::avaliableNotify())
            if (badge && !badge->notifySceneObjects.empty() && badge->notifySceneObjects[0]) shown.insert(badge->notifyType);
        // Only missing kinds fail. Further kinds in the list, such as those of a page shown
        // earlier, are accepted.
        for (NotifyType kind : c.kinds) EXPECT_TRUE(shown.count(kind)) << c.page << " has no badge of kind " << static_cast<int>(kind);
    }
}

TEST_F(HomeAndBadgesTest, OnlyShownBadgesFollowARefreshAndGoneOnesAreDropped) {
    // With no draw taken the rule lights every lucky draw badge, so a dot that stays dark after
    // the refresh can only mean that its badge was not asked.
    lucky->alreadyDrawPrize.clear();
    auto* shown = Badge(NotifyType::LuckyDraw);
    auto* gone = Badge(NotifyType::LuckyDraw);
    auto* left = Badge(NotifyType::LuckyDraw);
    left->OnBeforeLeave();
    world.Destroy(gone->gameObject());
    // The frame lets the destruction take effect, so the refresh meets an entry whose badge is
    // gone.
    Frame();
    shown->ApplyNotify(false);
    left->ApplyNotify(false);
    UI_NotifySceneObject::Refresh();
    EXPECT_TRUE(Dot(shown));
    EXPECT_FALSE(Dot(left));  // keeps the state of its last evaluation while it is away
    // One entry of three is left: the badge that left its page and the destroyed one are both out
    // of the list.
    EXPECT_EQ(UI_NotifySceneObject::avaliableNotify().size(), 1u);
}

TEST_F(HomeAndBadgesTest, TheHeaderPinsTheTabsOncePerCrossing) {
    // A list 1000 high; the tabs' place sits 300 below the header's top, the pin 100 below the screen's top.
    engine::GameObject* root = Object("home");
    // Inactive until every reference is set, so the header never starts with missing links.
    root->SetActive(false);
    auto* rootRect = root->GetComponent<engine::ui::RectTransform>();
    rootRect->SetSizeDelta({1080.f, 1000.f});
    engine::GameObject* scrollObject = Object("list", root->transform());
    // The list's height turns a position in viewports into a distance: at 0.25 the header moves
    // 0.25 × 1000 = 250 up.
    scrollObject->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({1080.f, 1000.f});
    auto* scroll = scrollObject->AddComponent<engine::ui::ScrollRect>();
    engine::GameObject* top = Object("top", root->transform());
    engine::GameObject* place = Object("place", top->transform());
    place->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.f, -300.f});
    engine::GameObject* pin = Object("pin", root->transform());
    pin->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.f, -100.f});
    // The tabs begin under their place in the header, which is the unpinned state.
    engine::GameObject* tabs = Object("tabs", place->transform());
    auto* header = root->AddComponent<UI_HomeScrollView>();
    header->songScroll = engine::Ref<engine::ui::ScrollRect>(scroll);
    header->topRect = engine::Ref<engine::ui::RectTransform>(top->GetComponent<engine::ui::RectTransform>());
    header->tabLocation = engine::Ref<engine::ui::RectTransform>(place->GetComponent<engine::ui::RectTransform>());
    header->tabLocationFloat = engine::Ref<engine::ui::RectTransform>(pin->GetComponent<engine::ui::RectTransform>());
    header->tabs = engine::Ref<engine::ui::RectTransform>(tabs->GetComponent<engine::ui::RectTransform>());
    root->SetActive(true);

    struct Step {
        float value;  // the list's position in viewports
        float headerY;
        engine::GameObject* parent;
    };
    // The place lies at -300 plus the header's move, the pin at -100. At 0.25 the place is at -50,
    // above the pin, so the tabs are pinned; at 0.2 both are at -100 and the parent stays as it
    // was; at 0.15 the place is at -150 and the tabs return.
    const Step steps[] = {
        {0.f, 0.f, place}, {0.1f, 100.f, place},  {0.2f, 200.f, place},  // level with the pin: no change
        {0.25f, 250.f, pin}, {0.5f, 500.f, pin},  {0.15f, 150.f, place}, {0.f, 0.f, place},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        header->SongScrollOnValueChanged(s.value);
        EXPECT_FLOAT_EQ(header->topRect->anchoredPosition().y, s.headerY);
        EXPECT_EQ(tabs->transform()->parent(), s.parent->transform());
        // After a change of parent the tabs must sit exactly on the new one; keeping their old
        // world position would leave an offset here.
        EXPECT_FLOAT_EQ(tabs->transform()->localPosition().x, 0.f);
        EXPECT_FLOAT_EQ(tabs->transform()->localPosition().y, 0.f);
    }
}

TEST_F(HomeAndBadgesTest, TheLuckyDrawButtonCountsTheDrawsLeft) {
    const engine::Color full{0.2f, 0.8f, 0.4f, 1.f}, empty{0.4f, 0.4f, 0.4f, 1.f};
    // The text is three minus the entries, never below zero: two drawn give "1", and five still
    // give "0".
    const std::pair<int, const char*> cases[] = {{0, "3"}, {2, "1"}, {3, "0"}, {5, "0"}};
    engine::GameObject* go = Object("luckyDraw");
    auto* button = go->AddComponent<UI_HomeLuckyDraw>();
    button->luckyDrawSystem = lucky;
    button->countText = engine::Ref<engine::ui::Text>(Object("count", go->transform())->AddComponent<engine::ui::Text>());
    button->countBG = engine::Ref<engine::ui::Image>(Object("bg", go->transform())->AddComponent<engine::ui::Image>());
    button->countBGColor = full;
    button->countBGColorEmpty = empty;
    for (auto [drawn, shown] : cases) {
        SCOPED_TRACE(drawn);
        // Every entry is the same prize, so it is the number of entries that counts and not which
        // prizes they are.
        lucky->alreadyDrawPrize.assign(static_cast<std::size_t>(drawn), 1);
        button->OnStartShow();
        EXPECT_EQ(button->countText->text(), shown);
        // The empty colour goes with a shown "0", so it also holds for more entries than the day
        // has draws.
        EXPECT_EQ(button->countBG->color(), std::string(shown) == "0" ? empty : full);
    }
}

// The header on the home page itself: the first row starts under it, it scrolls away with the list, and the
// sort tabs stop under the top bar once their place has passed it, until the list comes back down.
TEST_F(HomeAndBadgesTest, OnTheSongListPageTheHeaderScrollsWithTheListAndPinsTheTabs) {
    SongSaveDataManager songs;
    for (int i = 0; i < 12; ++i) {
        auto song = std::make_shared<RuntimeSongData>();
        song->id = "song" + std::to_string(i);
        song->songSaveDataManager = &songs;
        song->metadata.imagePath = song->id + ".png";
        song->metadata.audioPath = song->id + ".wav";
        song->isUnlockByDefault = true;
        songs.songDatas.push_back(song);
    }
    songs.IsInit = true;
    // The page is not shown yet, so the search has to include inactive objects. The list needs its
    // songs before ShowFull, which fills the rows.
    auto* list = world.FindObjectsOfType<UI_SongListFull>(true).front();
    list->songDataManager = &songs;
    ShowFull("SongList_Full");
    auto* header = Find<UI_HomeScrollView>();
    ASSERT_NE(header, nullptr);
    // The links come from the page's own data. They are checked before the header is used, because
    // the lines below follow them without a test.
    for (bool linked : {bool(header->ui_SongListFull), bool(header->topRect), bool(header->songScroll),
                        bool(header->tabs), bool(header->tabLocation), bool(header->tabLocationFloat),
                        bool(header->btnSkin)})
        ASSERT_TRUE(linked);
    ASSERT_EQ(header->ui_SongListFull.get(), list);
    ASSERT_EQ(list->DataCount(), 12);
    const float height = header->topRect->rect().height;
    // The list keeps the header's height free at its top, so the first row starts right under the
    // header.
    EXPECT_FLOAT_EQ(list->PaddingTop(), height);
    auto headerBottom = [&] { return header->topRect->worldRect().yMin(); };
    // Where the first row's top is, from the first row still kept on screen.
    auto firstRowTop = [&] {
        // Once the first row has scrolled away it has no cell, so its top is worked out from the
        // first row that has one. With cells of 200 and gaps of 20, row 3 would add 3 × 220 = 660
        // to its own top. With no cell at all the answer is 0.
        for (int i = 0; i < list->DataCount(); ++i)
            if (auto* cell = list->list->CellFor(i))
                return cell->worldRect().yMax() + static_cast<float>(i) * (list->CellSize() + list->Spacing());
        return 0.f;
    };
    // Both heights are taken before any scrolling, since the place moves with the header
    // afterwards.
    const float place = header->tabLocation->position().y;  // at rest
    const float pin = header->tabLocationFloat->position().y;
    ASSERT_GT(pin, place);
    // A distance between world positions is used as a scroll offset, which holds only while one
    // canvas unit equals one world unit.
    const float pinsAt = pin - place;  // the scroll that brings the tabs' place up to the pin

    struct Step {
        float scroll;
        bool pinned;
    };
    // Goes 10 to either side of the threshold on the way up. On the way down the tabs must still
    // be pinned at 20 past it and be free again at 40 before it.
    const Step steps[] = {{0.f, false},         {pinsAt - 10.f, false}, {pinsAt + 10.f, true}, {pinsAt + 400.f, true},
                          {pinsAt + 20.f, true}, {pinsAt - 40.f, false}, {0.f, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scroll);
        // Moves the content directly, without a drag; the frame after it lets the header and the
        // rows follow.
        header->songScroll->SetContentPosition({0.f, s.scroll});
        Frame();
        EXPECT_FLOAT_EQ(header->songScroll->contentPosition().y, s.scroll);
        EXPECT_FLOAT_EQ(header->topRect->anchoredPosition().y, s.scroll);
        EXPECT_NEAR(firstRowTop(), headerBottom(), 0.5f);
        EXPECT_EQ(header->tabs->parent(), s.pinned ? header->tabLocationFloat.get() : header->tabLocation.get());
        // Pinned tabs keep the pin's height however far the list goes; free ones rise with their
        // place by the full scroll.
        EXPECT_NEAR(header->tabs->position().y, s.pinned ? pin : place + s.scroll, 0.5f);
    }

    // The header's skin button leads to the skin page.
    header->btnSkin->Press();
    // The page change takes some frames, so the current page is read only after them.
    Frames(10);
    EXPECT_EQ(views->currentViewPage->name, "Skin");
}

}  // namespace
