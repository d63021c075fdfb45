/*
 * Plays pointer input frame by frame into both sliders and checks the speed and rotation that come
 * out. The fixture resets input, screen and page controller around each test, and Pointer puts one
 * frame's button and position in place before the slider is stepped by hand. The cases cover the
 * auto-spin, the band where drags count, frames without time, the easing back of the trackball and
 * its list of pages.
 */
#include "game/play/RotationSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Screen.h"
#include "game/play/RotationSlider3D.h"
#include "game/play/WidgetMath.h"
#include "viewsystem/ViewController.h"

using engine::Input;
using engine::Vector2;

namespace {

constexpr float kDt = 1.f / 60.f;

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        engine::ui::Screen::SetResolution(1000, 1000);
        // The ratios are static and measured only while zero, so a value from another test would
        // stay. On this square screen both become 1, and viewport distances equal the sliders'
        // own.
        RotationSlider::_scrn_ratio = 0.f;
        RotationSlider3D::_scrn_ratio = 0.f;
    }
    void TearDown() override {
        Input::Reset();
        engine::ui::Screen::Reset();
        RotationSlider::_scrn_ratio = 0.f;
        RotationSlider3D::_scrn_ratio = 0.f;
        // The fixture's world still exists here, so the shared reference is dropped before the
        // controller's world goes.
        ZelkorGames::ViewSystem::ViewController::Instance.reset();
    }
    // One frame of pointer state at a viewport position.
    static void Pointer(bool down, bool wasDown, Vector2 viewport) {
        const Vector2 px{viewport.x * 1000.f, viewport.y * 1000.f};
        // A change of the button carries the position with it; otherwise only the position moves.
        if (down != wasDown) Input::FeedMouseButton(0, down, px);
        else Input::FeedMouseMove(px);
        Input::BeginFrame();
    }
    engine::World world;
};

}  // namespace

TEST_F(SliderTest, WithoutADragTheSliderSpinsAt45DegreesASecondAndOnlyDragsInsideTheBandCount) {
    struct Case {
        const char* name;
        bool drag;
        float y;
        bool counts;
    };
    const Case cases[] = {
        {"no input", false, 0.f, false},
        {"drag inside the band", true, 0.5f, true},
        {"drag above the band", true, 0.9f, false},
        {"drag on the band's edge", true, 0.8f, false},
    };
    for (const Case& c : cases) {
        Input::Reset();
        // Each case has a slider of its own, because speed and pointer position carry over from
        // step to step.
        auto* slider = world.CreateGameObject(c.name)->AddComponent<RotationSlider>();
        slider->inputRangeY = {0.2f, 0.8f};
        // Five seconds without input let the speed settle from 0 at the auto-spin speed, the
        // common start of all cases.
        for (int f = 0; f < 300; ++f) {
            Input::BeginFrame();
            slider->Step(kDt);
        }
        ASSERT_NEAR(slider->v, 45.f, 0.01f) << c.name;
        const float yaw0 = WidgetMath::Yaw(slider->transform()->localRotation());
        bool down = false;
        for (int f = 0; f < 30; ++f) {
            // A drag lasts 20 frames and the last ten run after the release, so the speed must
            // still be negative some time after letting go.
            const bool press = c.drag && f < 20;
            Pointer(press, down, {0.3f + 0.01f * static_cast<float>(f), c.y});
            down = press;
            slider->Step(kDt);
        }
        float turned = WidgetMath::Yaw(slider->transform()->localRotation()) - yaw0;
        // Brings the difference into -180 to 180, in case the yaw wrapped on the way. From 350 to
        // 12.5 it is -337.5; adding 540 gives 202.5, and taking off 180 leaves 22.5.
        turned = std::fmod(turned + 540.f, 360.f) - 180.f;
        if (c.counts) {
            // Dragging right spins the other way, and the auto-spin is held while the finger is down.
            EXPECT_LT(slider->v, 0.f) << c.name;
        } else {
            EXPECT_NEAR(slider->v, 45.f, 0.01f) << c.name;
            // Half a second at 45 degrees per second is 22.5 degrees.
            EXPECT_NEAR(turned, 45.f * 30.f * kDt, 0.05f) << c.name;
        }
    }
}

TEST_F(SliderTest, AFrameWithoutTimeLeavesTheSliderAlone) {
    auto* slider = world.CreateGameObject("s")->AddComponent<RotationSlider>();
    Pointer(true, false, {0.5f, 0.5f});
    slider->Step(kDt);
    Pointer(true, true, {0.6f, 0.5f});
    // The step returns before it reads the pointer. The old position stays at 0.5, so the next
    // step with time still counts the whole move to 0.6.
    slider->Step(0.f);
    EXPECT_TRUE(std::isfinite(slider->v));
    EXPECT_EQ(slider->lastMousePosX, 0.5f);
}

TEST_F(SliderTest, TheTrackballTurnsByDragsAndEasesBackToNoRotation) {
    auto* slider = world.CreateGameObject("ball")->AddComponent<RotationSlider3D>();
    engine::Transform* t = slider->transform();
    bool down = false;
    for (int f = 0; f < 10; ++f) {
        Pointer(true, down, {0.3f + 0.01f * static_cast<float>(f), 0.5f});
        down = true;
        slider->Step(kDt);
    }
    // A horizontal drag turns about the vertical axis.
    const engine::Quaternion turned = t->rotation();
    EXPECT_GT(std::abs(turned.y), 0.1f);
    // The drag keeps its height, so nothing may turn about the horizontal axis.
    EXPECT_NEAR(turned.x, 0.f, 1e-4f);
    EXPECT_EQ(slider->resetSmoothFriction, 0.f);

    // The release frame clears the stored position and is the first in which the pull back grows.
    Pointer(false, true, {0.4f, 0.5f});
    slider->Step(kDt);
    EXPECT_EQ(slider->lastMousePos, (Vector2{0.f, 0.f}));
    // Ten seconds are five times the default fade-in, which leaves time for the spin to die and
    // the object to come to rest.
    for (int f = 0; f < 600; ++f) {
        Input::BeginFrame();
        slider->Step(kDt);
    }
    EXPECT_FLOAT_EQ(slider->resetSmoothFriction, slider->resetSmoothFrictionMax);
    EXPECT_NEAR(slider->v.Magnitude(), 0.f, 1e-4f);
    // Both w = 1 and w = -1 stand for no rotation, so the sign is dropped.
    EXPECT_NEAR(std::abs(t->rotation().w), 1.f, 1e-4f);
}

TEST_F(SliderTest, AWhitelistedTrackballWorksOnlyOnItsPages) {
    engine::GameObject* viewObject = world.CreateGameObject("ViewController");
    viewObject->SetActive(false);
    auto* view = viewObject->AddComponent<ZelkorGames::ViewSystem::ViewController>();
    // OnAllowedPage looks the current page up through this shared instance, so the cases need only
    // set the page on it.
    ZelkorGames::ViewSystem::ViewController::Instance = engine::Ref<ZelkorGames::ViewSystem::ViewController>(view);
    ZelkorGames::ViewSystem::ViewPage lobby, shop;
    lobby.name = "Lobby";
    shop.name = "Shop";

    struct Case {
        const char* name;
        std::vector<std::string> list;
        ZelkorGames::ViewSystem::ViewPage* page;
        // Serves for both checks: the answer of OnAllowedPage and whether the drag turns the
        // object.
        bool moves;
    };
    const Case cases[] = {
        {"one name, its page", {"Lobby"}, &lobby, true},
        {"one name, another page", {"Lobby"}, &shop, false},
        // Either listed page allows it (a list of two is a list, not a contradiction).
        {"two names, the first page", {"Lobby", "Shop"}, &lobby, true},
        {"two names, the second page", {"Lobby", "Shop"}, &shop, true},
        {"one name, no page yet", {"Lobby"}, nullptr, false},
        {"empty list", {}, &shop, true},
    };
    for (const Case& c : cases) {
        Input::Reset();
        view->currentViewPage = c.page;
        auto* slider = world.CreateGameObject(c.name)->AddComponent<RotationSlider3D>();
        slider->useWhitelisting = true;
        slider->viewPageWhitelisting = c.list;
        EXPECT_EQ(slider->OnAllowedPage(), c.moves) << c.name;
        bool down = false;
        // The first frame only sets the starting point; the four after it push the trackball by
        // 0.02 each.
        for (int f = 0; f < 5; ++f) {
            Pointer(true, down, {0.3f + 0.02f * static_cast<float>(f), 0.5f});
            down = true;
            slider->Step(kDt);
        }
        // A step on a page that is not allowed leaves the transform untouched, so an exact
        // comparison is enough.
        EXPECT_EQ(slider->transform()->rotation() != engine::Quaternion::Identity(), c.moves) << c.name;
    }
}
