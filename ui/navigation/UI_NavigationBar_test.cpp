/*
 * Checks the bar at three depths: a bare bar with no tabs bound, for the answers of GoToPage and
 * the swipe calls; the bar from its template, for heights, colours and widths; and presses on the
 * tabs of the lobby. One further test covers the song bar's loading view on the same pages. Page
 * changes need several frames to finish, so the tests run Frames between a call and the page they
 * expect, while currentIndex moves within the call itself.
 */
#include "ui/navigation/UI_NavigationBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/localization/Localization.h"
#include "platform/localization/Localize.h"
#include "engine/input/Input.h"
#include "ui/songs/UI_AISongBar.h"
#include "ui/testing/ScreenFixture.h"
#include "viewsystem/testing/ViewSystemFixture.h"

namespace {

using ZelkorGames::ViewSystem::ViewController;

// Bars in these tests are added to an empty object and get no paths, so NavBtns stays empty and
// only the index, the page and the hint calls can be seen.
class LobbyPagesTest : public ZelkorGames::ViewSystem::testing::ViewSystemFixture {
protected:
    // The song bar's texts are terms: the tables come from the source tree, wherever the test runs.
    void SetUp() override {
        ViewSystemFixture::SetUp();
        platform::Localization::Load(std::string(TUNEWAY_SOURCE_ASSETS) + "/terms");
    }
    // Has to run before a bar is created: the bar's Awake connects to page changes only when a
    // controller exists. "WorkshopLoading" and "Setting" are full pages without a tab.
    ViewController* Boot() {
        for (const char* name : {"SongList_Full", "Skin", "Workshop", "Store", "WorkshopLoading", "Setting"}) {
            Template(name);
            AddItem(Page(name), name);
        }
        Template("Box");
        AddItem(Page("Box", ZelkorGames::ViewSystem::ViewPageType::Overlay), "Box");
        return Controller();
    }
    void TearDown() override {
        // The hooks are static and capture a test's local variables by reference; left set, a
        // GoToPage in the next test would write to variables that are gone.
        UI_NavigationBar::slideHint = {};
        ViewSystemFixture::TearDown();
    }
    std::string Current(ViewController* vc) const { return vc->currentViewPage ? vc->currentViewPage->name : ""; }
};

TEST_F(LobbyPagesTest, GoToPageSwitchesTabAndFullPage) {
    ViewController* vc = Boot();
    auto* bar = world.CreateGameObject("nav")->AddComponent<UI_NavigationBar>();
    EXPECT_EQ(bar->currentIndex, 1);

    // The bar starts at 1, so this is a real change to tab 0, and the index is checked before a
    // single frame has run.
    EXPECT_TRUE(bar->GoToPage("SongList_Full"));
    EXPECT_EQ(bar->currentIndex, 0);
    EXPECT_FALSE(bar->GoToPage("Workshop"));  // a change is still running
    // Lets the running change end; without it the next GoToPage would be refused as the one above
    // was.
    Frames(5);
    EXPECT_EQ(Current(vc), "SongList_Full");

    EXPECT_TRUE(bar->GoToPage("Workshop"));
    Frames(5);
    EXPECT_EQ(Current(vc), "Workshop");
    EXPECT_EQ(bar->currentIndex, 2);

    // The current tab shows its page again but reports no change.
    EXPECT_FALSE(bar->GoToPage(2));
    // 4 is one past the last tab and -1 one before the first; both are turned away by the range
    // check.
    EXPECT_FALSE(bar->GoToPage(4));
    EXPECT_FALSE(bar->GoToPage(-1));
}

TEST_F(LobbyPagesTest, UnknownPageNameGoesToTheSongList) {
    engine::LogCapture capture;
    EXPECT_EQ(UI_NavigationBar::GetIndexWithPageName("Skin"), 1);
    // 0 is also the song list's true index, so only the logged error tells a miss from a hit.
    EXPECT_EQ(UI_NavigationBar::GetIndexWithPageName("Nowhere"), 0);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Page Name Not Found!"));
    EXPECT_TRUE(capture.Contains("GetIndexWithPageName：Skin / 1"));
    EXPECT_EQ(UI_NavigationBar::navPageNames(),
              (std::vector<std::string>{"SongList_Full", "Skin", "Workshop", "Store"}));
}

// The bar's answers with the figures of its four tabs: each step starts from the tab the one before left.
TEST_F(LobbyPagesTest, GoToPageAndSwipeTargetsAtBothEnds) {
    ViewController* vc = Boot();
    auto* bar = world.CreateGameObject("nav")->AddComponent<UI_NavigationBar>();
    // Counted over the whole run and never reset, so each step's figure includes all the calls
    // before it.
    int tweenBacks = 0;
    UI_NavigationBar::slideHint.tweenBack = [&] { ++tweenBacks; };
    engine::LogCapture capture;
    struct Step {
        const char* what;
        std::function<bool()> call;
        bool result;
        int index;
        const char* page;
        int tweenBacks;
    };
    // A change that starts adds one hint call, made inside GoToPage, and a swipe at an end adds
    // one, made by the swipe method. "same tab" adds none because GoToPage returns before the
    // hint, so the count stays at 3 and reaches 4 with "by index".
    const Step steps[] = {
        {"unknown name", [&] { return bar->GoToPage("SettingWindow"); }, true, 0, "SongList_Full", 1},
        {"previous at 0", [&] { return bar->MoveToPerious(); }, false, 0, "SongList_Full", 2},
        {"next", [&] { return bar->MoveToNext(); }, true, 1, "Skin", 3},
        {"same tab", [&] { return bar->GoToPage("Skin"); }, false, 1, "Skin", 3},
        {"by index", [&] { return bar->GoToPage(3); }, true, 3, "Store", 4},
        {"next at 3", [&] { return bar->MoveToNext(); }, false, 3, "Store", 5},
        {"previous", [&] { return bar->MoveToPerious(); }, true, 2, "Workshop", 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.call(), step.result);
        // Each change must finish before the next step, or that step would be refused for the
        // transition and not for the reason under test.
        Frames(5);
        EXPECT_EQ(bar->currentIndex, step.index);
        EXPECT_EQ(Current(vc), step.page);
        EXPECT_EQ(tweenBacks, step.tweenBacks);
    }
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Page Name Not Found!"));
}

// Pages changed without the bar (the own-song flow, the back key) move its selection, so the next swipe goes
// to the tab beside the page shown.
TEST_F(LobbyPagesTest, SelectionFollowsPagesChangedDirectly) {
    ViewController* vc = Boot();
    auto* bar = world.CreateGameObject("nav")->AddComponent<UI_NavigationBar>();
    // "Setting" has no tab, so the index stays at the 2 that "Workshop" left; the other three move
    // it to their own place.
    const std::pair<const char*, int> changes[] = {{"Workshop", 2}, {"Setting", 2}, {"SongList_Full", 0}, {"Store", 3}};
    for (const auto& [page, index] : changes) {
        vc->ChangePage(page);
        Frames(5);
        EXPECT_EQ(bar->currentIndex, index) << page;
        // The method answers true for a page outside the tabs, so "Setting" is the one entry
        // expected to give true.
        EXPECT_EQ(bar->CheckIsInAvaliablePage(), std::string(page) == "Setting") << page;
    }
    // Starts from "Store" at 3, a tab the bar was never told to select, and so has to land on 2.
    EXPECT_TRUE(bar->MoveToPerious());
    Frames(5);
    EXPECT_EQ(Current(vc), "Workshop");
}

TEST_F(LobbyPagesTest, SlideStateIsNotAvailableTowardsAMissingTab) {
    Boot();
    auto* bar = world.CreateGameObject("nav")->AddComponent<UI_NavigationBar>();
    // An optional tells "the hook was not called" from "called with false"; an empty one equals
    // neither expected value.
    std::optional<bool> notAvailable;
    UI_NavigationBar::slideHint.setNotAvailable = [&](bool v) { notAvailable = v; };
    struct Case {
        int index;
        float dir;
        bool expected;
    };
    // A finger moving right (dir > 0) asks for the previous tab, moving left for the next.
    for (const Case c : {Case{0, 1.f, true}, Case{0, -1.f, false}, Case{3, -1.f, true}, Case{3, 1.f, false}, Case{1, 0.f, false}}) {
        // Set directly, since the answer depends on the index and the direction and not on the
        // page shown. Index 0 with dir 1 finds no previous tab and expects true; dir 0 asks for
        // neither side and expects false.
        bar->currentIndex = c.index;
        notAvailable.reset();
        bar->RefreshSlideState(c.dir);
        EXPECT_EQ(notAvailable, c.expected) << c.index << " " << c.dir;
    }
}

TEST_F(LobbyPagesTest, TabTapsAreIgnoredWhileAnOverlayIsLive) {
    ViewController* vc = Boot();
    auto* bar = world.CreateGameObject("nav")->AddComponent<UI_NavigationBar>();
    auto* btn = world.CreateGameObject("tab")->AddComponent<UI_NavBtn>();
    // Bar and index are set by hand because this tab is not in the bar's list, so the bar's Awake
    // never reaches it. No click is connected either, hence the direct OnClick calls.
    btn->bar = engine::Ref<UI_NavigationBar>(bar);
    btn->Index = 3;
    vc->ShowOverlayViewPage("Box");
    Frames(5);
    btn->OnClick();
    Frames(5);
    // 1 is the index the bar started with, so the tap changed nothing.
    EXPECT_EQ(bar->currentIndex, 1);
    vc->LeaveOverlayViewPage("Box");
    // The overlay has to be out of the controller's current list before the tap, or it would hold
    // the tab again.
    Frames(10);
    btn->OnClick();
    Frames(5);
    EXPECT_EQ(bar->currentIndex, 3);
    EXPECT_EQ(Current(vc), "Store");
}

TEST_F(LobbyPagesTest, SongBarLoadingViewShowsCancelAfterFourSeconds) {
    ViewController* vc = Boot();
    auto* songBar = world.CreateGameObject("aisong")->AddComponent<UI_AISongBar>();
    engine::GameObject* cancel = world.CreateGameObject("cancel");
    songBar->btnCancelLoading = engine::Ref<engine::ui::Button>(cancel->AddComponent<engine::ui::Button>());
    engine::GameObject* progress = world.CreateGameObject("progress");
    auto* progressText = progress->AddComponent<engine::ui::Text>();
    songBar->progressText = engine::Ref<platform::Localize>(progress->AddComponent<platform::Localize>());

    songBar->SwitchToLoadingView();
    EXPECT_EQ(progressText->text(), "15.00%");
    EXPECT_FALSE(cancel->activeSelf());
    Frames(10, 0.3f);  // 3 s
    EXPECT_EQ(Current(vc), "WorkshopLoading");
    EXPECT_FALSE(cancel->activeSelf());
    // Brings the total to 15 * 0.3 = 4.5 s. Hidden at 3 s and shown now, the button must have
    // appeared in between.
    Frames(5, 0.3f);
    EXPECT_TRUE(cancel->activeSelf());

    // The fraction is shown as a percentage with two decimals: 0.8234 becomes 82.34%.
    songBar->OnLoadCustomProgressUpdate(0.8234f);
    EXPECT_EQ(progressText->text(), "82.34%");
    songBar->SwitchToNormalView();
    Frames(5);
    EXPECT_EQ(Current(vc), "Workshop");
    EXPECT_FALSE(cancel->activeSelf());
}

// The bar from its template on the lobby's pages.
class NavigationBarLayoutTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A pointer left down by another test would make the bar snap to its target, and the
        // easing could not be measured.
        engine::Input::Reset();
        Boot();
        ShowFull("SongList_Full");
        bar = Find<UI_NavigationBar>();
    }
    void TearDown() override {
        engine::Input::Reset();
        ScreenFixture::TearDown();
    }
    // Runs a single frame of exactly `dt`. Time and input are advanced before the tick, so the
    // bar's Update sees this frame's deltaTime and pointer state.
    void Step(float dt) {
        engine::Time::BeginFrame(dt);
        engine::Input::BeginFrame();
        world.Tick();
    }
    float CentreX() const { return bar->navBgCenterRect->anchoredPosition().x; }
    UI_NavigationBar* bar = nullptr;
};

TEST_F(NavigationBarLayoutTest, SelectedTabIsRaisedAndTheHighlightEasesUnlessAFingerIsDown) {
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->NavBtns.size(), 4u);
    // Gives the selection tweens time to end, since the checks below expect their exact end
    // values.
    Frames(10);
    EXPECT_EQ(bar->currentIndex, 0);
    // The selected tab shows its icon raised in a circle and no label.
    UI_NavBtn* songs = bar->NavBtns[0].get();
    UI_NavBtn* skins = bar->NavBtns[1].get();
    EXPECT_FLOAT_EQ(songs->Image->rectTransform()->anchoredPosition().y, 2.f);
    EXPECT_FLOAT_EQ(skins->Image->rectTransform()->anchoredPosition().y, -42.f);
    EXPECT_FLOAT_EQ(songs->ImageCircle->transform()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(skins->ImageCircle->transform()->localScale().x, 0.f);
    EXPECT_FLOAT_EQ(songs->Text->color().a, 0.f);
    EXPECT_NEAR(songs->Image->color().g, bar->IconColorSelected.g, 1e-4f);
    EXPECT_NEAR(songs->Image->color().b, bar->IconColorSelected.b, 1e-4f);

    ASSERT_TRUE(bar->GoToPage("Store"));
    // GoToPage has already moved the index, so the target is that of "Store" while the centre
    // piece has not moved yet.
    const float target = bar->CalculateTargetValue();
    const float before = CentreX();
    ASSERT_GT(target - before, 100.f);
    Step(1.f / 60.f);
    // One frame of 1/60 s covers 1 - 0.85 = 0.15 of the way: from 0 to a target of 300 it would
    // stand at 45.
    EXPECT_NEAR(CentreX(), before + (target - before) * 0.15f, 0.01f);

    engine::Input::FeedPointer(0, engine::PointerPhase::Down, {10.f, 10.f});
    Step(1.f / 60.f);
    // With a pointer down there is no easing: the whole remaining distance goes in one frame.
    EXPECT_FLOAT_EQ(CentreX(), target);
    engine::Input::FeedPointer(0, engine::PointerPhase::Up, {10.f, 10.f});
    Step(1.f / 60.f);
}

TEST_F(NavigationBarLayoutTest, FillsMeetTheCentrePieceAndFollowTheRowsWidth) {
    ASSERT_NE(bar, nullptr);
    Frames(40);
    const float x = CentreX(), w = bar->navBgCenterRect->rect().width;
    EXPECT_FLOAT_EQ(bar->navBgLRect->sizeDelta().x, x + 4.f);
    EXPECT_FLOAT_EQ(bar->navBgRRect->sizeDelta().x, bar->navWidth - x - w + 4.f);
    const float width = bar->navWidth;
    auto* row = dynamic_cast<engine::ui::RectTransform*>(bar->NavBtnRoot->transform());
    // The expected loss of 200 holds because the row's width follows its size delta, which is 0 in
    // x before this line.
    row->SetSizeDelta({-200.f, row->sizeDelta().y});
    Frame(0.1f);
    EXPECT_FLOAT_EQ(bar->navWidth, width - 200.f);
    // The centre's x is read again, as the tabs may have shifted with the narrower row.
    EXPECT_FLOAT_EQ(bar->navBgRRect->sizeDelta().x, bar->navWidth - CentreX() - w + 4.f);
}

}  // namespace

namespace {

class LobbyBarTest : public ui_testing::ScreenFixture {};

// The game's own bar over the lobby: a press at each tab's place changes to its page.
TEST_F(LobbyBarTest, APressOnEachTabChangesToItsPage) {
    Boot();
    ShowFull("SongList_Full");
    const auto bars = world.FindObjectsOfType<UI_NavigationBar>();
    ASSERT_FALSE(bars.empty());
    UI_NavigationBar* bar = bars.front();
    ASSERT_EQ(bar->NavBtns.size(), 4u);
    // Puts the selection on tab 0 as a known start; the result is not checked, since it is false
    // when that tab is already selected.
    bar->GoToPage("SongList_Full");
    Frames(10);
    // Neighbours in this order differ, and the first differs from the start at 0, so every press
    // asks for a real change.
    for (int tab : {3, 1, 2, 0}) {
        const std::string page = UI_NavigationBar::navPageNames()[static_cast<std::size_t>(tab)];
        SCOPED_TRACE(page);
        // Presses the Button itself, so the click connection made in Init is covered along with
        // OnClick.
        ASSERT_TRUE(Press(bar->NavBtns[static_cast<std::size_t>(tab)]->Button.get()));
        Frames(10);
        EXPECT_EQ(views->currentViewPage ? views->currentViewPage->name : "", page);
        EXPECT_EQ(bar->currentIndex, tab);
    }
    // The skin page's first-visit hint stands over it and leaves with the page a tab changes to.
    ASSERT_TRUE(Press(bar->NavBtns[1]->Button.get()));
    Frames(10);
    ShowOverlay("Tutorial_Skin");
    // Goes through because the tab's overlay check skips this hint's key; another overlay standing
    // here would hold the tab on its page.
    ASSERT_TRUE(Press(bar->NavBtns[2]->Button.get()));
    Frames(10);
    EXPECT_EQ(views->currentViewPage ? views->currentViewPage->name : "", "Workshop");
}

}  // namespace
