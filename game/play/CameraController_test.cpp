/*
 * Checks the camera rig in a small world: the numbers each stored type gives, the eased follow at
 * different frame times, the pulse with the beat, the gate on running and paused games, and the
 * zoom. The follow and pulse tests call Gaming with their own frame time and beat, so their
 * results do not hang on a clock; the gate and zoom tests run whole frames through Frame.
 * Preferences and the main camera are static, so the fixture sets up a fresh in-memory store and a
 * new rig for each test.
 */
#include "game/play/CameraController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/GlobalTimer.h"
#include "framework/testing/FakeGamePlayData.h"
#include "game/play/Player.h"

using CameraType = CameraController::CameraType;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>());
        // LateUpdate takes its frame time from GlobalTimer, so the tests that run whole frames
        // have one in the world.
        world.CreateGameObject("Timer")->AddComponent<ZelkorGames::GlobalTimer>();
        rig = CameraController::Create(world);
        target = world.CreateGameObject("Rider")->transform();
    }
    // Swaps in an empty store again, so a type stored by one test does not reach tests that run
    // later.
    void TearDown() override { engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPlayerPrefsBackend>()); }
    void Frame(float dt = 1.f / 60.f) {
        engine::Time::BeginFrame(dt);
        world.Tick();
    }
    // Null removes the key, which covers the case of a player with no stored type. The key is
    // spelled out instead of taken from PP_CameraType, so a change to the constant's value makes
    // the type checks fail.
    void Store(const char* type) {
        if (type)
            engine::PlayerPrefs::SetString("Camera_Type", type);
        else
            engine::PlayerPrefs::DeleteKey("Camera_Type");
    }

    // Outlives the world whose application controller refers to it.
    testing_support::FakeGamePlayData data;
    engine::World world;
    CameraController* rig = nullptr;
    engine::Transform* target = nullptr;
};

}  // namespace

TEST_F(CameraTest, TheStoredTypeSetsFollowAndTurn) {
    struct Case {
        const char* stored;
        CameraType type;
        float followScale, rotateX, rotateY;
    };
    // No key, an unknown word and a name in the wrong case must all end as Fixed.
    const Case cases[] = {
        {nullptr, CameraType::Fixed, 0.f, 0.f, 0.f},
        {"Default", CameraType::Fixed, 0.f, 0.f, 0.f},
        {"hugemotion", CameraType::Fixed, 0.f, 0.f, 0.f},
        {"SmallMotion", CameraType::SmallMotion, 0.1f, -0.5f, 0.5f},
        {"Fixed", CameraType::Fixed, 0.f, 0.f, 0.f},
        {"HugeMotion", CameraType::HugeMotion, 0.3f, -2.f, 2.f},
        {"SmallRotation", CameraType::SmallRotation, 0.f, -1.f, 1.f},
        {"HugeRotation", CameraType::HugeRotation, 0.f, -2.f, 2.f},
    };
    for (const Case& c : cases) {
        const std::string name = c.stored ? c.stored : "(none)";
        Store(c.stored);
        EXPECT_EQ(CameraController::GetCameraType(), c.type) << name;
        // No type uses 0.5, so a followScale that SetFollowTarget failed to write would be caught
        // in each case.
        rig->followScale = 0.5f;
        rig->SetFollowTarget(target);
        EXPECT_EQ(rig->targetTransform.get(), target) << name;
        EXPECT_FLOAT_EQ(rig->followScale, c.followScale) << name;
        EXPECT_FLOAT_EQ(rig->cameraRotate.x, c.rotateX) << name;
        EXPECT_FLOAT_EQ(rig->cameraRotate.y, c.rotateY) << name;
    }
}

TEST_F(CameraTest, FollowMovesAShareOfTheWayAtTheSamePaceAtAnyFrameRate) {
    Store("HugeMotion");
    rig->SetFollowTarget(target);
    target->SetPosition({1.f, 2.f, 0.f});
    struct Case {
        float dt;
        float t;  // share of the way per frame
    };
    // The target at (1, 2) scaled by 0.3 puts the goal at (0.3, 0.6). A 60th of a second covers
    // 0.05 of that, giving (0.015, 0.03); a 30th covers 0.0975.
    const Case cases[] = {{1.f / 60.f, 0.05f}, {1.f / 30.f, 1.f - 0.95f * 0.95f}};
    for (const Case& c : cases) {
        // Both cases must start from the origin without a turn, or the second would begin where
        // the first ended.
        rig->transform()->SetPosition({});
        rig->transform()->SetRotation(engine::Quaternion::Identity());
        rig->Gaming(c.dt, 0.f);
        // Gaming aims from the position after its move, so the expected aim below is built from
        // this value too.
        const engine::Vector3 p = rig->transform()->position();
        EXPECT_NEAR(p.x, 0.3f * c.t, 1e-5f) << c.dt;
        EXPECT_NEAR(p.y, 0.6f * c.t, 1e-5f) << c.dt;
        EXPECT_NEAR(p.z, 0.f, 1e-6f);
        // Turned towards 2° per unit of offset, by the same share.
        const engine::Quaternion aim = engine::Quaternion::Euler(-2.f * (2.f - p.y), (1.f - p.x) * 2.f, 0.f);
        const engine::Quaternion r = rig->transform()->rotation();
        // Twice the arc cosine of the dot product is the angle between two rotations. The absolute
        // value is needed because q and -q are the same turn, and the cap at 1 keeps rounding from
        // leaving acos's domain.
        const float angleToAim = 2.f * std::acos(std::min(1.f, std::fabs(r.x * aim.x + r.y * aim.y + r.z * aim.z + r.w * aim.w)));
        // The rig started at the identity, whose dot product with the aim is just aim.w, so this
        // is the whole angle to turn; a step by share t must leave 1 - t of it.
        const float aimAngle = 2.f * std::acos(std::min(1.f, std::fabs(aim.w)));
        EXPECT_NEAR(angleToAim, aimAngle * (1.f - c.t), 1e-3f) << c.dt;
    }
    // Two frames at 60 reach as far as one at 30.
    rig->transform()->SetPosition({});
    rig->Gaming(1.f / 60.f, 0.f);
    rig->Gaming(1.f / 60.f, 0.f);
    EXPECT_NEAR(rig->transform()->position().x, 0.3f * (1.f - 0.95f * 0.95f), 1e-5f);
}

// The scene follows the rider once at creation, before the start-up has written the remote type; each
// game's start reads the type again, so a play shows the type stored by then. The rider holds still off
// centre: the rig closes 5 % of the way per frame and settles at the type's share of the rider's position,
// turned by the type's degrees per unit of the offset that remains.
TEST_F(CameraTest, EachGameStartFollowsTheRiderInTheTypeStoredByThen) {
    struct Case {
        const char* stored;
        float followScale, rotateX, rotateY;
    };
    const Case cases[] = {
        {"SmallMotion", 0.1f, -0.5f, 0.5f}, {"Fixed", 0.f, 0.f, 0.f},           {"HugeMotion", 0.3f, -2.f, 2.f},
        {"SmallRotation", 0.f, -1.f, 1.f},  {"HugeRotation", 0.f, -2.f, 2.f},
    };
    const engine::Vector3 held{1.5f, 1.f, 0.f};
    for (const Case& c : cases) {
        engine::World scene;
        CameraController* camera = CameraController::Create(scene);
        Player* player = Player::CreatePlayer(scene);
        // This word is no type and gives Fixed, so the other types can pass below only if
        // InitInput makes the camera read the preference again.
        Store("Default");
        camera->SetFollowTarget(player->transform());
        Store(c.stored);
        player->InitInput();
        ASSERT_EQ(camera->targetTransform.get(), player->transform()) << c.stored;
        player->transform()->SetPosition(held);
        engine::Transform* rig = camera->transform();

        camera->Gaming(1.f / 60.f, 0.f);
        const engine::Vector3 first = rig->position();
        EXPECT_NEAR(first.x, 0.05f * c.followScale * held.x, 1e-5f) << c.stored;
        EXPECT_NEAR(first.y, 0.05f * c.followScale * held.y, 1e-5f) << c.stored;
        // After 600 steps 0.95^600 of the way is left, about 4e-14, so the rig counts as settled.
        for (int i = 0; i < 600; ++i) camera->Gaming(1.f / 60.f, 0.f);
        const engine::Vector3 settled = rig->position();
        EXPECT_NEAR(settled.x, c.followScale * held.x, 1e-4f) << c.stored;
        EXPECT_NEAR(settled.y, c.followScale * held.y, 1e-4f) << c.stored;
        EXPECT_NEAR(settled.z, 0.f, 1e-6f) << c.stored;
        // At rest the rig stands at followScale of the rider's position and the rest is the
        // offset. For HugeMotion 0.7 remains, so the pitch is -2 * 0.7 * 1 = -1.4 degrees and the
        // yaw 2 * 0.7 * 1.5 = 2.1.
        const float pitch = c.rotateX * (1.f - c.followScale) * held.y;
        const float yaw = c.rotateY * (1.f - c.followScale) * held.x;
        const engine::Quaternion aim = engine::Quaternion::Euler(pitch, yaw, 0.f);
        const engine::Quaternion r = rig->rotation();
        const float dot = std::fabs(r.x * aim.x + r.y * aim.y + r.z * aim.z + r.w * aim.w);
        EXPECT_NEAR(2.f * std::acos(std::min(1.f, dot)) * 57.29578f, 0.f, 0.01f)
            << c.stored << " pitch " << pitch << " yaw " << yaw;
        // The view points where the type says: the forward axis turned by the yaw about y.
        const engine::Vector3 forward = r * engine::Vector3{0.f, 0.f, 1.f};
        // Pitch shrinks forward.x and forward.z by the same factor, so their ratio gives the yaw
        // alone.
        EXPECT_NEAR(std::atan2(forward.x, forward.z) * 57.29578f, yaw, 0.01f) << c.stored;
    }
}

TEST_F(CameraTest, FixedHeadsForTheOriginWithoutTurningAndNothingMovesWithoutATarget) {
    rig->Gaming(1.f / 60.f, 0.f);  // no target yet
    EXPECT_EQ(rig->transform()->position(), engine::Vector3{});
    Store(nullptr);
    rig->SetFollowTarget(target);
    target->SetPosition({1.f, -1.f, 0.f});
    rig->transform()->SetPosition({1.f, 1.f, 0.f});
    // The start lies about 1.414 from the origin and 0.95^200 is about 3.5e-5, which leaves some
    // 5e-5, inside the tolerance of 1e-4.
    for (int i = 0; i < 200; ++i) rig->Gaming(1.f / 60.f, 0.f);
    EXPECT_NEAR(rig->transform()->position().Magnitude(), 0.f, 1e-4f);
    // With cameraRotate at zero the aim is no turn whatever the offset, so an exact comparison
    // holds.
    EXPECT_EQ(rig->transform()->rotation(), engine::Quaternion::Identity());
}

TEST_F(CameraTest, FieldOfViewPulsesWithTheBeat) {
    // Needed even though only the field of view is checked, since Gaming returns before the pulse
    // when it has no target.
    rig->SetFollowTarget(target);
    engine::Camera* cam = CameraController::mainCam();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam, rig->defaultCam.get());
    EXPECT_EQ(engine::Camera::main(), cam);
    // A straight line in place of the cubic makes the expected values easy to follow: at 0.5 the
    // view is 55 - 5 * 0.5 = 52.5.
    rig->fovCurve = [](float p) { return p; };
    struct Case {
        float beat, fov;
    };
    for (Case c : {Case{0.f, 55.f}, Case{0.5f, 52.5f}, Case{1.f, 50.f}}) {
        rig->Gaming(1.f / 60.f, c.beat);
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.fov) << c.beat;
    }
}

TEST_F(CameraTest, OnlyARunningUnpausedGameMovesTheCamera) {
    engine::TaskScheduler::Reset();
    ZelkorGames::GameSystem::ResolveTargetTable::Clear();
    data.playFrames = -1;
    engine::GameObject* go = world.CreateGameObject("app");
    // The object stays inactive until gamePlayDatas is filled, so the application controller
    // becomes active with its data in place.
    go->SetActive(false);
    auto* app = go->AddComponent<ZelkorGames::GameSystem::ApplicationController>();
    app->gamePlayDatas = {&data};
    go->SetActive(true);
    Store("HugeMotion");
    rig->SetFollowTarget(target);
    target->SetPosition({2.f, 0.f, 0.f});
    rig->fovCurve = [](float p) { return p; };
    engine::Camera* cam = CameraController::mainCam();

    for (int i = 0; i < 5; ++i) Frame();  // lobby
    EXPECT_EQ(rig->transform()->position(), engine::Vector3{});
    app->StartGame();
    for (int i = 0; i < 5; ++i) Frame();
    const float moved = rig->transform()->position().x;
    EXPECT_GT(moved, 0.f);

    app->gamePlayController()->EnterPause();
    // 33 lies outside the pulse's range of 50 to 55, so a single follow step during the pause
    // would show.
    cam->fieldOfView = 33.f;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(rig->transform()->position().x, moved);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 33.f);
    app->gamePlayController()->ResumePause();
    Frame();
    // The goal is 0.3 * 2 = 0.6 and the rig is still short of it, so one frame after the pause
    // must bring it further.
    EXPECT_GT(rig->transform()->position().x, moved);
    // Ends the game and gives it a few frames before the object goes inactive; the scheduler is
    // reset last, so that no task from this test is left for the next.
    app->gamePlayController()->SuccessGamePlay();
    for (int i = 0; i < 3; ++i) Frame();
    go->SetActive(false);
    engine::TaskScheduler::Reset();
}

TEST_F(CameraTest, TheContinueZoomEasesTheFieldOfView) {
    auto zoom = CameraController::ZoomFieldOfView(50.f, 40.f, 1.5f);
    ASSERT_TRUE(zoom);
    engine::Camera* cam = CameraController::mainCam();
    // The starting value is in place when the call returns, before a frame has run.
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50.f);
    for (int i = 0; i < 3; ++i) Frame(0.25f);  // 0.75 s: cubic out at one half
    // Half the time gives 1 - 0.5^3 = 0.875 of the way, so the view stands at 41.25.
    EXPECT_NEAR(cam->fieldOfView, 50.f - 10.f * (1.f - 0.125f), 1e-4f);
    // Seven frames make 1.75 s, past the 1.5 s of the zoom, so it must have stopped exactly on its
    // end value.
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    EXPECT_FALSE(zoom->IsRunning());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.f);
}
