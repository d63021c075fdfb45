/*
 * Checks anchor layout, reparenting and canvas fitting against exact numbers on a 1000 x 2000
 * screen. The fixture builds one root canvas per test, and the tests hang child rects below it and
 * read back local and world values. Screen and Time are static state shared between tests, so the
 * fixture sets them up before the canvas exists and restores the screen afterwards.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine::ui {
namespace {

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        // Must come before the canvas is made: the first test reads the canvas size without
        // ticking the world.
        Screen::SetResolution(1000, 2000);
        canvasGo = world.CreateGameObject("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
    }
    void TearDown() override { Screen::Reset(); }
    RectTransform* Child(Transform* parent) {
        GameObject* go = world.CreateGameObject("c", parent);
        return EnsureRectTransform(*go);
    }
    World world;
    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, RectFollowsAnchorsAndParentSize) {
    RectTransform* root = canvas->rectTransform();
    EXPECT_EQ(root->rect(), (Rect{-500, -1000, 1000, 2000}));
    EXPECT_EQ(root->position(), (Vector3{500, 1000, 0}));

    RectTransform* a = Child(root);
    a->SetAnchorMin({0, 0});
    a->SetAnchorMax({1, 1});
    a->SetSizeDelta({-100, -200});  // 50 in from each side, 100 from top and bottom
    EXPECT_EQ(a->rect().size(), (Vector2{900, 1800}));
    EXPECT_EQ(a->worldRect(), (Rect{50, 100, 900, 1800}));
    a->SetOffsetMin({10, 20});
    // Moving the lower-left corner leaves the upper-right one in place, so the width becomes 1000
    // - 10 - 50 = 940 and the height 2000 - 20 - 100 = 1880.
    EXPECT_EQ(a->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(a->offsetMax(), (Vector2{-50, -100}));
    EXPECT_EQ(a->worldRect(), (Rect{10, 20, 940, 1880}));

    // A child anchored to its parent's top-right corner moves with the parent's size.
    RectTransform* b = Child(a);
    b->SetAnchorMin({1, 1});
    b->SetAnchorMax({1, 1});
    b->SetSizeDelta({10, 10});
    b->SetAnchoredPosition({-5, -5});
    // The parent's top-right corner is at (950, 1900), and the anchored position takes 5 off each
    // axis.
    EXPECT_EQ(b->position(), (Vector3{945, 1895, 0}));
    a->SetSizeDelta(a->sizeDelta() - Vector2{100, 0});
    EXPECT_EQ(b->anchoredPosition(), (Vector2{-5, -5}));
    EXPECT_EQ(b->position(), (Vector3{895, 1895, 0}));  // the right edge moved in by half
}

TEST_F(RectTransformTest, ReparentKeepsWorldPlacement) {
    RectTransform* root = canvas->rectTransform();
    RectTransform* left = Child(root);
    left->SetAnchoredPosition({-200, 0});
    RectTransform* right = Child(root);
    right->SetAnchoredPosition({300, 100});
    RectTransform* item = Child(left);
    item->SetAnchoredPosition({10, 10});
    Vector3 before = item->position();
    item->SetParent(right, true);
    EXPECT_EQ(item->position(), before);
    // The item sits at (-200 + 10, 0 + 10) = (-190, 10) from the canvas centre; seen from the new
    // parent at (300, 100) that is (-490, -90).
    EXPECT_EQ(item->anchoredPosition(), (Vector2{-490, -90}));
    item->SetParent(left, false);  // local values kept instead
    EXPECT_EQ(item->localPosition(), (Vector3{-490, -90, 0}));
}

TEST_F(RectTransformTest, RootCanvasRefitsWhenTheScreenChanges) {
    Screen::SetResolution(800, 600);
    Time::BeginFrame(0.1f);
    // The new resolution reaches the canvas rect through a world tick.
    world.Tick();
    EXPECT_EQ(canvas->rectTransform()->rect().size(), (Vector2{800, 600}));
    EXPECT_TRUE(canvas->isRootCanvas());
    GameObject* nested = world.CreateGameObject("n", canvasGo->transform());
    auto* inner = nested->AddComponent<Canvas>();
    canvas->sortingOrder = 3;
    EXPECT_FALSE(inner->isRootCanvas());
    // A nested canvas takes the order of the canvas above it until overrideSorting is set.
    EXPECT_EQ(inner->renderOrder(), 3);
    inner->overrideSorting = true;
    inner->sortingOrder = 7;
    EXPECT_EQ(inner->renderOrder(), 7);
}

}  // namespace
}  // namespace engine::ui
