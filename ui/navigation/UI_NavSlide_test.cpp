// Swipes across the lobby pages: thresholds at a 1920-pixel-high screen, the angle lock, marked areas, the
// hint at a side without a page, no swipe under an overlay and no click under a swipe.
#include "ui/navigation/UI_NavSlide.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>

#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/ui/SpriteLibrary.h"
#include "engine/ui/UITemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Selectable.h"
#include "ui/ServiceTypes.h"
#include "ui/navigation/UI_NavigationBar.h"
#include "ui/testing/PagePreview.h"
#include "viewsystem/testing/ViewSystemFixture.h"

namespace {

using engine::PointerPhase;
using engine::Vector2;
using ZelkorGames::ViewSystem::ViewController;
using ZelkorGames::ViewSystem::ViewPageType;

// Each test gets its own world with four tabs, two overlays, a bar, a hint and a swipe handler,
// all stepped by hand. Tests feed pointer phases through Touch or Swipe, then read the bar, the
// hint and the current page.
class NavSlideTest : public ZelkorGames::ViewSystem::testing::ViewSystemFixture {
protected:
    void SetUp() override {
        ViewSystemFixture::SetUp();
        engine::Input::Reset();
        for (const char* name : {"SongList_Full", "Skin", "Workshop", "Store"}) {
            Template(name);
            AddItem(Page(name), name);
        }
        // Registered as overlays so that a test can put one over the tabs; a live overlay is what
        // keeps a touch from becoming a swipe.
        for (const char* name : {"Loading", "Dialog"}) {
            Template(name);
            AddItem(Page(name, ViewPageType::Overlay), name);
        }
        views = Controller();
        events = world.FindObjectOfType<engine::ui::EventSystem>();
        // Without an input module the fed touches would reach no button, and the click counts
        // below would prove nothing.
        events->gameObject()->AddComponent<engine::ui::PointerInputModule>();
        bar = world.CreateGameObject("nav")->AddComponent<UI_NavigationBar>();
        MakeHint();
        engine::GameObject* go = world.CreateGameObject("slide");
        // The object stays inactive until bar is set, so the handler wakes with this bar and
        // doesn't fall back to the page controller's.
        go->SetActive(false);
        slide = go->AddComponent<UI_NavSlide>();
        slide->bar = engine::Ref<UI_NavigationBar>(bar);
        go->SetActive(true);
        // Skin has a neighbour on both sides, SongList_Full before it and Workshop after it, so a
        // swipe either way has a page to go to.
        Go("Skin");
    }
    void TearDown() override {
        // Input state is static and outlives the world, so a finger left down by a failed test
        // must not reach the next one.
        engine::Input::Reset();
        ViewSystemFixture::TearDown();
    }
    // The hint with its two pictures, their groups and two arrows.
    void MakeHint() {
        engine::GameObject* go = world.CreateGameObject("hint");
        engine::ui::EnsureRectTransform(*go);
        // As with the swipe handler, the references are assigned while the object is inactive, so
        // they are in place when the hint wakes.
        go->SetActive(false);
        go->AddComponent<engine::ui::Canvas>();
        hint = go->AddComponent<UI_NavSlideHint>();
        auto image = [&](const char* name) {
            engine::GameObject* child = world.CreateGameObject(name, go->transform());
            engine::ui::EnsureRectTransform(*child);
            auto* img = child->AddComponent<engine::ui::Image>();
            img->SetRaycastTarget(false);  // as in the game's template
            return img;
        };
        hint->bob_Left = engine::Ref<engine::ui::Image>(image("bobL"));
        hint->bob_Right = engine::Ref<engine::ui::Image>(image("bobR"));
        hint->bobCanvasGroup_Left = engine::Ref<engine::ui::CanvasGroup>(hint->bob_Left->gameObject()->AddComponent<engine::ui::CanvasGroup>());
        hint->bobCanvasGroup_Right = engine::Ref<engine::ui::CanvasGroup>(hint->bob_Right->gameObject()->AddComponent<engine::ui::CanvasGroup>());
        hint->hintArrows_Left = engine::Ref<engine::ui::Image>(image("arrowL"));
        hint->hintArrows_Right = engine::Ref<engine::ui::Image>(image("arrowR"));
        go->SetActive(true);
    }
    void Go(const char* page) {
        // The frames let the page change finish before the check. A failed ASSERT leaves only this
        // helper, not the calling test, so later failures may stem from a wrong starting page.
        bar->GoToPage(page);
        Frames(6);
        ASSERT_EQ(views->currentViewPage->name, page);
    }
    // One frame in the order the code relies on: the clock first, then the input, then the
    // components that read both.
    void Step(float dt = 0.05f) {
        engine::Time::BeginFrame(dt);
        engine::Input::BeginFrame();
        world.Tick();
    }
    // The event is fed before the frame runs, so a test can check its effect as soon as Touch
    // returns. The same pointer id keeps the phases one touch.
    void Touch(PointerPhase phase, Vector2 at) {
        engine::Input::FeedPointer(1, phase, at);
        Step();
    }
    // Down at the centre, halfway, all the way, up; then the page change runs out.
    void Swipe(Vector2 by) {
        Touch(PointerPhase::Down, centre);
        Touch(PointerPhase::Move, centre + by * 0.5f);
        Touch(PointerPhase::Move, centre + by);
        // Sampled while the finger is still down, because the release sets the bar's preview back
        // to 0.
        previewAtEnd = bar->previewAmount;
        Touch(PointerPhase::Up, centre + by);
        Frames(6);
    }
    // A root canvas over the screen, for things to place at its centre.
    engine::Transform* UiCanvas() {
        engine::GameObject* go = world.CreateGameObject("canvas");
        engine::ui::EnsureRectTransform(*go);
        go->AddComponent<engine::ui::Canvas>();
        return go->transform();
    }
    // The angle is measured from the horizontal and sign picks the side, -1 for left. AtAngle(400,
    // 19, -1) gives about (-378, 130).
    static Vector2 AtAngle(float length, float degrees, float sign) {
        const float a = degrees * 3.14159265f / 180.f;
        return {sign * length * std::cos(a), length * std::sin(a)};
    }

    // Plain pointers to objects that the world owns; they must not be used once TearDown has run.
    ViewController* views = nullptr;
    engine::ui::EventSystem* events = nullptr;
    UI_NavigationBar* bar = nullptr;
    UI_NavSlide* slide = nullptr;
    UI_NavSlideHint* hint = nullptr;
    float previewAtEnd = 0.f;
    // The middle of a 1080 by 1920 screen, whose width is also the unit of the swipe thresholds.
    const Vector2 centre{540.f, 960.f};
};

TEST_F(NavSlideTest, ThresholdsAndTheAngleLockDecideThePageChange) {
    // 1920 × 0.5625 is 1080 pixels; 0.05 of that is the start gap of 54, and 0.2 of it is the
    // page-change gap of 216.
    EXPECT_FLOAT_EQ(slide->startTransitionGap(), 54.f);
    EXPECT_FLOAT_EQ(slide->transitionGap(), 216.f);
    struct Case {
        Vector2 by;
        const char* page;
        float preview;
    };
    // A drag to the left gives a positive preview, and the preview stops at 20 however far the
    // finger goes, since the ratio is limited to -1..1. The lock angle of 0.349 radians is 20
    // degrees, so 19 degrees still swipes and 25 does not. The halfway point of each horizontal
    // case is already past the 54-pixel start gap.
    const Case cases[] = {
        {{-216.f, 0.f}, "Skin", 20.f},     // exactly the threshold: no change
        {{-217.f, 0.f}, "Workshop", 20.f},  // one pixel more: the next tab
        {{217.f, 0.f}, "SongList_Full", -20.f},
        {AtAngle(400.f, 19.f, -1.f), "Workshop", 20.f},
        {AtAngle(400.f, 25.f, -1.f), "Skin", 0.f},  // locked vertically
    };
    for (const Case& c : cases) {
        // An earlier case may have changed the tab, so each one starts again from Skin.
        Go("Skin");
        Swipe(c.by);
        EXPECT_EQ(views->currentViewPage->name, c.page) << c.by.x << "," << c.by.y;
        EXPECT_NEAR(previewAtEnd, c.preview, 0.01f) << c.by.x << "," << c.by.y;
        // The release clears the preview and the lock whether or not the page changed, so the next
        // touch chooses its axis afresh.
        EXPECT_FLOAT_EQ(bar->previewAmount, 0.f);
        EXPECT_EQ(slide->lockType, UI_NavSlide::LockType::None);
    }
    // A vertical lock holds for the whole touch, even when the finger then turns sideways.
    Go("Skin");
    Touch(PointerPhase::Down, centre);
    // This point is about 91 pixels left and 42 across the other axis, past the start gap but
    // steeper than 20 degrees.
    Touch(PointerPhase::Move, centre + AtAngle(100.f, 25.f, -1.f));
    EXPECT_EQ(slide->lockType, UI_NavSlide::LockType::Y);
    // From the start point this is only about 4 degrees off the horizontal and far past 216
    // pixels, so it would change the page if the axis were chosen again during the touch.
    Touch(PointerPhase::Move, centre + Vector2{-600.f, 42.f});
    Touch(PointerPhase::Up, centre + Vector2{-600.f, 42.f});
    Frames(6);
    EXPECT_EQ(views->currentViewPage->name, std::string("Skin"));
}

TEST_F(NavSlideTest, TouchesOnMarkedAreasAndUnderOverlaysTrackNoSwipe) {
    engine::GameObject* area = world.CreateGameObject("list", UiCanvas());
    // Full width and 400 high around the centre, so the touch starts inside, and the drag to x =
    // 140 stays inside too.
    engine::ui::EnsureRectTransform(*area)->SetSizeDelta({1080.f, 400.f});
    auto* detecter = area->AddComponent<UI_NavSlideDetecter>();
    // The list is checked after one full frame, because the touches below mean nothing unless the
    // area is registered.
    Step();
    ASSERT_EQ(slide->detecters.size(), 1u);
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Move, centre + Vector2{-400.f, 0.f});
    EXPECT_TRUE(detecter->isInside);
    EXPECT_FALSE(slide->isDraging);
    EXPECT_FLOAT_EQ(bar->previewAmount, 0.f);
    Touch(PointerPhase::Up, centre + Vector2{-400.f, 0.f});
    Frames(6);
    EXPECT_EQ(views->currentViewPage->name, std::string("Skin"));
    // A destroyed area leaves the list at the next touch.
    world.Destroy(area);
    Frames(1);
    // The same point that was blocked before now starts a drag, which shows that the area alone
    // had stopped it.
    Touch(PointerPhase::Down, centre);
    EXPECT_TRUE(slide->detecters.empty());
    EXPECT_TRUE(slide->isDraging);
    Touch(PointerPhase::Up, centre);

    for (const char* overlay : {"Loading", "Dialog"}) {
        views->ShowOverlayViewPage(overlay);
        Frames(6);
        Touch(PointerPhase::Down, centre);
        Touch(PointerPhase::Move, centre + Vector2{-400.f, 0.f});
        // Checked during the touch: an unchanged page alone could not tell a swipe that never
        // began from one that was dropped at the release.
        EXPECT_FALSE(slide->isDraging) << overlay;
        Touch(PointerPhase::Up, centre + Vector2{-400.f, 0.f});
        Frames(6);
        EXPECT_EQ(views->currentViewPage->name, std::string("Skin")) << overlay;
        // Taken down before the next turn, so each overlay is shown to block the swipe by itself.
        views->LeaveOverlayViewPage(overlay);
        Frames(6);
    }
}

TEST_F(NavSlideTest, SwipingPastTheFirstTabShowsTheHintHalfFadedWithoutArrows) {
    Go("SongList_Full");
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Move, centre + Vector2{150.f, 0.f});
    // 300 pixels is past the 216 of a full swipe, so the ratio is held at 1 and the left picture
    // has scale 1. The step before, at 150, was about 0.69, so the full ratio is reached during
    // the drag.
    Touch(PointerPhase::Move, centre + Vector2{300.f, 0.f});
    EXPECT_EQ(hint->slideState, UI_NavSlideHint::SlideState::NotAvaliable);
    EXPECT_FLOAT_EQ(hint->bobCanvasGroup_Left->alpha, 0.5f);
    EXPECT_FLOAT_EQ(hint->bob_Left->transform()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(hint->bob_Right->transform()->localScale().x, 0.f);
    EXPECT_FLOAT_EQ(hint->hintArrows_Left->color().a, 0.f);  // no pop-in
    EXPECT_TRUE(hint->canvas->enabled());
    Touch(PointerPhase::Up, centre + Vector2{300.f, 0.f});
    Frames(10);
    EXPECT_EQ(views->currentViewPage->name, std::string("SongList_Full"));
    EXPECT_FALSE(hint->canvas->enabled());  // tweened back and hidden
    // The picture comes to rest at a scale of 0.01, not at 0.
    EXPECT_NEAR(hint->bob_Left->transform()->localScale().x, 0.01f, 1e-4f);

    // Towards a page that exists the arrows pop in at full ratio.
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Move, centre + Vector2{-150.f, 0.f});
    Touch(PointerPhase::Move, centre + Vector2{-300.f, 0.f});
    // The finger stays down while these frames run, giving the arrows time to fade in to full
    // alpha.
    Frames(4);
    EXPECT_EQ(hint->slideState, UI_NavSlideHint::SlideState::Normal);
    EXPECT_FLOAT_EQ(hint->bobCanvasGroup_Right->alpha, 1.f);
    EXPECT_TRUE(hint->hintArrows_Right->gameObject()->activeSelf());
    EXPECT_FALSE(hint->hintArrows_Left->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hint->hintArrows_Right->color().a, 1.f);
    Touch(PointerPhase::Up, centre + Vector2{-300.f, 0.f});
}

TEST_F(NavSlideTest, NoClickUnderASwipeAndInputComesBackWhenAnOverlayInterrupts) {
    engine::GameObject* go = world.CreateGameObject("button", UiCanvas());
    engine::ui::EnsureRectTransform(*go)->SetSizeDelta({1080.f, 600.f});
    go->AddComponent<engine::ui::Image>();
    auto* button = go->AddComponent<engine::ui::Button>();
    int clicks = 0;
    auto c = button->onClick.Connect([&] { ++clicks; });
    Step();

    // A short horizontal swipe that locks but changes nothing, released over the button.
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Move, centre + Vector2{-80.f, 0.f});
    // The first move passed 54 pixels and locked the swipe. Coming back to 20 doesn't undo the
    // lock, so input is still off when the finger lifts over the button.
    Touch(PointerPhase::Move, centre + Vector2{-20.f, 0.f});
    EXPECT_FALSE(events->inputEnabled());
    Touch(PointerPhase::Up, centre + Vector2{-20.f, 0.f});
    EXPECT_TRUE(events->inputEnabled());
    EXPECT_EQ(clicks, 0);
    // A plain tap at the same place does click, so the count of 0 above comes from the swipe and
    // not from a button that can't be reached.
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Up, centre);
    EXPECT_EQ(clicks, 1);

    // An overlay comes up while a swipe holds input off: input is back on and the overlay can be tapped.
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Move, centre + Vector2{-80.f, 0.f});
    Touch(PointerPhase::Move, centre + Vector2{-100.f, 0.f});
    ASSERT_FALSE(events->inputEnabled());
    views->ShowOverlayViewPage("Dialog");
    // The finger is still down here; the swipe has to end because of the overlay, not because of a
    // release.
    Step();
    Step();
    EXPECT_TRUE(events->inputEnabled());
    Frames(6);
    Touch(PointerPhase::Up, centre + Vector2{-100.f, 0.f});
    Touch(PointerPhase::Down, centre);
    Touch(PointerPhase::Up, centre);
    // One click from the earlier tap and one from this tap; the late release of the interrupted
    // swipe added none.
    EXPECT_EQ(clicks, 2);
    // Input that someone else switched off stays off through a reset.
    events->SetInputEnabled(false);
    // The handler turns input on again only if its own swipe had turned it off, and that swipe has
    // already been reset.
    Frames(2);
    EXPECT_FALSE(events->inputEnabled());
    events->SetInputEnabled(true);
}

// The game's hint template binds its pictures; with TUNEWAY_UI_PREVIEW_DIR set it is drawn mid-swipe.
TEST(NavSlideHintTemplate, BindsItsPicturesAndArrows) {
    // The component types must be registered before the template is loaded, since the template
    // refers to them by name.
    RegisterServiceAndScreenTypes();
    engine::World world;
    engine::ui::Screen::SetResolution(540, 960);
    engine::GameObject* tmpl = engine::ui::UITemplate::Load(world, std::string(TUNEWAY_SOURCE_ASSETS) + "/ui/NavSlideHint.json",
                                                           engine::render::ui::SpriteLibrary::Shared().AssetResolver());
    auto* hint = engine::ui::UITemplate::Instantiate(world, *tmpl, nullptr)->GetComponent<UI_NavSlideHint>();
    ASSERT_NE(hint, nullptr);
    // A failure here doesn't say which reference is unbound.
    for (bool bound : {bool(hint->canvas), bool(hint->bob_Left), bool(hint->bob_Right), bool(hint->bobCanvasGroup_Left),
                       bool(hint->bobCanvasGroup_Right), bool(hint->hintArrows_Left), bool(hint->hintArrows_Right)})
        EXPECT_TRUE(bound);
    // Until a swipe starts, the hint is hidden and its arrows are fully transparent.
    EXPECT_FALSE(hint->canvas->enabled());
    EXPECT_FLOAT_EQ(hint->hintArrows_Left->color().a, 0.f);
    if (const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR")) {
        world.Tick();
        hint->SetView(-0.8f);
        // Going from 0.8 to the full ratio makes the arrows pop in; the five frames of 0.1 seconds
        // below let that play before the picture is drawn.
        hint->SetView(-1.f);
        for (int i = 0; i < 5; ++i) {
            engine::Time::BeginFrame(0.1f);
            world.Tick();
        }
        std::string error;
        EXPECT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/NavSlideHint.png", error)) << error;
    }
    // This reference is static, so it is cleared before its world shuts down and can't carry over
    // into another test. The screen resolution is shared in the same way and is reset last.
    UI_NavigationBar::slideHint = {};
    world.Shutdown();
    engine::ui::Screen::Reset();
}

}  // namespace
