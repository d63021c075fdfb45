// The home page's title swells with the bass of what the beat clock hears and settles back in silence. With
// TUNEWAY_UI_PREVIEW_DIR set, the page is written there swollen as Home_loud.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/audio/BPMController.h"
#include "game/play/SpectrumScaler.h"
#include "meta/economy/CurrencySystem.h"
#include "meta/economy/LuckyDrawSystem.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

class HomeTitleMusicTest : public ui_testing::ScreenFixture {};

TEST_F(HomeTitleMusicTest, TheTitleSwellsWithTheBassAndSettlesInSilence) {
    engine::ui::Screen::SetResolution(540, 960);
    auto* beat = world.CreateGameObject("BPMController")->AddComponent<BPMController>();
    CurrencySystem coins;
    coins.datas.emplace_back(Currency::Type::Coin);
    LuckyDrawSystem lucky;
    Boot({&coins, &lucky});
    ShowFull("Home");
    SpectrumScaler* scaler = nullptr;
    for (SpectrumScaler* s : world.FindObjectsOfType<SpectrumScaler>())
        if (s->gameObject()->name() == "Title") scaler = s;
    ASSERT_NE(scaler, nullptr) << "the home page's title has no spectrum scaler";
    engine::Transform* title = scaler->transform();

    auto hear = [&](float bass, int frames) {
        std::fill(beat->spectrum.begin(), beat->spectrum.end(), 0.f);
        std::fill(beat->spectrum.begin(), beat->spectrum.begin() + 4, bass);
        // Only the low bins count: a loud top end leaves the title alone.
        std::fill(beat->spectrum.end() - 16, beat->spectrum.end(), 1.f);
        Frames(frames, 1.f / 60.f);
        return title->localScale();
    };
    const engine::Vector3 quiet = hear(0.f, 30);
    EXPECT_NEAR(quiet.x, 1.f, 1e-4f);
    EXPECT_NEAR(quiet.y, 1.f, 1e-4f);
    // A loud beat (a bass mean of 0.3, the top tenth of a song's frames) swells it by a few hundredths,
    // evenly and flat.
    const engine::Vector3 loud = hear(0.3f, 30);
    EXPECT_GT(loud.x, 1.05f);
    EXPECT_LT(loud.x, 1.12f);
    EXPECT_FLOAT_EQ(loud.x, loud.y);
    EXPECT_FLOAT_EQ(loud.z, 1.f);
    if (const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR")) {
        std::string error;
        EXPECT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/Home_loud.png", error)) << error;
    }
    EXPECT_NEAR(hear(0.f, 60).x, 1.f, 1e-3f);
}

}  // namespace
