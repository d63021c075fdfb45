/*
 * Runs the level manager in a small world with a real camera rig, audio controller and glow
 * images, and checks what each play event sets off. The fixture builds the manager through
 * LevelManager::Create and gives it clips, and a hook records vibrations. Tests fire an event,
 * then let time pass with Seconds or rig.Frame, since fades, shakes and the opening time line
 * progress by frames. Effects are observed through play counts, enabled images, sounding sources
 * and the position of the camera rig.
 */
#include "game/play/LevelManager.h"

#include <gtest/gtest.h>

#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/testing/FakeGamePlayData.h"
#include "game/audio/AudioController.h"
#include "game/audio/testing/AudioRig.h"
#include "game/play/CameraController.h"
#include "game/play/NoteBehaviour.h"
#include "game/play/NoteBehaviour_Soda.h"
#include "game/play/NoteBehaviour_Tap.h"
#include "game/play/PlayServices.h"

using game_testing::AudioRig;
using Kind = LevelManager::HitNoteKind;

namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioController::switches = {};
        PlayServices::Reset();
        // Recording the argument lets a test check both how often vibration was asked for and with
        // what value.
        PlayServices::Current().vibrate = [this](int ms) { vibrations.push_back(ms); };
        // The glow routines take their frame time from GlobalTimer, so one has to be in the world.
        world().CreateGameObject("Timer")->AddComponent<ZelkorGames::GlobalTimer>();
        // ShakeCamera looks for the camera rig and does nothing without one.
        camera = CameraController::Create(world());
        audio = world().CreateGameObject("Audio")->AddComponent<AudioController>();
        audio->Init();
        auto* glowObject = world().CreateGameObject("TapGlow");
        tapGlow = glowObject->AddComponent<engine::ui::Image>();
        tapGlow->SetColor({1.f, 0.5f, 1.f, 1.f});
        pathGlow = world().CreateGameObject("PathGlow")->AddComponent<engine::ui::Image>();
        level = LevelManager::Create(world(), nullptr, tapGlow, pathGlow);
        level->audioController = audio;
        // Sounding recognises an effect by its clip pointer, so each effect is given a clip of its
        // own.
        level->noteSfx = AudioRig::Clip(0.05f, 0.1f, 48000, "note");
        level->tapSfx = AudioRig::Clip(0.05f, 0.1f, 48000, "tap");
        level->missSfx = AudioRig::Clip(0.2f, 0.1f, 48000, "miss");
        level->hurtExplodeSFX = AudioRig::Clip(0.2f, 0.1f, 48000, "hurt");
        level->looseExplodeSFX = AudioRig::Clip(0.2f, 0.1f, 48000, "lose");
    }
    void TearDown() override {
        // The vibrate hook captures this fixture, so it must be gone before the fixture is.
        PlayServices::Reset();
        AudioController::switches = {};
        engine::TaskScheduler::Reset();
    }
    engine::World& world() { return rig.world; }
    void Seconds(float s, float dt = 0.05f) { rig.Seconds(s, dt); }
    // A missing particle system gives -1, which cannot pass for a play count.
    int Plays(const engine::Ref<engine::ParticleSystem>& p) const { return p ? p->playCount() : -1; }
    // Note and tap hits use the low-latency source, so they are counted there and not found by
    // Sounding.
    int HitSounds() const { return audio->lowLatencySource ? audio->lowLatencySource->activePlayers() : 0; }
    // Looks through the ordinary audio sources on the controller's object, where miss and
    // explosion sounds play.
    bool Sounding(const LevelManager::Clip& clip) const {
        for (auto* s : audio->gameObject()->GetComponents<engine::audio::AudioSourceComponent>())
            if (s->clip() == clip && s->isPlaying()) return true;
        return false;
    }

    testing_support::FakeGamePlayData data;  // outlives the rig's world
    // Members are destroyed in reverse order of declaration, so the rig has to follow the data.
    AudioRig rig;
    CameraController* camera = nullptr;
    AudioController* audio = nullptr;
    engine::ui::Image* tapGlow = nullptr;
    engine::ui::Image* pathGlow = nullptr;
    LevelManager* level = nullptr;
    std::vector<int> vibrations;
};

}  // namespace

// Each row names the one particle system that may play, or none. Play counts are compared with
// those taken just before the hit, because the rows share one manager and the counts keep growing.
TEST_F(LevelManagerTest, ANoteHitBurstsItsKindsParticlesSoundsShakesAndVibrates) {
    struct Case {
        const char* name;
        Kind kind;
        bool perfect;
        engine::Ref<engine::ParticleSystem> LevelManager::*particles;  // null: none plays
        bool movedToNote, glow;
    };
    const Case cases[] = {
        {"normal perfect", Kind::Normal, true, &LevelManager::onBeatParticle_Perfect, true, false},
        {"normal", Kind::Normal, false, &LevelManager::onBeatParticle, true, false},
        {"tap perfect", Kind::Tap, true, &LevelManager::onBeatParticle_TapPerfect, false, true},
        {"tap", Kind::Tap, false, &LevelManager::onBeatParticle_Tap, false, true},
        {"soda", Kind::Other, true, nullptr, false, false},
    };
    engine::ParticleSystem* all[] = {level->onBeatParticle.get(), level->onBeatParticle_Perfect.get(),
                                     level->onBeatParticle_Tap.get(), level->onBeatParticle_TapPerfect.get()};
    for (const Case& c : cases) {
        // The longest of these effects known from the manager is the 0.75 s tap glow; the hit's
        // shake lasts 0.3 s.
        Seconds(1.5f);  // glows, sounds and shakes of the case before are over
        ASSERT_EQ(HitSounds(), 0) << c.name;
        ASSERT_FALSE(tapGlow->enabled()) << c.name;
        int before[4];
        for (int i = 0; i < 4; ++i) before[i] = all[i]->playCount();
        vibrations.clear();
        const engine::Vector3 at{1.f, -1.f, 0.2f};
        const engine::Vector3 tapPlace = level->onBeatParticle_Tap->transform()->position();
        level->OnNoteHit(at, c.kind, c.perfect);
        for (int i = 0; i < 4; ++i) {
            // The null test comes first, as a null member pointer must not be dereferenced; for
            // the soda row no system is expected to play.
            const bool expected = c.particles && all[i] == (level->*c.particles).get();
            EXPECT_EQ(all[i]->playCount() - before[i], expected ? 1 : 0) << c.name << " particles " << i;
        }
        if (c.movedToNote) {
            EXPECT_EQ((level->*c.particles)->transform()->position(), at) << c.name;
        }
        EXPECT_EQ(level->onBeatParticle_Tap->transform()->position(), tapPlace) << c.name;  // taps burst where they stand
        EXPECT_EQ(HitSounds(), c.kind == Kind::Other ? 0 : 1) << c.name;
        EXPECT_EQ(tapGlow->enabled(), c.glow) << c.name;
        EXPECT_EQ(vibrations, std::vector<int>{40}) << c.name;
        // One frame of 0.05 s is well inside the 0.3 s shake. Another 0.5 s makes 0.55 s, by which
        // time the rig must be back at the origin.
        rig.Frame(0.05f);
        EXPECT_GT(camera->transform()->position().Magnitude(), 0.f) << c.name << ": the rig shakes";
        Seconds(0.5f);
        EXPECT_NEAR(camera->transform()->position().Magnitude(), 0.f, 1e-4f) << c.name << ": and settles";
    }
}

// A soda note and a null note both count as Other: they add no particles but still vibrate, which
// makes four vibrations for four hits.
TEST_F(LevelManagerTest, HitNotesAreToldApartByTheirClass) {
    auto* normal = world().CreateTemplate("n")->AddComponent<NoteBehaviour>();
    auto* tap = world().CreateTemplate("t")->AddComponent<NoteBehaviour_Tap>();
    auto* soda = world().CreateTemplate("s")->AddComponent<NoteBehaviour_Soda>();
    level->OnNoteHit({}, normal, false);
    level->OnNoteHit({}, tap, false);
    level->OnNoteHit({}, soda, false);
    level->OnNoteHit({}, static_cast<NoteBehaviourBase*>(nullptr), false);
    EXPECT_EQ(Plays(level->onBeatParticle), 1);
    EXPECT_EQ(Plays(level->onBeatParticle_Tap), 1);
    EXPECT_EQ(Plays(level->onBeatParticle_Perfect) + Plays(level->onBeatParticle_TapPerfect), 0);
    EXPECT_EQ(vibrations.size(), 4u);
}

// The fade takes 0.75 s. After 0.3 s the strength is 0.6 and the alpha 0.3, and then the second
// tap brings it back to 0.5.
TEST_F(LevelManagerTest, ASecondTapRestartsTheGlowFade) {
    level->TapGlow(true);
    EXPECT_TRUE(tapGlow->enabled());
    EXPECT_FLOAT_EQ(tapGlow->color().a, 0.5f);
    EXPECT_FLOAT_EQ(level->tapGlowPixelsPerUnit, (0.15f - 1.f) * 0.5f + 1.f);
    EXPECT_FLOAT_EQ(tapGlow->color().r, 1.f);  // keeps its colour
    Seconds(0.3f);
    EXPECT_NEAR(tapGlow->color().a, (1.f - 0.3f / 0.75f) * 0.5f, 1e-4f);
    level->TapGlow(true);
    EXPECT_FLOAT_EQ(tapGlow->color().a, 0.5f);
    // This is 1.0 s after the first tap, so the glow is still on only because the second tap
    // started the fade anew.
    Seconds(0.7f);
    EXPECT_TRUE(tapGlow->enabled()) << "0.7 s after the second tap";
    Seconds(0.1f);
    EXPECT_FALSE(tapGlow->enabled()) << "0.8 s after the second tap";
    EXPECT_FALSE(level->isTapGlowRunning());
    EXPECT_EQ(level->tmpTapGlowColor, tapGlow->color());
}

// Five gaps of 0.2 s add up to 1 s, far more than the 0.25 s hold, yet each call clears the timer
// in time. The particles play once because the glow never went out in between.
TEST_F(LevelManagerTest, PathGlowHoldsWhileRoadNotesComeLessThanAQuarterSecondApart) {
    level->PathGlow(true);
    EXPECT_TRUE(pathGlow->enabled());
    EXPECT_TRUE(level->pathGlowParticle->isPlaying());
    for (int i = 0; i < 5; ++i) {
        Seconds(0.2f);
        EXPECT_TRUE(pathGlow->enabled()) << i;
        level->PathGlow(true);
    }
    EXPECT_EQ(level->pathGlowParticle->playCount(), 1);
    // With no further call the glow is still on at 0.2 s and off by 0.3 s.
    Seconds(0.2f);
    EXPECT_TRUE(level->lastPathGlowState);
    Seconds(0.1f);
    EXPECT_FALSE(level->lastPathGlowState);
    EXPECT_FALSE(pathGlow->enabled());
    EXPECT_FALSE(level->pathGlowParticle->isPlaying());

    // While the play is paused the gap does not grow.
    engine::TaskScheduler::Reset();
    ZelkorGames::GameSystem::ResolveTargetTable::Clear();
    data.playFrames = -1;
    engine::GameObject* go = world().CreateGameObject("app");
    // The application is kept inactive until its play data is set, so its activation finds the
    // data in place.
    go->SetActive(false);
    auto* app = go->AddComponent<ZelkorGames::GameSystem::ApplicationController>();
    app->gamePlayDatas = {&data};
    go->SetActive(true);
    app->StartGame();
    Seconds(0.1f);
    level->PathGlow(true);
    app->gamePlayController()->EnterPause();
    // A full second is four times the hold, so the glow could not last if paused time counted.
    Seconds(1.f);
    EXPECT_TRUE(pathGlow->enabled());
    app->gamePlayController()->ResumePause();
    // The timer goes on from where the pause left it, and 0.35 s is more than the whole hold.
    Seconds(0.35f);
    EXPECT_FALSE(pathGlow->enabled());
    // Ends the play that this test started before the fixture is torn down.
    app->gamePlayController()->SuccessGamePlay();
    Seconds(0.1f);
}

// The miss effect has no position, while both explosions move their particles to the given point.
// The table runs the same checks on each explosion with its own particles and sound.
TEST_F(LevelManagerTest, MissExplosionsAndRevive) {
    level->OnNoteMissFX();
    EXPECT_EQ(Plays(level->missParticle), 1);
    EXPECT_TRUE(Sounding(level->missSfx));

    struct Case {
        const char* name;
        std::function<void(engine::Vector3)> play;
        engine::Ref<engine::ParticleSystem> LevelManager::*particles;
        LevelManager::Clip LevelManager::*sound;
    };
    const Case cases[] = {
        {"hurt", [&](engine::Vector3 p) { level->PlayHurtExplodeFX(p); }, &LevelManager::hurtExplodeVFX,
         &LevelManager::hurtExplodeSFX},
        {"lose", [&](engine::Vector3 p) { level->PlayLooseExplodeFX(p); }, &LevelManager::looseExplodeVFX,
         &LevelManager::looseExplodeSFX},
    };
    for (const Case& c : cases) {
        const engine::Vector3 at{-1.f, 1.f, 0.35f};
        c.play(at);
        EXPECT_EQ(Plays(level->*c.particles), 1) << c.name;
        EXPECT_EQ((level->*c.particles)->transform()->position(), at) << c.name;
        EXPECT_TRUE(Sounding(level->*c.sound)) << c.name;
        // A one-second shake that ignores the time scale.
        engine::Time::SetTimeScale(0.f);
        // With the time scale at 0, only a shake on unscaled time can move the rig. It is still
        // displaced at 0.5 s and has settled at 1.1 s, past its one-second length.
        Seconds(0.5f);
        EXPECT_GT(camera->transform()->position().Magnitude(), 0.f) << c.name;
        Seconds(0.6f);
        // The time scale is global, so it is restored before the next case.
        engine::Time::SetTimeScale(1.f);
        EXPECT_NEAR(camera->transform()->position().Magnitude(), 0.f, 1e-4f) << c.name;
    }
    level->PlayReviveParticleSystem();
    EXPECT_EQ(Plays(level->reviveParticleSystem), 1);
}

TEST_F(LevelManagerTest, ClearingRecoversEveryObjectOfTheRegisteredPools) {
    auto* a = world().CreateTemplate("A")->AddComponent<ZelkorGames::PoolableObject>();
    auto* b = world().CreateTemplate("B")->AddComponent<ZelkorGames::PoolableObject>();
    std::vector<ZelkorGames::PoolableObject*> taken;
    // Odd turns take from a and even turns from b, two objects each. The null between the
    // templates shows that clearing passes over it and still reaches b.
    for (int i = 0; i < 4; ++i)
        taken.push_back(ZelkorGames::ObjectPoolManager::GetObject(i % 2 ? a : b, {}, engine::Quaternion::Identity(), nullptr));
    level->RegistAllLevelObjectPoolTemplate({a, nullptr, b});
    level->ClearAllLevelObjects();
    for (auto* o : taken) EXPECT_FALSE(o->gameObject()->activeSelf());
    EXPECT_EQ(ZelkorGames::ObjectPoolManager::GetObjectPool(a, 3)->UsingCount(), 0u);
    EXPECT_EQ(ZelkorGames::ObjectPoolManager::GetObjectPool(b, 3)->UsingCount(), 0u);
}

// The field of view is already 75 before any frame, because Play evaluates the tracks at once and
// the routine runs up to its first wait when started.
TEST_F(LevelManagerTest, TheOpeningTimeLineRunsToItsEnd) {
    engine::Camera* cam = CameraController::mainCam();
    auto host = world().CreateGameObject("host")->AddComponent<ZelkorGames::PoolableObject>();
    auto running = host->StartRoutine(level->EnterTimeLine());
    EXPECT_TRUE(level->enterTimeLine->isPlaying());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 75.f);
    // Halfway through the one-second line the view lies between its two ends. Another 0.6 s brings
    // the total to 1.1 s, so the line has finished and stopped at 55.
    Seconds(0.5f);
    EXPECT_TRUE(running->IsRunning());
    EXPECT_GT(cam->fieldOfView, 55.f);
    EXPECT_LT(cam->fieldOfView, 75.f);
    Seconds(0.6f);
    EXPECT_FALSE(running->IsRunning());
    EXPECT_FALSE(level->enterTimeLine->isPlaying());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55.f);

    // A time line that cannot run holds nothing up.
    level->enterTimeLine->gameObject()->SetActive(false);
    // Play still marks the inactive line as playing, but the wait is skipped and Stop follows
    // directly.
    running = host->StartRoutine(level->EnterTimeLine());
    rig.Frame(0.05f);
    EXPECT_FALSE(running->IsRunning());
    // With no line the routine returns at once, so it has finished without a frame.
    level->enterTimeLine.reset();
    running = host->StartRoutine(level->EnterTimeLine());
    EXPECT_FALSE(running->IsRunning());
}
