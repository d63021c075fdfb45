/*
 * Runs the controller inside a small world and checks start-up order, lookups, frame order, the
 * lobby and game cycle, and failures. The helper life cycles and the fake game-play data write
 * each call into one shared log, which most tests compare as a whole, so both missing and
 * misplaced calls show. Boot builds and wakes the controller, and Frame then advances the world by
 * one step. Start-up happens entirely inside Boot, before the first Frame.
 */
#include "framework/GameSystem/ApplicationController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/testing/FakeGamePlayData.h"

using namespace ZelkorGames::GameSystem;
using testing_support::FakeGamePlayData;

namespace {

// A global, because the life cycles are created by the engine and have no way to be handed the
// fixture's log. It is null outside a test, and Note then does nothing.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) {
    if (journal) journal->push_back(s);
}

class SceneA : public SceneLifeCycle {
public:
    void Init() override { Note("SceneA.Init"); }
    void OnEnterLobby() override { Note("SceneA.OnEnterLobby"); }
    void OnApplicationUpdate() override { Note("SceneA.Update"); }
    void OnGamePlayUpdate() override { Note("SceneA.GamePlayUpdate"); }
    void OnUnPauseGamePlayUpdate() override { Note("SceneA.UnPauseUpdate"); }
};
// Does not override OnEnterLobby, so no such entry from it appears in the expected logs.
class SceneB : public SceneLifeCycle {
public:
    void Init() override { Note("SceneB.Init"); }
    void OnApplicationUpdate() override {
        Note("SceneB.Update");
        // Throws after the note, so the log still proves that the call arrived.
        if (fail) throw std::runtime_error("update failed");
    }
    bool fail = false;
};
// Asks for a scene life cycle and a game-play data, which shows that a copied asset is injected
// with objects from other lists.
class AssetA : public engine::CloneableAsset<AssetA, DataAssetLifeCycle> {
public:
    SceneA* sceneA = nullptr;
    FakeGamePlayData* data = nullptr;
    void VisitInjections(engine::Injector& i) override {
        i.Field(sceneA);
        i.Field(data);
    }
    void Init() override { Note("AssetA.Init"); }
    void OnApplicationUpdate() override { Note("AssetA.Update"); }
};
// A resolve target that is a life cycle as well, so it is injected, initialised and registered.
// Its asset field must receive the run-time copy.
class Service : public engine::Object, public IApplicationLifeCycle {
public:
    AssetA* asset = nullptr;
    GamePlayController* gpc = nullptr;
    void VisitInjections(engine::Injector& i) override {
        i.Field(asset);
        i.Field(gpc);
    }
    void Init() override { Note("Service.Init"); }
    void OnApplicationUpdate() override { Note("Service.Update"); }
};
class PlainTarget : public engine::Object {};

class ApplicationControllerTest : public ::testing::Test {
protected:
    // The clock, the scheduler and the resolve-target table are static and outlive a fixture, so
    // leftovers from one test would change the next.
    void SetUp() override {
        engine::Time::Reset();
        engine::TaskScheduler::Reset();
        journal = &log;
        data.journal = &log;
        ResolveTargetTable::Clear();
    }
    void TearDown() override {
        journal = nullptr;
        ResolveTargetTable::Clear();
        engine::TaskScheduler::Reset();
    }
    // Builds the controller on an inactive object so that its lists and any hook can be set first;
    // activating the object then runs Awake and with it Init. The beforeStart callback is the last
    // chance to act before start-up.
    ApplicationController* Boot(bool withLifeCycles = true, const std::function<void(ApplicationController*)>& beforeStart = {}) {
        if (withLifeCycles) {
            world.CreateGameObject("a")->AddComponent<SceneA>();
            GameObject* inactive = world.CreateGameObject("b");
            // An inactive object must still be found by the search for scene life cycles.
            inactive->SetActive(false);
            sceneB = inactive->AddComponent<SceneB>();
            // A SceneA in a template must not be found; if it were, it would clash with the first
            // one on registration.
            world.CreateTemplate("template")->AddComponent<SceneA>();
            ResolveTargetTable::Register<Service>(0);
        }
        GameObject* go = world.CreateGameObject("app");
        go->SetActive(false);
        auto* app = go->AddComponent<ApplicationController>();
        app->gamePlayDatas = {&data};
        if (withLifeCycles) app->dataAssetLifeCycles = {&asset};
        if (beforeStart) beforeStart(app);
        go->SetActive(true);
        return app;
    }
    void Frame() {
        // The step is set before the tick, since the controller's Update reads the delta time.
        engine::Time::BeginFrame(0.02f);
        world.Tick();
    }
    using GameObject = engine::GameObject;
    std::vector<std::string> log;
    engine::World world;
    FakeGamePlayData data;
    AssetA asset;
    SceneB* sceneB = nullptr;
};

}  // namespace

TEST_F(ApplicationControllerTest, StartUpInjectsThenInitialisesAndRegistersInOrder) {
    auto* app = Boot();
    ASSERT_TRUE(app->IsInit());
    // The groups come in a fixed order: asset copies, scene life cycles, game-play data, then
    // resolve targets. Launch precedes them all.
    EXPECT_EQ(log, (std::vector<std::string>{"data.Launch", "AssetA.Init", "SceneA.Init", "SceneB.Init", "data.Init",
                                             "Service.Init"}));
    auto* copy = app->GetDataAssetLifeCycle<AssetA>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &asset);  // a run-time copy; the configured asset is untouched
    EXPECT_EQ(copy->sceneA, app->GetSceneLifeCycle<SceneA>());
    EXPECT_EQ(copy->data, &data);
    auto* service = app->GetResloveTargetInstance<Service>();
    ASSERT_NE(service, nullptr);
    // The service gets the copy, not the configured asset, because only copies are in the list
    // that injection searches.
    EXPECT_EQ(service->asset, copy);
    EXPECT_EQ(service->gpc, app->GetGamePlayController());
    EXPECT_EQ(data.gamePlayController(), app->GetGamePlayController());
    EXPECT_EQ(data.applicationController(), app);
    EXPECT_EQ(app->sceneLifeCycleInstances().size(), 2u);  // the template's copy is left out
    // SceneA and SceneB both derive from the requested type, so the answer is ambiguous.
    EXPECT_THROW(app->GetSceneLifeCycle<SceneLifeCycle>(), std::logic_error);
}

// Look-ups by type are kept per type: one asked before start-up has gathered the life cycles finds nothing
// then and the gathered one after; an ambiguous one keeps failing.
TEST_F(ApplicationControllerTest, LifeCycleLookupsFollowTheGatheredLists) {
    std::vector<const void*> early;
    engine::Connection init;
    auto* app = Boot(true, [&](ApplicationController* a) {
        init = a->OnApplicationInit.Connect([&early, a] {
            // Both lookups run while the lists are still empty, and their null answers are kept.
            // The later checks therefore fail if start-up does not clear them.
            early = {a->GetSceneLifeCycle<SceneA>(), a->GetDataAssetLifeCycle<AssetA>()};
        });
    });
    ASSERT_TRUE(app->IsInit());
    EXPECT_EQ(early, (std::vector<const void*>{nullptr, nullptr}));
    auto* scene = app->GetSceneLifeCycle<SceneA>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene, app->sceneLifeCycleInstances().front());
    EXPECT_EQ(app->GetSceneLifeCycle<SceneA>(), scene);
    EXPECT_EQ(app->GetSceneLifeCycle<SceneB>(), sceneB);
    EXPECT_NE(app->GetDataAssetLifeCycle<AssetA>(), nullptr);
    // Asked twice to show that the failure is not remembered as an answer: the second call has to
    // search and throw again.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(app->GetSceneLifeCycle<SceneLifeCycle>(), std::logic_error);
}

// With no life cycles at all the executor still gets its tasks, so the first frame reaches the
// lobby.
TEST_F(ApplicationControllerTest, EmptyConfigurationStillStartsTheLoop) {
    auto* app = Boot(false);
    EXPECT_TRUE(app->IsInit());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"data.Launch", "data.Init", "data.OnEnterLobby"}));
}

// The engine's immediate-mode pass reaches the game-play data once a frame.
TEST_F(ApplicationControllerTest, EachFramesDrawingPassCallsTheGamePlayDatasOnGUI) {
    Boot(false);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(data.guiPasses, 3);
}

// Both objects run Init, because registration comes after it; the second registration then throws.
// data.Init is missing from the log since that step is never reached.
TEST_F(ApplicationControllerTest, SecondLifeCycleOfOneTypeStopsStartUp) {
    engine::LogCapture capture;
    world.CreateGameObject("a1")->AddComponent<SceneA>();
    world.CreateGameObject("a2")->AddComponent<SceneA>();
    auto* app = Boot(false);
    EXPECT_FALSE(app->IsInit());
    EXPECT_EQ(log, (std::vector<std::string>{"data.Launch", "SceneA.Init", "SceneA.Init"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "An item with the same key has already been added"));
    Frame();
    // The exception came before the tasks were queued, so a frame adds nothing to the three
    // start-up entries.
    EXPECT_EQ(log.size(), 3u);  // no loop
}

TEST_F(ApplicationControllerTest, FrameOrderAndGuardedCalls) {
    engine::LogCapture capture;
    auto* app = Boot();
    log.clear();
    sceneB->fail = true;
    // An endless routine that leaves one entry per resume, so a double registration would show up
    // as a second "registered" in the frame.
    auto extra = engine::MakeResumable([]() -> engine::Routine {
        for (;;) {
            Note("registered");
            co_await engine::NextFrame{};
        }
    }());
    app->RegistApplicationExecuter(extra);
    app->RegistApplicationExecuter(extra);  // only once
    Frame();
    // The tasks were added as lobby, updates, extra and are resumed in the reverse order. SceneB
    // is logged although it throws, and Service still follows it.
    EXPECT_EQ(log, (std::vector<std::string>{"registered", "AssetA.Update", "SceneA.Update", "SceneB.Update",
                                             "Service.Update", "data.OnEnterLobby", "SceneA.OnEnterLobby"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "Exception in (anonymous namespace)::SceneB , msg:std::runtime_error: update failed"));
}

TEST_F(ApplicationControllerTest, OnePlayRunsThroughGamePhaseAndBackToLobby) {
    auto* app = Boot(false);
    // Two play frames give two "data.GamePlay" entries before the one that marks the end.
    data.playFrames = 2;
    // Takes the controller into the lobby first; that entry is then cleared so the log holds just
    // the game and the return.
    Frame();
    log.clear();
    app->StartGame();
    // The flag is seen, the phase changes and the game task gets its first resume, all within this
    // one frame.
    Frame();
    EXPECT_EQ(app->CurrentApplicationState(), ApplicationController::ApplicationState::Gaming);
    EXPECT_EQ(app->CurrentGameState(), ApplicationController::GameState::Playing);
    for (int i = 0; i < 4; ++i) Frame();
    // The closing OnEnterLobby shows that the outer loop came round again by itself once the game
    // task had finished.
    EXPECT_EQ(log, (std::vector<std::string>{"data.OnGameValueReset", "data.OnEnterGame", "data.GamePlay",
                                             "data.GamePlay", "data.GamePlay.end", "data.OnLeaveGame",
                                             "data.OnGameSuccess", "data.GameResult", "data.OnGameEnd",
                                             "data.OnEnterLobby"}));
    EXPECT_EQ(app->CurrentApplicationState(), ApplicationController::ApplicationState::Lobby);
    EXPECT_FALSE(app->isInGame());
}

TEST_F(ApplicationControllerTest, BadConfiguredAssetFileStopsStartUpNamingTheFile) {
    engine::LogCapture capture;
    auto dir = std::filesystem::temp_directory_path() / "tuneway_app_test";
    std::filesystem::create_directories(dir);
    { std::ofstream(dir / "broken.json") << "{ not json"; }
    // The assets folder is a static setting, so it is remembered here and put back at the end for
    // the other tests.
    std::string oldAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(dir.string());
    // The scene description names the component by text, so the type has to be registered under
    // that name before the object is built.
    engine::ComponentFactory::Register<ApplicationController>("ApplicationController");
    nlohmann::json node = {{"name", "app"},
                           {"components", {{{"type", "ApplicationController"}, {"fields", {{"gamePlayDatas", {"broken.json"}}}}}}}};
    engine::Scene* s = world.CreateScene("Boot");
    try {
        engine::SceneManager::BuildObject(world, *s, node, nullptr, "Boot.json");
        FAIL() << "expected a scene error";
    } catch (const engine::SceneError& e) {
        std::string what = e.what();
        // The error has to name both the scene file being built and the asset file that could not
        // be read.
        EXPECT_NE(what.find("Boot.json"), std::string::npos);
        EXPECT_NE(what.find("broken.json: not valid JSON"), std::string::npos) << what;
    }
    engine::Paths::SetAssetsDir(oldAssets);
    std::filesystem::remove_all(dir);
}

TEST_F(ApplicationControllerTest, AutoInjecterFillsTheComponentsOfItsObjectOnce) {
    auto* app = Boot();
    ASSERT_TRUE(app->IsInit());
    struct Needs : engine::Component {
        SceneA* sceneA = nullptr;
        void VisitInjections(engine::Injector& i) override { i.Field(sceneA); }
    };
    auto* go = world.CreateGameObject("needs");
    // Kept inactive until both components are attached, so that the injecter's Awake finds Needs
    // on the object.
    go->SetActive(false);
    auto* needs = go->AddComponent<Needs>();
    auto* injecter = go->AddComponent<ApplicationAutoInjecter>();
    go->SetActive(true);
    EXPECT_TRUE(injecter->injectFinish);
    EXPECT_EQ(needs->sceneA, app->GetSceneLifeCycle<SceneA>());
}
