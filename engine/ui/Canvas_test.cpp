/*
 * Checks the scale factor for several screen sizes, and that a root canvas moved by other code
 * covers the screen again after one tick. The second test works on static state, so it sets the
 * clock and the screen first and clears the queue and resets the screen last.
 */
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Screen.h"

namespace engine::ui {
namespace {

TEST(CanvasScalerTest, MatchesWidthHeightOrBetween) {
    CanvasScaler s;
    EXPECT_FLOAT_EQ(s.ScaleFor(540, 960), 0.5f);
    EXPECT_FLOAT_EQ(s.ScaleFor(1920, 1080), 0.5625f);  // a wide window: by height, more scenery at the sides
    s.matchWidthOrHeight = 0.f;
    EXPECT_FLOAT_EQ(s.ScaleFor(1920, 1080), 1920.f / 1080.f);
    s.matchWidthOrHeight = 0.5f;
    // The width ratio is 2160 / 1080 = 2, the height ratio 1920 / 1920 = 1; halfway between them
    // geometrically is the root of 2 * 1.
    EXPECT_FLOAT_EQ(s.ScaleFor(2160, 1920), std::sqrt(2.f));
    EXPECT_FLOAT_EQ(s.ScaleFor(0, 960), 1.f);
}

TEST(CanvasTest, ARootCanvasMovedByOthersIsFittedToTheScreenAgainAtTheEndOfTheFrame) {
    Time::Reset();
    Screen::SetResolution(540, 960);
    World world;
    GameObject* holder = world.CreateGameObject("Holder");
    GameObject* root = world.CreateGameObject("UIRoot", holder->transform());
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    auto* rt = dynamic_cast<RectTransform*>(root->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->worldRect(), (Rect{0.f, 0.f, 540.f, 960.f}));
    EXPECT_FLOAT_EQ(rt->localScale().x, 0.5f);
    rt->SetLocalPosition({0.f, 0.f, 0.f});  // as a page controller placing its root does
    Time::BeginFrame(0.016f);
    world.Tick();
    EXPECT_EQ(rt->worldRect(), (Rect{0.f, 0.f, 540.f, 960.f}));
    // The local size is the screen size over the scale: 540 / 0.5 by 960 / 0.5.
    EXPECT_EQ(rt->rect().size(), (Vector2{1080.f, 1920.f}));
    CanvasUpdateRegistry::Clear();
    Screen::Reset();
}

}  // namespace
}  // namespace engine::ui
