// The message box on its real page: texts, pictures, buttons by colour and layout, closing, the count-down
// button, and a second show while open.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"
#include "framework/Utility/Palette.h"
#include "game/play/PlayServices.h"
#include "game/play/ReferenceLinker.h"
#include "platform/localization/Localize.h"
#include "ui/PlayServiceHooks.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/common/UiAssets.h"
#include "ui/testing/ScreenFixture.h"

namespace {

// Boots the real pages and keeps a pointer to the box, whose parts the tests read directly while
// they drive it through the static calls of UI_MessageBox.
class MessageBoxTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Boot();
        box = Find<UI_MessageBox>();
        // The wider search is the fallback; front() needs it to find at least one box.
        if (!box) box = world.FindObjectsOfType<UI_MessageBox>(true).front();
    }
    void TearDown() override {
        // Runs before the fixture's own teardown, while the pages still stand, and also after
        // tests that have closed the box themselves.
        UI_MessageBox::Close();
        ScreenFixture::TearDown();
    }
    // Asks the view system about the page, so a box that is told to close still has to leave its
    // page before this turns false.
    bool Open() { return views->IsOverPageLive(UI_MessageBox::kPage, false); }
    // The live buttons' labels and palettes, in order.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        // Reads the shown text rather than the term, which is what the player sees after
        // localisation.
        for (auto& l : box->btnLinkers) out.push_back(l->Get<platform::Localize>("Text")->shownText());
        return out;
    }
    // Null means either no palette control or a control without a palette; an index past the last
    // button throws through at().
    ZelkorGames::SelectablePalette* PaletteOf(std::size_t i) {
        auto* control = box->btnLinkers.at(i)->GetComponent<ZelkorGames::PaletteControl>();
        return control ? control->palette.get() : nullptr;
    }
    int ActiveChildren(engine::Transform* t) {
        int n = 0;
        // Adds 0 or 1 per child from its own active flag, so the count doesn't depend on whether
        // the container itself is shown.
        for (auto* c : t->children()) n += c->gameObject()->activeSelf();
        return n;
    }
    UI_MessageBox* box = nullptr;
};

// Covers a box with an empty title, a picture and three buttons, then a second show of the same
// box to prove that nothing of the first remains.
TEST_F(MessageBoxTest, ButtonsTakeTheirColoursAndRunTheirActionsThenClose) {
    ASSERT_NE(box, nullptr);
    int yes = 0, no = 0;
    // The third button combines the edge cases: no action, a colour value outside the palettes and
    // not interactable.
    UI_MessageBox::Show("", "Leave the game?",
                        {BtnWrapper{"Confirm", [&] { ++yes; }, BtnColor::Green, true},
                         BtnWrapper{"Cancel", [&] { ++no; }, BtnColor::Flat, true},
                         BtnWrapper{"Later", nullptr, static_cast<BtnColor>(42), false}},
                        "TutorialHeart");
    Frames(5);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(box->titleText->transform()->parent()->gameObject()->activeSelf());  // no title, no holder
    EXPECT_EQ(box->contentText->shownText(), "Leave the game?");
    EXPECT_TRUE(box->imageRoot->activeSelf());
    EXPECT_TRUE(box->image->gameObject()->activeSelf());
    EXPECT_FALSE(box->rawImage->gameObject()->activeSelf());
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Confirm", "Cancel", "Later"}));
    // Counts the container's children as well as the labels, because a spare button left active
    // would show here and not in btnLinkers.
    EXPECT_EQ(ActiveChildren(box->btnHroizonContainer.get()), 3);
    EXPECT_EQ(PaletteOf(0), UiAssets::Palette("Green"));
    EXPECT_EQ(PaletteOf(1), nullptr);                      // flat: no palette
    EXPECT_EQ(PaletteOf(2), UiAssets::Palette("Orange"));  // beyond the palettes: the first
    EXPECT_FALSE(UI_MessageBox::Click(2));                 // not interactable
    // Index 3 is one past the last of the three buttons, and the click is refused rather than
    // failing.
    EXPECT_FALSE(UI_MessageBox::Click(3));
    EXPECT_TRUE(UI_MessageBox::Click(0));
    // Checked before another frame runs: the action is called within Click, while the page needs
    // the frames below to leave.
    EXPECT_EQ(yes, 1);
    Frames(10);
    EXPECT_FALSE(Open());
    EXPECT_EQ(UI_MessageBox::Current(), nullptr);

    // Shown again, the box reuses its buttons with none of the old listeners.
    UI_MessageBox::Show("Info", "Again", {BtnWrapper{"OK", [&] { ++no; }, BtnColor::Blue, true}});
    Frames(5);
    EXPECT_TRUE(box->titleText->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(box->imageRoot->activeSelf());
    ASSERT_EQ(box->btnLinkers.size(), 1u);
    EXPECT_TRUE(UI_MessageBox::Click(0));
    EXPECT_EQ(yes, 1);
    // The one count comes from the new OK button, which shares this counter; Cancel was never
    // pressed. An old listener left on the first button would have raised yes to 2.
    EXPECT_EQ(no, 1);
}

// Runs both layouts through the same checks, each pass opening and closing its own box so the
// second starts from a closed page.
TEST_F(MessageBoxTest, HideAndVerticalUseTheColumnAndABoxThatStaysOpenNeedsClose) {
    for (BtnLayout layout : {BtnLayout::Hide, BtnLayout::Vertical}) {
        int pressed = 0;
        // The last argument, false, keeps the box open after a press; the null before it means no
        // count-down button, hence two children in the column.
        UI_MessageBox::Show("t", "c", {BtnWrapper{"A", [&] { ++pressed; }}, BtnWrapper{"B", nullptr}}, "", nullptr, layout, nullptr, false);
        Frames(5);
        EXPECT_FALSE(box->btnHroizonContainer->gameObject()->activeSelf());
        EXPECT_EQ(ActiveChildren(box->btnVerticalContainer.get()), 2);
        EXPECT_TRUE(UI_MessageBox::Click(0));
        // The second press shows that the button stays usable and that its action runs once per
        // press.
        EXPECT_TRUE(UI_MessageBox::Click(0));
        Frames(5);
        EXPECT_EQ(pressed, 2);
        EXPECT_TRUE(Open());
        UI_MessageBox::Close();
        Frames(10);
        EXPECT_FALSE(Open());
    }
}

// Steps the count-down in frames of 0.1 s and records what its button shows until the callback
// fires.
TEST_F(MessageBoxTest, CountDownButtonComesLastAndPressesItselfTwoFramesAfterZero) {
    int autoClosed = 0;
    // Passing the callback is what adds the extra button: one wrapper goes in and two linkers come
    // out.
    UI_MessageBox::Show("t", "c", {BtnWrapper{"Confirm", nullptr}}, "", nullptr, BtnLayout::Horizon, [&] { ++autoClosed; });
    Frame(0.1f);
    ASSERT_EQ(box->btnLinkers.size(), 2u);
    auto label = [&]() -> std::string {
        // The box may have dropped its buttons once it closed itself, and back() on an empty list
        // is undefined.
        if (box->btnLinkers.empty()) return "";
        return box->btnLinkers.back()->Get<platform::Localize>("Text")->shownText();
    };
    EXPECT_EQ(label(), "Closes in 5");
    std::vector<std::string> seen;
    int framesAtZero = 0;
    // 80 frames of 0.1 s allow 8 s for a count of five, so a count-down that never fires ends the
    // loop and fails below instead of hanging.
    for (int i = 0; i < 80 && autoClosed == 0; ++i) {
        Frame(0.1f);
        if (label() == "Closes in 0") ++framesAtZero;
        // Keeps a label only when it differs from the last one kept, so the many frames that show
        // the same second leave one entry.
        if (!label().empty() && (seen.empty() || seen.back() != label())) seen.push_back(label());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Closes in 5", "Closes in 4", "Closes in 3", "Closes in 2", "Closes in 1", "Closes in 0"}));
    EXPECT_EQ(autoClosed, 1);
    EXPECT_EQ(framesAtZero, 2);  // "0" from its first frame; pressed two frames after it
}

// The first box is never closed or answered; its two buttons must give way to the single new one.
TEST_F(MessageBoxTest, ASecondShowWhileOpenReplacesTheButtonsAndTheirActions) {
    std::vector<std::string> pressed;
    UI_MessageBox::Show("first", "", {BtnWrapper{"One", [&] { pressed.push_back("one"); }}, BtnWrapper{"Two", nullptr}});
    Frames(5);
    UI_MessageBox::Show("second", "", {BtnWrapper{"Three", [&] { pressed.push_back("three"); }}});
    Frames(5);
    EXPECT_EQ(Labels(), std::vector<std::string>{"Three"});
    EXPECT_EQ(ActiveChildren(box->btnHroizonContainer.get()), 1);
    EXPECT_EQ(box->titleText->shownText(), "second");
    EXPECT_TRUE(UI_MessageBox::Click(0));
    // One entry proves both that the new action ran and that the action of "One", which sat at the
    // same index, did not.
    EXPECT_EQ(pressed, std::vector<std::string>{"three"});
}

}  // namespace

namespace {

// The play's own boxes (the first death's lesson, the first gift) wait for their answer: the back key, which
// closes the box, answers as the button would, so no player is left on a page without a way on.
TEST_F(MessageBoxTest, APlaysBoxClosedByTheBackKeyAnswersAsItsButton) {
    // Needed before the box is asked for, since showMessageBox is reached through the current play
    // services.
    InstallPlayServiceHooks();
    int claimed = 0;
    PlayServices::Current().showMessageBox("New item", "", "Claim", "Green", "", true, [&] { ++claimed; });
    Frames(5);
    ASSERT_TRUE(Open());
    UI_MessageBox::Close();
    // The answer arrives within Close itself, before any frame runs.
    EXPECT_EQ(claimed, 1);
    Frames(5);
    EXPECT_FALSE(Open());
    // Answered by its button, it is not answered again when it closes.
    PlayServices::Current().showMessageBox("New item", "", "Claim", "Green", "", true, [&] { ++claimed; });
    Frames(5);
    ASSERT_TRUE(UI_MessageBox::Click(0));
    UI_MessageBox::Close();
    // One claim from the first box's Close and one from this click; if the Close after the click
    // answered again, the count would be 3.
    EXPECT_EQ(claimed, 2);
    PlayServices::Reset();
}

}  // namespace
