// With TUNEWAY_UI_PREVIEW_DIR set to a folder, the skin screen, the lucky draw page and the treasure box are
// drawn at 540 × 960 and written there as PNGs, for looking at them. Skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/Utility/CoroutineManager.h"
#include "meta/ads/VIPManager.h"
#include "ui/testing/EconomyFixture.h"
#include "ui/testing/PagePreview.h"

namespace {

class EconomyScreensPreviewTest : public ui_testing::EconomyFixture {
protected:
    void Write(const std::string& dir, const std::string& name) {
        Frames(10, 0.05f);
        std::string error;
        ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, dir + "/" + name + ".png", error)) << error;
    }
};

TEST_F(EconomyScreensPreviewTest, WritesTheEconomyScreens) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    engine::ui::Screen::SetResolution(540, 960);
    BootEconomy();
    ShowFull("Skin");
    Write(dir, "Skin");
    views->ShowOverlayViewPage("LuckyDraw");
    Write(dir, "LuckyDraw");
    views->LeaveOverlayViewPage("LuckyDraw");
    Frames(5);
    Assets::Plugins::EntityToPlayerPrefs::PlayerPrefsProvider::SetInt(VIPManager::PP_PlayGameTime, 2);
    auto run = ZelkorGames::CoroutineManager::Instance()->StartRoutine(miner->Mining());
    Write(dir, "AdGacha");
    miner->CancelMin();
    Frames(5);
}

}  // namespace
