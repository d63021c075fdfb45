/*
 * Sets anchors by hand and by preset on one rectangle and reads them back; the steps build on each
 * other, so their order matters.
 */
#include "framework/Utility/RectTransformExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace ZelkorGames {
namespace {

TEST(RectTransformExtensionsTest, PresetsReadAndSet) {
    engine::World world;
    auto* rt = engine::ui::EnsureRectTransform(*world.CreateGameObject("r"));
    using A = RectTransformExtensions::AnchorPresets;
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    EXPECT_EQ(RectTransformExtensions::GetAnchorPresets(*rt), A::StretchAll);
    // A point a quarter of the way in matches no table row.
    rt->SetAnchorMin({0.25f, 0.25f});
    rt->SetAnchorMax({0.25f, 0.25f});
    EXPECT_EQ(RectTransformExtensions::GetAnchorPresets(*rt), A::UnKnown);
    // BottomStretch has no row either: the position moves by the offsets while the anchors stay.
    RectTransformExtensions::SetAnchor(*rt, A::BottomStretch, 5, 7);
    EXPECT_EQ(rt->anchorMin(), (engine::Vector2{0.25f, 0.25f}));
    EXPECT_EQ(rt->anchoredPosition(), (engine::Vector2{5, 7}));
    // The default offsets of 0 leave the position alone.
    RectTransformExtensions::SetAnchor(*rt, A::HorStretchTop);
    EXPECT_EQ(RectTransformExtensions::GetAnchorPresets(*rt), A::HorStretchTop);
    RectTransformExtensions::SetPivot(*rt, RectTransformExtensions::PivotPresets::BottomRight);
    EXPECT_EQ(rt->pivot(), (engine::Vector2{1, 0}));
}

}  // namespace
}  // namespace ZelkorGames
