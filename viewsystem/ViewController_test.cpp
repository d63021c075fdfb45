/*
 * Runs the controller frame by frame and compares what happened, and in which order, with expected
 * journals and log lines. A test first declares templates, states and pages, then calls
 * Controller(), and only then makes requests and advances time with Frame() or Frames(n). Element
 * calls, events subscribed through Watch and callbacks made by Note all land in the one journal,
 * which is why their relative order can be checked. Tests that look at a single phase clear the
 * journal or filter it first.
 */
#include "viewsystem/ViewController.h"

#include <gtest/gtest.h>

#include "viewsystem/PageChanger.h"
#include "viewsystem/ViewElementPools.h"
#include "viewsystem/testing/ViewSystemFixture.h"

namespace ZelkorGames::ViewSystem {
namespace {

using engine::LogLevel;
using testing::ViewSystemFixture;

// Adds event journaling to the shared fixture. Tests that do not call Watch see only element calls
// and their own notes in the journal.
class ViewControllerTest : public ViewSystemFixture {
protected:
    // Journals the six events and the three callbacks.
    void Watch(ViewController* vc) {
        // Reads both names without a null check, so it relies on the controller passing a page
        // even when none was shown before; that page's name is empty and gives
        // "ChangeStart(>Home)".
        connections.Add(vc->OnViewPageChangeStart.Connect([this](ViewControllerBase*, const auto& a) {
            journal.push_back("ChangeStart(" + a.viewPageWillLeave->name + ">" + a.viewPageWillShow->name + ")");
        }));
        connections.Add(vc->OnViewPageChange.Connect([this](ViewControllerBase*, const auto& a) {
            journal.push_back("PageChange(" + a.lastViewPage->name + ">" + a.currentViewPage->name + ")");
        }));
        connections.Add(vc->OnViewStateChange.Connect([this](ViewControllerBase*, const auto& a) {
            journal.push_back("StateChange(" + a.lastViewState->name + ">" + a.currentViewState->name + ")");
        }));
        connections.Add(vc->OnViewPageChangeEnd.Connect([this](ViewControllerBase*, const auto& a) {
            journal.push_back("ChangeEnd(" + a.currentViewPage->name + ")");
        }));
        connections.Add(vc->OnOverlayPageShow.Connect([this](ViewControllerBase*, const auto& a) {
            journal.push_back("OverlayShow(" + a.currentViewPage->name + ")");
        }));
        connections.Add(vc->OnOverlayPageLeave.Connect([this](ViewControllerBase*, const auto& a) {
            journal.push_back("OverlayLeave(" + a.currentViewPage->name + ")");
        }));
    }
    ViewController::Action Note(std::string what) {
        // The text is captured by value because the callback runs frames later, when the argument
        // of Note no longer exists.
        return [this, what] { journal.push_back(what); };
    }
    // A member, not a local of Watch, so that the connections last for the whole test. It is
    // destroyed before the members of ViewSystemFixture, to which the journal belongs.
    engine::ConnectionList connections;
};

TEST_F(ViewControllerTest, OnePageChangeRaisesEventsAndCallbacksInOrder) {
    // The second argument makes the template unique: the pool hands out one and the same instance
    // for it at each request, as the pool test below checks.
    Template("Bar", true);
    Template("Home");
    Template("Play");
    AddItem(State("TopBar"), "Bar");
    AddItem(Page("Home", ViewPageType::FullPage, "TopBar"), "Home");
    AddItem(Page("Shop", ViewPageType::FullPage, "TopBar"), "Play");
    ViewController* vc = Controller();
    Watch(vc);
    ASSERT_TRUE(vc->ChangePage("Home", Note("OnStart"), Note("OnChanged"), Note("OnComplete")));
    // True before any frame has run: the change counts as in progress from the moment the request
    // is accepted.
    EXPECT_TRUE(vc->IsPageTransition());
    Frames(3);
    EXPECT_FALSE(vc->IsPageTransition());
    // The page's elements come before the state's, and both are shown before the page and state
    // events are raised. ChangedPage follows those events, so an element that reads the controller
    // there finds the new page current. OnComplete comes after everything else.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "ChangeStart(>Home)", "OnStart",
                           "Home.ChangePage(true)", "Home.BeforeShow", "Home.StartShow",
                           "Bar.ChangePage(true)", "Bar.BeforeShow", "Bar.StartShow",
                           "PageChange(>Home)", "StateChange(>TopBar)",
                           "Home.ChangedPage", "Bar.ChangedPage",
                           "OnChanged", "ChangeEnd(Home)", "OnComplete"}));

    // Between two pages of one state: the state's element stays and only moves; no state event.
    journal.clear();
    ViewElement* bar = vc->GetCurrentViewStateElementByName("Bar");
    ASSERT_TRUE(vc->ChangePage("Shop"));
    Frames(5);
    EXPECT_EQ(vc->GetCurrentViewStateElementByName("Bar"), bar);
    // Bar gets ChangePage(true) but neither BeforeShow nor StartShow, because it was already
    // showing. The leaving page's element is told first, and no StateChange line appears since
    // both pages have the state TopBar.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "ChangeStart(Home>Shop)", "Home.ChangePage(false)", "Home.BeforeLeave", "Home.StartLeave",
                           "Play.ChangePage(true)", "Play.BeforeShow", "Play.StartShow", "Bar.ChangePage(true)",
                           "PageChange(Home>Shop)", "Play.ChangedPage", "Bar.ChangedPage", "ChangeEnd(Shop)"}));
    EXPECT_TRUE(bar->IsShowed());
}

// A page without a state in between: the state's element leaves with it and comes back with the next page of
// that state as the state's own, drawn over the page's element as its sorting order says.
TEST_F(ViewControllerTest, AStatelessPageInBetweenBringsTheStatesElementBackInOrder) {
    Template("Bar", true);
    Template("Card", true);
    // The third argument is the sorting order: Bar at 10 has to end up above Card at 0.
    AddItem(State("TopBar"), "Bar", 10);
    AddItem(Page("Home", ViewPageType::FullPage, "TopBar"), "Card", 0);
    AddItem(Page("Loading"), "Card", 0);
    ViewController* vc = Controller();
    // Passes through the stateless page twice, so Bar is taken away and brought back more than
    // once before the final checks.
    for (const char* page : {"Home", "Loading", "Home", "Loading", "Home"}) {
        ASSERT_TRUE(vc->ChangePage(page));
        Frames(5);
    }
    ViewElement* bar = vc->GetCurrentViewStateElementByName("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsShowed());
    // The page's elements precede the state's in this list, so the front one is Card.
    ViewElement* card = vc->currentLiveElements().front();
    // Sibling indices can be compared only under one parent, hence the check before the
    // comparison.
    ASSERT_EQ(bar->transform()->parent(), card->transform()->parent());
    EXPECT_GT(bar->transform()->GetSiblingIndex(), card->transform()->GetSiblingIndex());
    // One Card and one Bar: going back and forth has left no stale or doubled entries.
    EXPECT_EQ(vc->currentLiveElements().size(), 2u);
}

TEST_F(ViewControllerTest, RefusedRequestsReturnNoneAndLeaveNoTransition) {
    AddItem(Page("Home"), "Home");
    Template("Home");
    ViewController* vc = Controller();
    engine::LogCapture log;
    EXPECT_EQ(vc->ChangePage("Nope"), nullptr);
    // The refused request must not leave the transition flag set, or the valid request below would
    // be turned away as well.
    EXPECT_FALSE(vc->IsPageTransition());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "<color=darkblue><b>[View System]</b></color> No view page match Nope Found"));
    ASSERT_TRUE(vc->ChangePage("Home"));
    // Lets the change end first, so that the next request meets the check for the same page and
    // not the one for a running change.
    Frames(3);
    EXPECT_EQ(vc->ChangePage("Home"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "The ViewPage request to change is same as current ViewPage, nothing will happen!"));
}

TEST_F(ViewControllerTest, TimingRulesDelayTheShowOfTheNewPage) {
    ViewElement* fading = Template("Fade");
    // A fade gives the leave a duration; without one, waiting for the previous page would not
    // differ from starting with it. The CanvasGroup added next is what the alpha acts on.
    fading->transition = ViewElement::TransitionType::CanvasGroupAlpha;
    fading->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    Template("Next");
    AddItem(Page("First"), "Fade");
    struct Case {
        ViewPageTransitionTimingType timing;
        // The element shows in the frame in which the elapsed time reaches the wait, and in the
        // first frame at the earliest. A wait of 0.25 s is passed in the third frame (0.3 s), and
        // 0.5 s is reached in the fifth.
        int framesBeforeShow;  // frames of 0.1 s after the request until the new page's element shows
    } cases[] = {{ViewPageTransitionTimingType::WithPervious, 1},
                 {ViewPageTransitionTimingType::AfterPervious, 3},  // the leave time of "First": 0.25 s
                 {ViewPageTransitionTimingType::Custom, 5}};         // the default custom wait: 0.5 s
    int n = 0;
    for (const auto& c : cases) {
        ViewPage& p = Page("Second" + std::to_string(n++));
        p.viewPageTransitionTimingType = c.timing;
        AddItem(p, "Next");
    }
    ViewController* vc = Controller();
    n = 0;
    for (const auto& c : cases) {
        // Goes back to First before each case, so the page being left is always the one that
        // fades. The ten frames, one second, let that change settle before the measurement.
        ASSERT_TRUE(vc->ChangePage("First", {}, {}, {}, false, false));
        Frames(10);
        // All cases show the same element. Without clearing, "Next.BeforeShow" from the case
        // before would end the loop at zero frames.
        journal.clear();
        ASSERT_TRUE(vc->ChangePage("Second" + std::to_string(n++), {}, {}, {}, false, false));
        int frames = 0;
        // The limit of 20 ends the loop if the element never shows; the count then differs from
        // the expected value and the test fails instead of hanging.
        while (std::find(journal.begin(), journal.end(), "Next.BeforeShow") == journal.end() && frames < 20) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesBeforeShow) << static_cast<int>(c.timing);
        Frames(10);
    }
}

TEST_F(ViewControllerTest, QueuedChangeRunsAfterTheRunningOneEnds) {
    Template("A");
    Template("B");
    Template("C");
    AddItem(Page("A"), "A");
    AddItem(Page("B"), "B");
    AddItem(Page("C"), "C");
    ViewController* vc = Controller();
    Watch(vc);
    ASSERT_TRUE(vc->ChangePage("A"));
    engine::LogCapture log;
    // No frame has run since the request for A, so that change is still in progress and B is
    // dropped, not queued.
    EXPECT_EQ(vc->ChangePage("B"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Page is in Transition. You can set AutoWaitPreviousPageFinish to 'True'"));
    // The last argument is AutoWaitPreviousPageFinish: C is accepted with a handle although A is
    // still running.
    ASSERT_TRUE(vc->ChangePage("C", {}, {}, {}, true));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Page is in Transition but AutoWaitPreviousPageFinish Leaving page is [] Entering page is [A] next page is [C]"));
    Frames(8);
    std::vector<std::string> events;
    // Keeps the ChangeStart and ChangeEnd lines. Element lines begin with the element's name, as
    // in "A.ChangePage(true)", and "PageChange" begins differently, so both drop out.
    for (auto& j : journal)
        if (j.rfind("Change", 0) == 0) events.push_back(j);
    // C starts only after A has ended, and names A as the page it leaves. B appears nowhere.
    EXPECT_EQ(events, (std::vector<std::string>{"ChangeStart(>A)", "ChangeEnd(A)", "ChangeStart(A>C)", "ChangeEnd(C)"}));
    EXPECT_EQ(vc->currentViewPage->name, "C");
    EXPECT_FALSE(vc->IsPageTransition());
}

TEST_F(ViewControllerTest, FailingHandlersAreLoggedAndTheChangeCompletes) {
    Template("A");
    AddItem(Page("A"), "A");
    ViewController* vc = Controller();
    engine::Connection c = vc->OnViewPageChange.Connect([](ViewControllerBase*, const auto&) { throw std::runtime_error("boom"); });
    engine::LogCapture log;
    bool completed = false;
    // Two separate failures, one in a callback and one in an event handler, so that both guarded
    // paths are covered in one change. OnChanged stays empty, which is allowed.
    vc->ChangePage("A", [] { throw std::runtime_error("start failed"); }, {}, [&] { completed = true; });
    Frames(3);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(vc->IsPageTransition());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in OnStart: start failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in OnViewPageChange: boom"));
}

// An overlay shows its page's items and then its state's in list order, whatever their sorting orders.
TEST_F(ViewControllerTest, AnOverlayShowsItsItemsInListOrder) {
    Template("Back", true);
    Template("Ok");
    Template("Note");
    // The orders are chosen to contradict the list: sorted by them, the result would be Back (-1),
    // Note (1), Ok (5), while the expected one is Ok, Note, Back.
    AddItem(State("Dialog"), "Back", -1);
    auto& confirm = Page("Confirm", ViewPageType::Overlay, "Dialog");
    AddItem(confirm, "Ok", 5);
    AddItem(confirm, "Note", 1);
    ViewController* vc = Controller();
    ASSERT_TRUE(vc->ShowOverlayViewPage("Confirm"));
    Frames(3);
    std::vector<std::string> shown;
    for (const auto& line : journal)
        if (line.ends_with(".ChangePage(true)")) shown.push_back(line);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ok.ChangePage(true)", "Note.ChangePage(true)", "Back.ChangePage(true)"}));
}

TEST_F(ViewControllerTest, OverlaySlotsAndKeys) {
    Template("Tip");
    Template("Ok");
    Template("Yes");
    Template("Frame", true);
    AddItem(State("Dialog"), "Frame");
    AddItem(Page("Tip", ViewPageType::Overlay), "Tip");
    // Confirm and Ask name the same state, so they compete for one slot, while Tip has a slot of
    // its own.
    AddItem(Page("Confirm", ViewPageType::Overlay, "Dialog"), "Ok");
    AddItem(Page("Ask", ViewPageType::Overlay, "Dialog"), "Yes");
    ViewController* vc = Controller();
    Watch(vc);
    ASSERT_TRUE(vc->ShowOverlayViewPage("Tip"));
    ASSERT_TRUE(vc->ShowOverlayViewPage("Confirm"));
    Frames(3);
    // These are slot keys in the order the slots were opened, not page names.
    EXPECT_EQ(vc->GetCurrentOverpageNames(), (std::vector<std::string>{"vp_Tip", "Dialog"}));
    EXPECT_TRUE(vc->IsOverPageLive("vp_Tip"));
    EXPECT_FALSE(vc->IsOverPageLive(std::string("Tip")));
    EXPECT_TRUE(vc->IsOverPageLive("Tip", false));

    // A second page of the shared state takes the slot; what it does not use leaves.
    engine::LogCapture log;
    // Fetched while Confirm is still up, so the later IsShowed check concerns the very instance
    // that Ask takes over.
    ViewElement* frame = vc->GetViewStateElementByName("Dialog", "Frame");
    ASSERT_TRUE(vc->ShowOverlayViewPage("Ask"));
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ok not exsit in next page"));
    EXPECT_TRUE(vc->IsOverPageLive("Ask", false));
    EXPECT_FALSE(vc->IsOverPageLive("Confirm", false));
    std::string holder;
    EXPECT_TRUE(vc->IsOverPageStateLive("Dialog", holder));
    EXPECT_EQ(holder, "Ask");
    EXPECT_TRUE(frame->IsShowed());

    EXPECT_EQ(vc->ShowOverlayViewPage("Ask"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The Overlay page Ask is in already exsit, ignore the ShowOverlayViewPage call."));
    EXPECT_EQ(vc->ShowOverlayViewPage("Nope"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No overlay viewPage match the name: Nope  found"));

    journal.clear();
    vc->TryLeaveAllOverlayPage();
    vc->TryLeaveAllOverlayPage();  // slots already leaving are skipped
    Frames(3);
    std::vector<std::string> leaves;
    for (auto& j : journal)
        if (j.rfind("OverlayLeave", 0) == 0) leaves.push_back(j);
    // One line for each slot in spite of the two calls. The Dialog slot reports Ask, its present
    // holder, and not Confirm, which opened it.
    EXPECT_EQ(leaves, (std::vector<std::string>{"OverlayLeave(Tip)", "OverlayLeave(Ask)"}));
    EXPECT_FALSE(vc->HasOverlayPageLive());
}

TEST_F(ViewControllerTest, LeaveDuringShowIsRefusedOrWaitsForTheShow) {
    ViewElement* fade = Template("Fade");
    fade->transition = ViewElement::TransitionType::CanvasGroupAlpha;
    fade->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    AddItem(Page("Pop", ViewPageType::Overlay), "Fade");
    ViewController* vc = Controller();
    // The fade makes the show last several frames and none has run yet, so both leave requests
    // below fall into it.
    ASSERT_TRUE(vc->ShowOverlayViewPage("Pop"));
    engine::LogCapture log;
    EXPECT_EQ(vc->LeaveOverlayViewPage("Pop"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The Overlay page Pop is in Transition, ignore the LeaveOverlayViewPage call."));
    bool left = false;
    ASSERT_TRUE(vc->LeaveOverlayViewPage("Pop", 0.4f, [&] { left = true; }, false, false, true));
    EXPECT_TRUE(log.Contains("Leave Overlay Page wait for pervious page"));
    Frames(10);
    EXPECT_TRUE(left);
    EXPECT_FALSE(vc->HasOverlayPageLive());
}

TEST_F(ViewControllerTest, BorrowedUniqueElementGoesBackToTheFullPage) {
    // Unique and used by both pages, so the overlay cannot get a Coins of its own and has to take
    // the one Home is showing.
    Template("Coins", true);
    Template("Shelf");
    AddItem(Page("Home"), "Coins");
    ViewPage& shop = Page("Shop", ViewPageType::Overlay);
    AddItem(shop, "Coins");
    AddItem(shop, "Shelf");
    ViewController* vc = Controller();
    ASSERT_TRUE(vc->ChangePage("Home"));
    Frames(3);
    ViewElement* coins = vc->GetCurrentViewPageElementByName("Coins");
    // Remembers the parent before the overlay borrows the element; the return is checked against
    // this pointer.
    engine::Transform* home = coins->transform()->parent();
    EXPECT_EQ(home->gameObject()->name(), "Page_FullPage");
    ASSERT_TRUE(vc->ShowOverlayViewPage("Shop"));
    Frames(3);
    EXPECT_EQ(coins->transform()->parent()->gameObject()->name(), "Page_Shop");
    engine::LogCapture log;
    ASSERT_TRUE(vc->LeaveOverlayViewPage("Shop"));
    Frames(10);
    EXPECT_EQ(coins->transform()->parent(), home);
    EXPECT_TRUE(coins->IsShowed());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ViewElement : CoinsTry to back to origin Transfrom parent : Page_FullPage"));
    // Shelf belongs to the overlay alone, so unlike Coins it has nowhere to return to and is
    // hidden.
    EXPECT_FALSE(vc->GetViewPageElementByName("Shop", "Shelf")->IsShowed());
}

TEST_F(ViewControllerTest, ChangersArePooledUntilACallerReplacesCompletion) {
    Template("A");
    AddItem(Page("A"), "A");
    AddItem(Page("B"), "A");
    ViewController* vc = Controller();
    auto first = ViewControllerBase::FullPageChanger();
    auto second = ViewControllerBase::FullPageChanger();
    // Neither has been shown yet, so neither has gone back to the pool and the two must be
    // different objects.
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->_ignoreTimeScale);
    ASSERT_TRUE(first->SetPage("A").Show());
    Frames(3);
    // The changer returns by itself once its change has ended, although the test still holds a
    // pointer to it. Code that keeps a changer after Show can therefore find it reset, or in use
    // for another request.
    EXPECT_EQ(ViewControllerBase::FullPageChanger(), first);  // back from the pool, reset
    EXPECT_TRUE(first->_targetPage.empty());
    bool done = false;
    // Setting OnComplete replaces what would have returned the changer to the pool, so the request
    // below must yield another one.
    second->SetPage("B").OnComplete([&] { done = true; }).Show();
    Frames(5);
    EXPECT_TRUE(done);
    EXPECT_NE(ViewControllerBase::FullPageChanger(), second);
    auto overlay = ViewControllerBase::OverlayPageChanger();
    EXPECT_EQ(overlay->_tweenTime, 0.4f);
    EXPECT_THROW(overlay->_OnChanged({}), std::logic_error);
    (void)vc;
}

TEST_F(ViewControllerTest, PoolParksFiveAFrameOrAllWhenForced) {
    ViewElement* t = Template("Cell");
    ViewElement* u = Template("Unique", true);
    Controller();
    ViewElementRuntimePool* pool = ViewController::runtimePool.get();
    EXPECT_EQ(pool->RequestViewElement(u), pool->RequestViewElement(u));
    std::vector<ViewElement*> cells;
    // Twelve is more than two batches of five, so the queue empties as 12, 7, 2, 0 and the last
    // batch is a partial one.
    for (int i = 0; i < 12; ++i) cells.push_back(pool->RequestViewElement(t));
    EXPECT_NE(cells[0], cells[1]);
    for (auto* c : cells) {
        c->OnShow();
        c->OnLeave(true, true);
    }
    cells[0]->OnLeaveAnimationFinish();  // a second completion queues it once
    EXPECT_EQ(pool->QueuedCount(), 12u);
    pool->RecoveryQueuedViewElement(false);
    EXPECT_EQ(pool->QueuedCount(), 7u);
    Frame();
    EXPECT_EQ(pool->QueuedCount(), 2u);
    Frame();
    EXPECT_EQ(pool->QueuedCount(), 0u);
    EXPECT_EQ(pool->ParkedCount(t->GetInstanceID()), 12u);
    // The cells left in the order 0 to 11 and were parked in that order, so the first request gets
    // cells[0] back.
    EXPECT_EQ(pool->RequestViewElement(t), cells[0]);  // the oldest parked first

    for (int i = 0; i < 3; ++i) pool->RequestViewElement(t)->OnLeave(true, true);
    pool->RecoveryQueuedViewElement(true);
    EXPECT_EQ(pool->QueuedCount(), 0u);
}

}  // namespace
}  // namespace ZelkorGames::ViewSystem
