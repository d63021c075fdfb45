// Screen effects of the real scene as offscreen frames during a play: the sparks where a flying treasure
// lands, the page transition's sweep and the play clip's own camera. With TUNEWAY_UI_PREVIEW_DIR set, a few
// of the frames are written there as PNG files to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/testing/OffscreenPlay.h"
#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Texture2D.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/CameraController.h"
#include "game/play/MainGamePlayData.h"
#include "meta/economy/MinerSystem.h"
#include "meta/services/GifManager.h"
#include "platform/gif/GifRecorder.h"
#include "ui/UIManager.h"
#include "ui/UI_TransitionSweep.h"
#include "ui/common/UI_ParticleBurst.h"

using app_testing::Play;

namespace {

using Frame = std::vector<std::uint8_t>;

// An autoplayed play of NeonRush drawn offscreen at 180 × 320; `step` runs after each frame's update once the
// play's clock has passed 2 s and returns false to end the run.
class EffectFramesTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 180, kHeight = 320;

    void SetUp() override {
        std::string error;
        setup = app_testing::OpenOffscreenToTheEnd(kWidth, kHeight, error);
        if (!setup) GTEST_SKIP() << error;
        data = std::filesystem::temp_directory_path() /
               ("tuneway_effects_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(data);
    }
    void TearDown() override {
        if (!data.empty()) std::filesystem::remove_all(data);
    }

    void Run(const std::function<bool(engine::World&)>& step) {
        BootOptions options;
        options.headless = true;
        options.fixedDt = 1.f / 60.f;
        options.frames = 60 * 60;
        options.dataDir = data.string();
        options.assetsDir = TUNEWAY_SOURCE_ASSETS;
        options.play.autoplay = true;
        options.play.quitAfterResult = true;
        options.play.songName = "NeonRush";
        RunGame(options, [this] { return setup->PumpEvents(); }, [&](engine::World& world) {
            MainGamePlayData* play = Play();
            if (!play || !MainGamePlayData::isGameReady || play->gameTimeCounter < 2.f) return true;
            return step(world);
        });
    }
    Frame Draw(engine::World& world) {
        int w = 0, h = 0;
        Frame f;
        setup->RenderFrame(world);
        setup->ReadFrame(w, h, f);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return f;
    }
    static void Keep(const Frame& f, int w, int h, const std::string& name) {
        if (const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR"))
            engine::render::WritePng(std::string(dir) + "/" + name + ".png", w, h, f);
    }

    RenderSetup* setup = nullptr;
    std::filesystem::path data;
};

// A texture's pixels (rows from the bottom, float colours) as a frame is read (RGBA8, top row first).
Frame TopRowFirst(const engine::ui::Texture2D& t) {
    Frame f(static_cast<std::size_t>(t.width()) * t.height() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            const engine::Color c = t.GetPixel(x, t.height() - 1 - y);
            std::uint8_t* p = &f[(static_cast<std::size_t>(y) * t.width() + x) * 4];
            p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = byte(c.a);
        }
    return f;
}

// Mean difference per colour channel over the rows [from, to) of two frames (top row first).
double RowsDifference(const Frame& a, const Frame& b, int w, int from, int to) {
    from = std::max(from, 0);
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(from) * w * 4; i < static_cast<std::size_t>(to) * w * 4 && i < a.size(); ++i, ++n)
        if (i % 4 != 3) sum += std::abs(int(a[i]) - int(b[i]));
    return n ? sum / static_cast<double>(n * 3 / 4) : 0.0;
}

// Pixels within `radius` of (cx, cy) that differ by more than 40 in some channel, and their mean distance
// from it, in frame pixels.
struct Changed {
    int count = 0;
    double meanDistance = 0.0;
};
Changed ChangedAround(const Frame& a, const Frame& b, int w, int h, float cx, float cy, float radius) {
    Changed c;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (std::hypot(x - cx, y - cy) > radius) continue;
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
            if (d <= 40) continue;
            ++c.count;
            c.meanDistance += std::hypot(x - cx, y - cy);
        }
    if (c.count) c.meanDistance /= c.count;
    return c;
}

}  // namespace

// A treasure flown by the miner's hook lands at its target and bursts there: the sparks show around the
// point in the frame, spread out from it and are gone within the burst's life. The point is beside the road,
// clear of the play's own particles (which move on between two draws of one frame).
TEST_F(EffectFramesTest, ATreasuresLandingBurstsIntoSparksThatSpreadAndFade) {
    const engine::Vector3 target{kWidth * 0.2f, kHeight * 0.2f, 0.f};
    const float cx = target.x, cy = kHeight - 1 - target.y;
    UI_ParticleBurst* burst = nullptr;
    int plays = -1, sinceLanding = -1, waited = 0, aliveAtEnd = -1;
    std::vector<Changed> spread;
    Run([&](engine::World& world) {
        auto* ui = world.FindObjectOfType<UIManager>();
        if (!ui) return true;
        engine::ParticleSystem* vfx = ui->traceParticleEndVFX.get();
        if (!burst) {
            EXPECT_NE(vfx, nullptr) << "the scene assigns no burst for a trace's end";
            if (!vfx) return false;
            burst = vfx->gameObject()->GetComponent<UI_ParticleBurst>();
            EXPECT_NE(burst, nullptr) << "the trace's end burst is not drawn by the interface";
            if (!burst || !MinerSystem::screens.spawnMine) return false;
            plays = vfx->playCount();
            MinerSystem::screens.spawnMine(target);
            return true;
        }
        if (sinceLanding < 0) {
            if (vfx->playCount() == plays) return ++waited < 60 * 5;
            const engine::Vector3 at = vfx->transform()->position();
            EXPECT_NEAR(at.x, target.x, 1.f);
            EXPECT_NEAR(at.y, target.y, 1.f);
            sinceLanding = 0;
        }
        ++sinceLanding;
        const Frame shown = Draw(world);
        burst->SetEnabled(false);
        const Frame hidden = Draw(world);
        burst->SetEnabled(true);
        spread.push_back(ChangedAround(shown, hidden, kWidth, kHeight, cx, cy, 60.f));
        if (sinceLanding == 6) Keep(shown, kWidth, kHeight, "TraceEndBurst");
        aliveAtEnd = burst->aliveCount();
        return sinceLanding < 45;
    });
    ASSERT_GE(spread.size(), 45u) << "the treasure never landed";
    // The first frames: sparks close around the landing point.
    EXPECT_GT(spread[1].count, 20);
    EXPECT_LT(spread[1].meanDistance, 20.0);
    // A few frames on they are farther out.
    const auto widest = std::max_element(spread.begin(), spread.begin() + 20,
                                         [](const Changed& a, const Changed& b) { return a.meanDistance < b.meanDistance; });
    EXPECT_GT(widest->meanDistance, spread[1].meanDistance + 8.0);
    // After the burst's life (at most 0.55 s) nothing of it is left.
    EXPECT_EQ(spread.back().count, 0);
    EXPECT_EQ(aliveAtEnd, 0);
}

// The page transition's band sweeps up the screen over its 0.6 s and fades over its second half; drawn with
// and without the band in the same frame, the difference shows where the band is.
TEST_F(EffectFramesTest, TheTransitionSweepsABandUpTheScreenAndFades) {
    engine::ui::Image* band = nullptr;
    struct Sample {
        int top = -1, bottom = -1;  // frame rows the band covers (top row first), -1 when it shows nowhere
        double strength = 0.0;      // mean difference over those rows
    };
    std::vector<Sample> samples;
    int started = -1;
    bool bandOnAtEnd = true;
    Run([&](engine::World& world) {
        auto* ui = world.FindObjectOfType<UIManager>();
        auto* sweep = world.FindObjectOfType<UI_TransitionSweep>();
        if (!ui || !sweep) return true;
        if (started < 0) {
            band = sweep->band.get();
            EXPECT_NE(band, nullptr);
            if (!band) return false;
            ui->PlayTransition();
            started = 0;
            return true;
        }
        ++started;
        Sample s;
        if (band->enabled()) {
            // Particles move on at every draw: what two draws without the band differ by is not the band's.
            const Frame shown = Draw(world);
            band->SetEnabled(false);
            const Frame hidden = Draw(world);
            const Frame again = Draw(world);
            band->SetEnabled(true);
            double sum = 0.0;
            int rows = 0;
            for (int y = 0; y < kHeight; ++y) {
                const double d = RowsDifference(shown, hidden, kWidth, y, y + 1) - RowsDifference(hidden, again, kWidth, y, y + 1);
                if (d < 4.0) continue;
                if (s.top < 0) s.top = y;
                s.bottom = y;
                sum += d;
                ++rows;
            }
            if (rows) s.strength = sum / rows;
            if (started == 12) Keep(shown, kWidth, kHeight, "TransitionSweep");
        }
        samples.push_back(s);
        bandOnAtEnd = band->enabled();
        return started < 45;
    });
    ASSERT_GE(samples.size(), 40u);
    // It enters at the bottom and climbs out of the top within the animation's 0.6 s (36 frames), and is
    // gone from then on.
    ASSERT_GE(samples[0].top, 0) << "the band did not show as the transition started";
    EXPECT_GT(samples[0].bottom, kHeight * 9 / 10);
    int lastOn = -1, reachedTop = -1;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].top < 0) continue;
        lastOn = static_cast<int>(i);
        if (samples[i].top == 0 && reachedTop < 0) reachedTop = lastOn;
    }
    EXPECT_GT(reachedTop, 3);
    EXPECT_GT(lastOn, reachedTop + 5);
    EXPECT_LE(lastOn, 36);
    for (std::size_t i = static_cast<std::size_t>(lastOn) + 1; i < samples.size(); ++i) EXPECT_LT(samples[i].top, 0) << i;
    EXPECT_FALSE(bandOnAtEnd) << "the band is still on after the transition";
    // Its lower edge comes up from below the screen and rises at every frame once it shows, and the band
    // fades as it leaves.
    for (int i = 1; i <= lastOn; ++i) {
        if (samples[i - 1].bottom == kHeight - 1) EXPECT_LE(samples[i].bottom, samples[i - 1].bottom) << i;
        else EXPECT_LT(samples[i].bottom, samples[i - 1].bottom) << i;
    }
    EXPECT_LT(samples[5].bottom, kHeight * 9 / 10);
    EXPECT_LT(samples[lastOn].strength, samples[reachedTop].strength * 0.5);
}

// The play clip is taken by its own camera from one of the recorder's viewpoints: its frames are the clip
// camera's small portrait picture (not the screen) and move with the play, and the game's mark shows in their
// lower left corner from every viewpoint.
TEST_F(EffectFramesTest, TheClipsFramesComeFromItsOwnCameraWithTheMarkInTheCorner) {
    GifManager* gif = nullptr;
    Frame screen;
    std::vector<Frame> pictures;
    Frame withMark, withoutMark;
    int frames = 0, w = 0, h = 0;
    Run([&](engine::World& world) {
        if (!gif) {
            gif = world.FindObjectOfType<GifManager>();
            EXPECT_NE(gif, nullptr);
            if (!gif || !gif->camera || !gif->recorder()) return false;
            gif->StartRecord();
            EXPECT_TRUE(gif->IsRecording());
            EXPECT_TRUE(gif->camera->isActiveAndEnabled());
        }
        screen = Draw(world);
        if (++frames < 60) return true;
        // The recorder's queue as it stands after one second.
        platform::GifRecorder* recorder = gif->recorder();
        for (const auto& t : recorder->Frames()) pictures.push_back(TopRowFirst(*t));
        if (recorder->Frames().empty()) return false;
        w = recorder->Frames().front()->width();
        h = recorder->Frames().front()->height();
        // One more picture of this moment as it is and one with the mark taken away.
        if (!gif->logoObject) return false;
        engine::GameObject* mark = gif->logoObject->gameObject();
        Draw(world);
        if (recorder->CaptureFrame()) withMark = TopRowFirst(*recorder->Frames().back());
        mark->SetActive(false);
        Draw(world);
        if (recorder->CaptureFrame()) withoutMark = TopRowFirst(*recorder->Frames().back());
        mark->SetActive(true);
        return false;
    });
    // 16.5 frames a second over one second.
    ASSERT_GE(pictures.size(), 14u);
    ASSERT_LE(pictures.size(), 18u);
    // The clip camera's 216 × 384 picture, scaled to at most 320 on its long side; the screen is 180 × 320
    // too, so the pictures are told apart by what they show.
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    Keep(pictures.back(), w, h, "GifClipFrame");
    Keep(screen, kWidth, kHeight, "GifClipScreen");

    // The play moves on under every viewpoint (least from above, where only the road's lines stream by).
    EXPECT_GT(RowsDifference(pictures.front(), pictures.back(), w, 0, h), 0.3);
    // Not the screen's view: the screen's last frame differs from the clip's last one by more than the clip
    // moved in a frame's step.
    const double step = RowsDifference(pictures[pictures.size() - 2], pictures.back(), w, 0, h);
    EXPECT_GT(RowsDifference(screen, pictures.back(), w, 0, h), 4.0 * std::max(step, 0.5));
    // The mark: drawn over whatever the viewpoint has there, in the clip's lower left corner around the
    // viewport point (0.2, 0.2), and nowhere else. (Particles move on between the two draws.)
    ASSERT_EQ(withMark.size(), static_cast<std::size_t>(w) * h * 4);
    ASSERT_EQ(withoutMark.size(), withMark.size());
    auto changed = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(withMark[i + k]) - int(withoutMark[i + k])));
                if (d > 40) ++n;
            }
        return n;
    };
    const int corner = changed(0, w * 2 / 5, h * 3 / 5, h);
    const int all = changed(0, w, 0, h);
    EXPECT_GT(corner, 100) << "no mark in the clip's corner";
    EXPECT_LT(all - corner, corner / 4) << "the mark changed the clip outside its corner";
}
