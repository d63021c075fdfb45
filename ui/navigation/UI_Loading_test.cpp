#include "ui/navigation/UI_Loading.h"

#include <gtest/gtest.h>

#include "ui/navigation/UI_InitLoading.h"
#include "ui/testing/ScreenFixture.h"

namespace {

class LoadingOverlayTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Boot();
    }
    bool LeaveShown() {
        auto* page = world.FindObjectsOfType<UI_Loading>(true).front();
        return page->leaveBtnViewElement && page->leaveBtnViewElement->gameObject()->activeInHierarchy();
    }
};

// Every show starts a wait of its own that a leave does not end: a quick leave and show again brings the
// button back 5 s after the first show.
TEST_F(LoadingOverlayTest, LeaveButtonComesFiveSecondsAfterEachShow) {
    ShowOverlay("Loading");  // 0.5 s
    EXPECT_FALSE(LeaveShown());
    views->LeaveOverlayViewPage("Loading");
    Frames(5);  // 1 s
    ShowOverlay("Loading");  // 1.5 s
    Frames(34);  // 4.9 s
    EXPECT_FALSE(LeaveShown());
    Frames(2);  // 5.1 s
    EXPECT_TRUE(LeaveShown());

    auto* page = world.FindObjectsOfType<UI_Loading>(true).front();
    ASSERT_TRUE(page->leaveBtn);
    page->leaveBtn->Press();
    Frames(5);
    EXPECT_FALSE(views->IsOverPageLive("Loading", false));
}

TEST_F(LoadingOverlayTest, FirstRunOverlayShowsTheCataloguesText) {
    UI_InitLoading::DisplayText = "42.00%";
    ShowOverlay("InitLoading");
    auto* page = world.FindObjectsOfType<UI_InitLoading>(true).front();
    ASSERT_NE(page->text, nullptr);
    EXPECT_EQ(page->text->text(), "42.00%");
    UI_InitLoading::DisplayText.clear();
}

}  // namespace
