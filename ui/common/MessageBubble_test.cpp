// The message bubble on its page (placement, pointer, hiding) and the scrolling marquee.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/common/UI_MessageBubble.h"
#include "ui/testing/ScreenFixture.h"

namespace {

// Boots the pages and finds the bubble, and lets tests place targets at known screen points to
// compare the bubble's layout with exact numbers.
class MessageBubbleTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Boot();
        bubble = world.FindObjectsOfType<UI_MessageBubble>(true).front();
    }
    // A control of the size at a point of the 1080 × 1920 screen (bottom-left origin).
    engine::ui::RectTransform* Target(engine::Vector2 at, engine::Vector2 size = {120.f, 80.f}) {
        engine::GameObject* go = world.CreateGameObject("target", views->GetCanvas()->transform());
        auto* rt = engine::ui::EnsureRectTransform(*go);
        // Both anchors sit in the canvas's bottom-left corner, so the anchored position counts
        // from there and the size delta is the full size.
        rt->SetAnchorMin({0.f, 0.f});
        rt->SetAnchorMax({0.f, 0.f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return rt;
    }
    bool Live() { return views->IsOverPageLive(UI_MessageBubble::kPage, false); }
    UI_MessageBubble* bubble = nullptr;
};

// Tries a target near the left edge, one in the middle and one near the right edge, with the
// pointer up and down.
TEST_F(MessageBubbleTest, NearTheEdgeTheBodyLeansInwardElseItSitsCentredOverTheTarget) {
    struct Case {
        engine::Vector2 at;
        TriPosition tri;
        bool leansRight;
    };
    // 540 is the middle of the 1080 wide screen, which is why the checks below compare against it.
    const Case cases[] = {{{80.f, 1500.f}, TriPosition::Up, true}, {{540.f, 900.f}, TriPosition::Down, false}, {{1000.f, 600.f}, TriPosition::Up, true}};
    for (const Case& c : cases) {
        UI_MessageBubble::Show("Not enough soda!", Target(c.at), c.tri, 30.f, -20.f);
        Frames(3, 0.05f);
        ASSERT_TRUE(Live());
        auto* body = bubble->bubbleObject.get();
        // Half the body's width. For a body 400 wide this is 200, so the left target expects x =
        // 150, the right one -150 and the middle one 0.
        const float w = body->rect().width * 0.5f;
        const float x = body->anchoredPosition().x;
        if (c.at.x < 540.f && c.leansRight) EXPECT_FLOAT_EQ(x, w - 50.f) << c.at.x;
        else if (c.at.x > 540.f) EXPECT_FLOAT_EQ(x, 50.f - w) << c.at.x;
        else EXPECT_FLOAT_EQ(x, 0.f);
        const bool up = c.tri == TriPosition::Up;
        // With the pointer up, the body's pivot is its top edge and it hangs 32 below the root;
        // with the pointer down, both are mirrored.
        EXPECT_FLOAT_EQ(body->anchoredPosition().y, up ? -32.f : 32.f);
        EXPECT_EQ(body->pivot().y, up ? 1.f : 0.f);
        EXPECT_EQ(bubble->flipped(), !up);
        EXPECT_FLOAT_EQ(bubble->triObject->anchoredPosition().y, up ? 9.f : -9.f);
        // The root sits at the target's edge, moved by the offsets.
        EXPECT_FLOAT_EQ(bubble->verticalOffset, up ? -40.f : 40.f);
    }
}

// Goes through the ways a bubble ends: its time running out, another overlay leaving and a change
// of the full page.
TEST_F(MessageBubbleTest, ItStaysForItsKeepTimeAndGoesWithPageChanges) {
    UI_MessageBubble::Show("hint", Target({500.f, 500.f}), TriPosition::Up);
    Frames(5, 0.1f);
    EXPECT_TRUE(Live());
    Frames(25, 0.1f);  // 3 s after it showed
    // Time for the page to leave after the bubble's own time is over.
    Frames(5, 0.1f);
    EXPECT_FALSE(Live());

    // Opening another overlay keeps it; that overlay leaving hides it.
    UI_MessageBubble::Show("hint", Target({500.f, 500.f}), TriPosition::Up);
    Frames(3);
    ShowOverlay("MessageBox");
    EXPECT_TRUE(Live());
    views->LeaveOverlayViewPage("MessageBox");
    Frames(5);
    EXPECT_FALSE(Live());

    UI_MessageBubble::Show("hint", Target({500.f, 500.f}), TriPosition::Up);
    Frames(3);
    ShowFull("Play");
    Frames(5);
    EXPECT_FALSE(Live());
    // The capture has to exist before the call. Hiding a bubble that is no longer shown does
    // nothing but log.
    engine::LogCapture capture;
    UI_MessageBubble::Hide();
    EXPECT_TRUE(capture.Contains("uimessagebubble return "));
}

// Builds a marquee by hand in a window 600 wide, then checks how the text is repeated, scrolled,
// wrapped and stopped.
TEST_F(MessageBubbleTest, MarqueeRepeatsItsTextToFillTheWindowAndScrollsLeft) {
    engine::GameObject* window = world.CreateGameObject("marquee", views->GetCanvas()->transform());
    engine::ui::EnsureRectTransform(*window)->SetSizeDelta({600.f, 60.f});
    // Inactive while it is put together, so that the marquee starts with its label assigned and
    // its text set.
    window->SetActive(false);
    engine::GameObject* labelObject = world.CreateGameObject("label", window->transform());
    engine::ui::EnsureRectTransform(*labelObject)->SetSizeDelta({100.f, 60.f});
    auto* label = labelObject->AddComponent<engine::ui::Text>();
    label->SetFontSize(40);
    // Lets the text run past the label's own width of 100 instead of breaking into lines.
    label->horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
    label->SetText("Song");
    auto* marquee = window->AddComponent<UI_Marquee>();
    marquee->label = label;
    window->SetActive(true);
    Frame(0.f);
    // Each repetition starts with its space: "Song" is about 88 wide, 133 with the space.
    EXPECT_EQ(label->text().rfind("<space=45>Song", 0), 0u);
    // At about 133 per repetition four reach 532 and five reach 665, so filling the window takes
    // five.
    EXPECT_GE(marquee->preferredWidth, 600.f);
    ASSERT_NE(marquee->copy.get(), nullptr);
    // The copy follows the label with the same text and fills the gap as the label moves out on
    // the left.
    EXPECT_EQ(marquee->copy->text(), label->text());

    // A text wider than the window is written once.
    marquee->SetText(std::string(40, 'W'), 45.f, true);
    EXPECT_EQ(label->text(), "<space=45>" + std::string(40, 'W'));
    // An empty text without spacing stops at once.
    marquee->SetText("", 0.f, true);
    EXPECT_EQ(label->text(), "<space=0>");

    marquee->SetText("Song", 45.f, true);
    marquee->Scroll(true);
    Frame(0.1f);  // the new text is measured first
    const float width = marquee->preferredWidth;
    Frames(3, 0.1f);
    // Three frames of 0.1 s move it 30, or 10 a frame; the copy stays exactly one text width
    // behind.
    EXPECT_NEAR(label->rectTransform()->anchoredPosition().x, -30.f, 0.01f);
    EXPECT_NEAR(marquee->copy->rectTransform()->anchoredPosition().x, width - 30.f, 0.01f);
    // Enough frames to travel a whole width on top of the 30 already done. For a width of 665 that
    // is 67 frames, 700 in all, so the label must have wrapped to stay within one width.
    const int toWrap = static_cast<int>(std::ceil(width / 10.f));
    Frames(toWrap, 0.1f);
    EXPECT_GT(label->rectTransform()->anchoredPosition().x, -width);
    EXPECT_LE(label->rectTransform()->anchoredPosition().x, 0.f);
    marquee->Scroll(false);
    // Stopping leaves the label where it is; it doesn't return to the start.
    const float stopped = label->rectTransform()->anchoredPosition().x;
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(label->rectTransform()->anchoredPosition().x, stopped);
}

}  // namespace
