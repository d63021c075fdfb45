#include "ui/navigation/BackButtonController.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "ui/common/UI_MessageBox.h"
#include "ui/testing/ScreenFixture.h"

namespace {

class BackKeyTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Input::Reset();
        Boot();
        controller = world.CreateGameObject("back")->AddComponent<BackButtonController>();
    }
    void TearDown() override {
        engine::Input::Reset();
        ScreenFixture::TearDown();
    }
    // A button that records its clicks and, like a closing overlay, leaves the stack when clicked.
    engine::ui::Button* Button(const std::string& name) {
        auto* b = world.CreateGameObject(name)->AddComponent<engine::ui::Button>();
        b->onClick.Connect([this, b, name] {
            clicks.push_back(name);
            controller->UnRegisterBackButton(b);
        }).Release();
        return b;
    }
    void Step(bool backDown) {
        engine::Input::FeedKey(engine::KeyCode::Escape, backDown);
        engine::Time::BeginFrame(0.1f);
        engine::Input::BeginFrame();
        world.Tick();
    }
    // One press of the back key, then time for the pages to follow.
    void Back() {
        Step(true);
        Step(false);
        for (int i = 0; i < 5; ++i) Step(false);
    }
    bool MessageBoxUp() { return views->IsOverPageLive(UI_MessageBox::kPage, false); }

    BackButtonController* controller = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(BackKeyTest, TopmostButtonFirstThenMessageBoxThenQuitQuestion) {
    auto* lower = Button("lower");
    auto* upper = Button("upper");
    controller->RegisterBackButton(lower);
    controller->RegisterBackButton(upper);

    struct Press {
        std::vector<std::string> clicks;
        bool messageBox;
    };
    const Press presses[] = {
        {{"upper"}, false},
        {{"upper", "lower"}, false},
        {{"upper", "lower"}, true},   // nothing registered: the quit question
        {{"upper", "lower"}, false},  // back again closes it
    };
    for (const Press& p : presses) {
        Back();
        EXPECT_EQ(clicks, p.clicks);
        EXPECT_EQ(MessageBoxUp(), p.messageBox);
    }
}

TEST_F(BackKeyTest, QuitQuestionAsksToLeaveAndConfirmQuits) {
    engine::Application::ResetQuit();
    Back();
    const UI_MessageBox::Request* box = UI_MessageBox::Current();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title, "Info");
    EXPECT_EQ(box->content, "Do you want to leave the game?");
    ASSERT_EQ(box->buttons.size(), 2u);
    EXPECT_EQ(box->buttons[0].text, "Confirm");
    EXPECT_EQ(box->buttons[0].color, BtnColor::Pink);
    EXPECT_EQ(box->buttons[1].text, "Cancel");
    EXPECT_EQ(box->buttons[1].color, BtnColor::Green);

    // With the question open, a button that registers meanwhile is clicked instead of closing it.
    controller->RegisterBackButton(Button("late"));
    Back();
    EXPECT_EQ(clicks, std::vector<std::string>{"late"});
    EXPECT_TRUE(MessageBoxUp());

    EXPECT_TRUE(UI_MessageBox::Click(0));
    EXPECT_TRUE(engine::Application::QuitRequested());
    engine::Application::ResetQuit();
}

// A button whose screen was destroyed leaves the stack, so the key reaches the button below it.
TEST_F(BackKeyTest, DestroyedButtonNeverMakesTheKeyDead) {
    auto* lower = Button("lower");
    auto* gone = Button("gone");
    controller->RegisterBackButton(lower);
    controller->RegisterBackButton(gone);
    world.Destroy(gone->gameObject());
    Step(false);
    Back();
    EXPECT_EQ(clicks, std::vector<std::string>{"lower"});
    EXPECT_TRUE(controller->currentBtns.empty());
}

TEST_F(BackKeyTest, EveryShowRegistersAndEveryLeaveRemovesOneEntry) {
    auto* b = Button("close");
    auto* reg = b->gameObject()->AddComponent<BackButtonRegister>();
    reg->registerButton = true;
    reg->OnStartShow();
    reg->OnStartShow();
    reg->OnStartLeave();
    ASSERT_EQ(controller->currentBtns.size(), 1u);
    EXPECT_EQ(controller->currentBtns[0].get(), b);
    reg->OnStartLeave();
    EXPECT_TRUE(controller->currentBtns.empty());

    auto* off = world.CreateGameObject("off")->AddComponent<engine::ui::Button>()->gameObject()->AddComponent<BackButtonRegister>();
    off->OnStartShow();  // `register` off: takes no part
    EXPECT_TRUE(controller->currentBtns.empty());
}

TEST_F(BackKeyTest, NothingHappensWhileTheContinueOfferIsUp) {
    controller->RegisterBackButton(Button("close"));
    ShowOverlay("Continue");
    Back();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(MessageBoxUp());
}

}  // namespace

namespace {

// The game's own pages stacked as a player opens them: the key closes the top one each time.
TEST_F(BackKeyTest, TheKeyClosesStackedDialogsFromTheTopDown) {
    ShowOverlay("SettingWindow");
    ShowOverlay("CloudSave");
    UI_MessageBox::Show("Info", "A question over the dialogs", {{"OK", [] {}, BtnColor::Green, true}});
    for (int i = 0; i < 5; ++i) Step(false);
    struct Close {
        const char* closes;
        std::vector<const char*> stillUp;
    };
    const Close steps[] = {
        {UI_MessageBox::kPage, {"CloudSave", "SettingWindow"}},
        {"CloudSave", {"SettingWindow"}},
        {"SettingWindow", {}},
    };
    for (const Close& s : steps) {
        SCOPED_TRACE(s.closes);
        Back();
        for (int i = 0; i < 10; ++i) Step(false);
        EXPECT_FALSE(views->IsOverPageLive(s.closes, false));
        for (const char* page : s.stillUp) EXPECT_TRUE(views->IsOverPageLive(page, false)) << page;
    }
    // With nothing left, the quit question.
    Back();
    EXPECT_TRUE(MessageBoxUp());
    ASSERT_NE(UI_MessageBox::Current(), nullptr);
}

}  // namespace
