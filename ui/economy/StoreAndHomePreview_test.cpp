// With TUNEWAY_UI_PREVIEW_DIR set to a folder, the store, the home page, the side buttons (on the result)
// and a lesson page are drawn at 540 × 960 and written there as <page>.png. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

class StoreAndHomePreviewTest : public ui_testing::ScreenFixture {};

TEST_F(StoreAndHomePreviewTest, WritesThePages) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    engine::ui::Screen::SetResolution(540, 960);
    CurrencySystem coins;
    coins.datas.emplace_back(Currency::Type::Coin);
    LuckyDrawSystem lucky;
    Boot({&coins, &lucky});
    const std::pair<const char*, bool> pages[] = {
        {"Store", false}, {"Home", false}, {"Result", false}, {"Tutorial_NoteTap", true}};
    for (auto [page, overlay] : pages) {
        if (overlay) ShowOverlay(page);
        else ShowFull(page);
        Frames(10, 0.05f);
        std::string error;
        ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/" + page + ".png", error)) << error;
        if (overlay) {
            views->LeaveOverlayViewPage(page);
            Frames(5);
        }
    }
}

}  // namespace
