/*
 * Runs a real application controller with a fake play through lobby, play, pause, result and back,
 * and checks which scenery root is active at each stop. The fixture builds the manager and the
 * controller in one world, and Frame advances time and world together. A separate test goes
 * through three platforms and checks which variant of an object pair is shown.
 */
#include "game/play/SceneObjectStateManager.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/testing/FakeGamePlayData.h"
#include "game/play/EnvironmentController.h"
#include "game/play/MainGamePlayData.h"

using ZelkorGames::GameSystem::ApplicationController;

namespace {

class SceneObjectStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::TaskScheduler::Reset();
        ZelkorGames::GameSystem::ResolveTargetTable::Clear();
        // The manager exists before the controller is switched on, so it is there to hear the
        // first lobby entry.
        manager = SceneObjectStateManager::Create(world);
        // Set by hand here, where injection would otherwise fill it.
        manager->mainGamePlayData = &play;
        engine::GameObject* go = world.CreateGameObject("app");
        // The controller stays inactive until its list of plays is filled, and starts with the
        // data in place.
        go->SetActive(false);
        app = go->AddComponent<ApplicationController>();
        data.playFrames = -1;  // plays until the test ends it
        app->gamePlayDatas = {&data};
        go->SetActive(true);
    }
    void TearDown() override { engine::TaskScheduler::Reset(); }
    void Frame() {
        // Time moves on first, so the tick works with this frame's 0.02 seconds.
        engine::Time::BeginFrame(0.02f);
        world.Tick();
    }
    // The lobby root comes first, the game root second.
    std::pair<bool, bool> Shown() const { return {manager->lobbyObj->activeSelf(), manager->gameObj->activeSelf()}; }

    // Both outlive the world that refers to them.
    testing_support::FakeGamePlayData data;
    MainGamePlayData play;
    engine::World world;
    ApplicationController* app = nullptr;
    SceneObjectStateManager* manager = nullptr;
};

}  // namespace

TEST_F(SceneObjectStateTest, LobbyAndGameSceneryFollowTheStates) {
    // Black makes sure the lobby colour checked below comes from the lobby entry and is not left
    // over.
    EnvironmentController::SetGlobalBloomColor(engine::Color::Black());
    Frame();  // the lobby entry calls the manager's own OnEnterLobby
    EXPECT_EQ(EnvironmentController::GlobalBloomColor(), EnvironmentController::lobbyBloomColor);
    EXPECT_EQ(Shown(), std::make_pair(true, false));

    app->StartGame();
    Frame();
    // The first case does nothing and expects Playing, so the start must be through after these
    // two frames.
    Frame();
    struct Case {
        const char* name;
        std::function<void()> enter;
        ApplicationController::GameState state;
        bool lobby, game;
    };
    auto* controller = app->gamePlayController();
    const Case cases[] = {
        {"playing", [] {}, ApplicationController::GameState::Playing, false, true},
        {"paused", [&] { controller->EnterPause(); }, ApplicationController::GameState::Pause, false, true},
        {"resumed", [&] { controller->ResumePause(); }, ApplicationController::GameState::Playing, false, true},
        // The controller never derives Result: the play's result step is what the scenery sees.
        {"result", [&] { play.SetInResult(true); }, ApplicationController::GameState::Playing, true, false},
    };
    // The cases build on each other: resuming needs the pause before it, and the result step comes
    // during play.
    for (const Case& c : cases) {
        c.enter();
        Frame();
        // Outside Gaming the remaining cases would mean nothing, so the test stops here.
        ASSERT_EQ(app->CurrentApplicationState(), ApplicationController::ApplicationState::Gaming) << c.name;
        EXPECT_EQ(app->CurrentGameState(), c.state) << c.name;
        // None of these steps is a lobby entry, so the refresh is asked for directly.
        manager->UpdateSceneObjectState();
        EXPECT_EQ(Shown(), std::make_pair(c.lobby, c.game)) << c.name;
    }

    // With the flag cleared, a refresh shows the lobby scenery because of the application state
    // and no longer because of the result.
    play.SetInResult(false);
    controller->SuccessGamePlay();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(app->CurrentApplicationState(), ApplicationController::ApplicationState::Lobby);
    EXPECT_EQ(Shown(), std::make_pair(true, false));
}

TEST(PlatformSwitchTest, ShowsTheMobileOrTheDesktopVariant) {
    engine::World world;
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer,
                          engine::RuntimePlatform::LinuxPlayer}) {
        engine::Application::SetPlatform(platform);
        engine::GameObject* mobile = world.CreateGameObject("mobile");
        engine::GameObject* pc = world.CreateGameObject("pc");
        engine::GameObject* go = world.CreateGameObject("switch");
        // Awake does the switching, so it has to wait until the pair is in the list; with an empty
        // list it would switch nothing.
        go->SetActive(false);
        auto* sw = go->AddComponent<PlatformSwitchObj>();
        sw->platformObjs.push_back({engine::Ref<engine::GameObject>(mobile), engine::Ref<engine::GameObject>(pc)});
        go->SetActive(true);  // switches at creation
        // Of the three platforms only the Linux one counts as desktop.
        const bool isMobile = platform != engine::RuntimePlatform::LinuxPlayer;
        EXPECT_EQ(PlatformSwitchController::isMobile(), isMobile);
        EXPECT_EQ(mobile->activeSelf(), isMobile);
        EXPECT_EQ(pc->activeSelf(), !isMobile);
    }
    // The platform is global, so later tests find the desktop one again.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
}
