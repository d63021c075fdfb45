// What moves with the music in a real play: the beat clock over the play's game clock and the camera's field of
// view with it, headless and in offscreen frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/testing/OffscreenPlay.h"
#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualEffects.h"
#include "engine/render/features/VFXLevelSwitch.h"
#include "engine/ui/Screen.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/audio/BPMController.h"
#include "game/play/CameraController.h"
#include "game/play/MainGamePlayData.h"
#include "game/play/Player.h"
#include "meta/settings/SettingController.h"
#include "viewsystem/ViewController.h"

// Mesa keeps a few allocations for the life of the process (its shader caches and the JIT); they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\nleak:libgallium\nleak:swrast_dri.so\nleak:libLLVM\nleak:libglapi.so\nleak:libdrm\n";
}

using app_testing::Play;

namespace {

// An autoplayed play of a built-in song at 60 frames a second; `frame` runs after each frame's update and
// returns false to end the run.
struct PlayRun {
    std::filesystem::path data;
    BootOptions options;

    explicit PlayRun(const std::string& name) {
        data = std::filesystem::temp_directory_path() / ("tuneway_motion_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        options.headless = true;
        options.fixedDt = 1.f / 60.f;
        options.frames = 60 * 90;
        options.dataDir = data.string();
        options.assetsDir = TUNEWAY_SOURCE_ASSETS;
        options.play.autoplay = true;
        options.play.quitAfterResult = true;
        options.play.songName = "NeonRush";
    }
    ~PlayRun() { std::filesystem::remove_all(data); }
};

}  // namespace

TEST(PlayMotionTest, BeatProgressRunsOncePerBeatAndTheFieldOfViewPulsesWithIt) {
    PlayRun run("beat");
    struct Sample {
        float clock, progress, fov, fovFromBeat;
    };
    std::vector<Sample> samples;
    RunGame(run.options, [] { return true; }, [&](engine::World&) {
        MainGamePlayData* play = Play();
        engine::Camera* cam = CameraController::mainCam();
        auto* camera = CameraController::Instance();
        if (play && cam && camera && MainGamePlayData::isGameReady && play->gameTimeCounter > 0.f) {
            const float p = BPMController::BPMProgress;
            samples.push_back({play->gameTimeCounter, p, cam->fieldOfView,
                               camera->fov.x + (camera->fov.y - camera->fov.x) * camera->fovCurve(p)});
        }
        return !play || play->gameTimeCounter < 8.f;
    });
    ASSERT_GT(samples.size(), 300u) << "the play never ran 5 s";
    ASSERT_GT(BPMController::BPM, 0.f);
    const float beat = 60.f / BPMController::BPM;

    int wraps = 0;
    float fovMin = 1e9f, fovMax = -1e9f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        const float expected = std::fmod(s.clock, beat) / beat;
        EXPECT_NEAR(s.progress * beat, expected * beat, 0.001f) << "at clock " << s.clock;
        EXPECT_GE(s.progress, 0.f);
        EXPECT_LT(s.progress, 1.f);
        // The view shows the beat of the same frame.
        EXPECT_NEAR(s.fov, s.fovFromBeat, 0.01f) << "at clock " << s.clock;
        if (i > 0 && s.progress < samples[i - 1].progress) ++wraps;
        if (i > 0) {
            fovMin = std::min(fovMin, s.fov);
            fovMax = std::max(fovMax, s.fov);
        }
    }
    // Once per beat over the sampled span.
    const float span = samples.back().clock - samples.front().clock;
    EXPECT_NEAR(static_cast<float>(wraps), span / beat, 1.5f);
    // The pulse spans most of its range (55 at the beat down towards 50).
    EXPECT_GT(fovMax, 54.f);
    EXPECT_LT(fovMin, 51.5f);
}

// Frames drawn with the pulse and, in the same frame, with the field of view held at its beat value (a still
// camera): they match on the beat and differ between beats.
TEST(PlayMotionTest, OffscreenFramesShowThePulse) {
    std::string error;
    RenderSetup* setup = app_testing::OpenOffscreenToTheEnd(180, 320, error);
    if (!setup) GTEST_SKIP() << error;
    PlayRun run("pulse");
    auto difference = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        double sum = 0.0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
        return sum / static_cast<double>(std::max<std::size_t>(a.size(), 1));
    };
    std::vector<double> onBeat, offBeat;
    RunGame(run.options, [&setup] { return setup->PumpEvents(); }, [&](engine::World& world) {
        MainGamePlayData* play = Play();
        engine::Camera* cam = CameraController::mainCam();
        auto* camera = CameraController::Instance();
        // Frames before the play's third second are not drawn: they would only slow the test.
        if (!play || !cam || !camera || !MainGamePlayData::isGameReady || play->gameTimeCounter < 2.f) return true;
        if (!setup->RenderFrame(world)) return false;
        // On the beat the view is within a frame's step of its beat width; between beats well off it.
        const float away = std::abs(cam->fieldOfView - camera->fov.x);
        const bool on = away < 0.6f, off = away > 3.f;
        if (on || off) {
            int w = 0, h = 0;
            std::vector<std::uint8_t> pulsed, still;
            setup->ReadFrame(w, h, pulsed);
            const float fov = cam->fieldOfView;
            cam->fieldOfView = camera->fov.x;
            setup->RenderFrame(world);
            setup->ReadFrame(w, h, still);
            cam->fieldOfView = fov;
            (on ? onBeat : offBeat).push_back(difference(pulsed, still));
        }
        return play->gameTimeCounter < 4.f;
    });
    ASSERT_GE(onBeat.size(), 2u);
    ASSERT_GE(offBeat.size(), 2u);
    // Mean difference per colour channel (0 to 255): near the beat the view is at most a frame's step (under
    // 0.6°) off the still camera's, between beats 3° or more.
    const double floor = 2.0;
    for (double d : onBeat) EXPECT_LT(d, floor) << "on the beat";
    for (double d : offBeat) EXPECT_GT(d, floor) << "between beats";
}

// The graphics-level setting reaches the run's renderer: on a screen taller than its target height the scene
// draws at that height.
TEST(PlayMotionTest, TheGraphicsLevelSettingSetsTheScenesRenderedSize) {
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
    SettingController::ResetCacheForTests();
    std::string error;
    auto setup = RenderSetup::Open(RenderSettings{}, error);  // headless
    ASSERT_TRUE(setup) << error;
    engine::ui::Screen::SetResolution(1080, 1920);
    EXPECT_FLOAT_EQ(setup->renderScale(), 1.f);
    SettingController::SetSetting(BoolSetting::GraphicLevel, true);
    SettingController::AutoSetRenderScale();
    EXPECT_FLOAT_EQ(setup->renderScale(), 1100.f / 1920.f);
    SettingController::SetSetting(BoolSetting::GraphicLevel, false);
    SettingController::AutoSetRenderScale();
    EXPECT_FLOAT_EQ(setup->renderScale(), 1800.f / 1920.f);
    setup.reset();
    // Without a renderer the setting changes nothing.
    EXPECT_NO_THROW(SettingController::AutoSetRenderScale());
}

// A play started without the automated player waits for the first touch with the prompt on screen; a touch
// through the input takes it away. Drawn offscreen through the play page, and again with the prompt hidden:
// the prompt is what differs before the touch, and nothing differs after it.
TEST(PlayMotionTest, TheTouchToRidePromptShowsUntilTheFirstTouch) {
    std::string error;
    RenderSetup* setup = app_testing::OpenOffscreenToTheEnd(180, 320, error);
    if (!setup) GTEST_SKIP() << error;
    PlayRun run("tip");
    run.options.play.autoplay = false;
    run.options.frames = 60 * 60;
    // Mean difference per colour channel over the prompt's band of rows (its panel sits at 0.3 of the height
    // from the bottom).
    auto difference = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w, int h) {
        const std::size_t from = static_cast<std::size_t>(h * 6 / 10) * w * 4, to = static_cast<std::size_t>(h * 8 / 10) * w * 4;
        double sum = 0.0;
        for (std::size_t i = from; i < to && i < a.size() && i < b.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
        return sum / static_cast<double>(std::max<std::size_t>(to - from, 1));
    };
    // The frame as drawn against the same frame without the prompt, less what two draws of one frame differ
    // by anyway (particles move on at every draw).
    auto promptShare = [&](engine::World& world, engine::GameObject& tip) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> shown, hidden, again;
        setup->RenderFrame(world);
        setup->ReadFrame(w, h, shown);
        const bool active = tip.activeSelf();
        tip.SetActive(false);
        setup->RenderFrame(world);
        setup->ReadFrame(w, h, hidden);
        tip.SetActive(active);
        setup->RenderFrame(world);
        setup->ReadFrame(w, h, again);
        return difference(shown, hidden, w, h) - difference(shown, again, w, h);
    };
    int onPlayPage = 0, touched = 0;
    double before = -1.0, after = -1.0;
    bool closedBeforeTouch = false;
    RunGame(run.options, [setup] { return setup->PumpEvents(); }, [&](engine::World& world) {
        auto* views = ZelkorGames::ViewSystem::ViewController::Instance.get();
        auto* tip = views && views->currentViewPage && views->currentViewPage->name == "Play"
                        ? views->GetCurrentViewPageElementByName("PlayMoveTip")
                        : nullptr;
        if (!tip) return true;
        const engine::Vector2 middle{90.f, 160.f};
        if (touched == 0) {
            // Long enough for the prompt to have faded in.
            if (++onPlayPage < 60) return true;
            closedBeforeTouch = Player::isTutorialClosed;
            before = promptShare(world, *tip->gameObject());
            engine::Input::FeedPointer(0, engine::PointerPhase::Down, middle);
            touched = 1;
            return true;
        }
        // The finger stays down while the prompt fades out.
        engine::Input::FeedPointer(0, engine::PointerPhase::Move, middle);
        if (++touched < 45) return true;
        after = promptShare(world, *tip->gameObject());
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, middle);
        return false;
    });
    ASSERT_GE(before, 0.0) << "the play page never showed its prompt";
    EXPECT_FALSE(closedBeforeTouch);
    EXPECT_TRUE(Player::isTutorialClosed);
    EXPECT_GT(before, 2.0) << "the prompt is not on screen before the first touch";
    EXPECT_LT(after, 0.5) << "the prompt is still on screen after the first touch";
}

// One moment of a play drawn at the three visual-effects levels: level 1 adds the floors' reflection (the
// lower half of the frame changes, the sky above the horizon does not), level 2 the bloom's blur over the
// whole frame.
TEST(PlayMotionTest, EffectLevelsAddTheReflectionThenTheBloom) {
    std::string error;
    RenderSetup* setup = app_testing::OpenOffscreenToTheEnd(180, 320, error);
    if (!setup) GTEST_SKIP() << error;
    PlayRun run("levels");
    // Mean difference per colour channel over rows [from, to) of the frame (top row first).
    auto difference = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int w, int from, int to) {
        double sum = 0.0;
        std::size_t n = 0;
        for (std::size_t i = static_cast<std::size_t>(from) * w * 4; i < static_cast<std::size_t>(to) * w * 4 && i < a.size(); ++i, ++n)
            sum += std::abs(int(a[i]) - int(b[i]));
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    std::vector<std::uint8_t> frames[3];
    int w = 0, h = 0;
    RunGame(run.options, [setup] { return setup->PumpEvents(); }, [&](engine::World& world) {
        MainGamePlayData* play = Play();
        if (!play || !MainGamePlayData::isGameReady || play->gameTimeCounter < 3.f) return true;
        for (int level = 0; level < 3; ++level) {
            engine::render::VisualEffects::SetLevelSource([level] { return level; });
            VFXLevelSwitch::RefreshAll();
            setup->RenderFrame(world);
            setup->ReadFrame(w, h, frames[level]);
        }
        engine::render::VisualEffects::SetLevelSource([] { return SettingController::GetSetting(IntSetting::VFXInt); });
        return false;
    });
    ASSERT_EQ(w, 180);
    ASSERT_EQ(h, 320);
    const int horizon = h * 2 / 5;  // the sky's band stays clear of the floors
    EXPECT_LT(difference(frames[0], frames[1], w, 0, horizon / 2), 0.5) << "the sky changed with the reflection";
    EXPECT_GT(difference(frames[0], frames[1], w, h * 3 / 4, h), 1.0) << "no reflection on the floor at level 1";
    EXPECT_GT(difference(frames[1], frames[2], w, 0, h), 1.0) << "no bloom at level 2";
}
