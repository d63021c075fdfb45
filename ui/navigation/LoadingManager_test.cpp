#include "ui/navigation/LoadingManager.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "framework/GameSystem/ApplicationController.h"
#include "ui/testing/PagePreview.h"
#include "ui/testing/ScreenFixture.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

class BootLoadingTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        world.scenes().RegisterScene("Splash", [this](engine::World& w, engine::Scene& scene) {
            ++splashBuilds;
            if (auto* loading = LoadingManager::Create(w, scene)) loading->skipIntroWaits = skipWaits;
        });
        world.scenes().RegisterScene("Game", [](engine::World& w, engine::Scene& scene) {
            // A game scene with an input event system of its own at its root.
            w.CreateGameObject("EventSystem", nullptr, &scene)->AddComponent<engine::ui::EventSystem>();
            w.CreateGameObject("ApplicationController", nullptr, &scene)->AddComponent<ApplicationController>();
            w.CreateGameObject("LoadingEnding", nullptr, &scene)->AddComponent<LoadingEndingOnStart>();
        });
        world.scenes().RegisterScene("Empty", [](engine::World&, engine::Scene&) {});
    }
    void TearDown() override {
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        ScreenFixture::TearDown();
    }
    // Frames until the game scene has loaded and the start scene is gone, at most `limit`.
    int FramesUntilBooted(int limit, float dt) {
        for (int i = 1; i <= limit; ++i) {
            Frame(dt);
            if (world.scenes().GetSceneByName("Game") && !world.scenes().GetSceneByName("Splash")) return i;
        }
        return -1;
    }
    int splashBuilds = 0;
    bool skipWaits = false;
};

TEST_F(BootLoadingTest, ProgressCombinesSceneLoadCatalogueAndFinalFill) {
    world.scenes().RegisterScene("Held", [](engine::World&, engine::Scene&) {});
    auto* loading = world.CreateGameObject("loading")->AddComponent<LoadingManager>();
    struct Case {
        const char* load;  // "none", "held" (built, waiting at 0.9) or "done"
        float catalogue;
        float finalProgress;
        float expected;
    };
    const Case cases[] = {
        {"none", 0.f, 0.f, 0.045f},   {"none", 0.5f, 0.f, 0.12f},    {"held", 0.f, 0.f, 0.45f},
        {"done", 1.f, 0.f, 0.645f},   {"done", 1.f, 50.f, 0.845f},   {"done", 1.f, 100.f, 1.f},
        {"done", 1.f, 101.7f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.load) + " " + std::to_string(c.catalogue) + " " + std::to_string(c.finalProgress));
        loading->async_GameScene.reset();
        if (std::string(c.load) != "none") {
            loading->async_GameScene = world.scenes().LoadSceneAsync("Held", engine::LoadSceneMode::Additive);
            loading->async_GameScene->allowSceneActivation = std::string(c.load) == "done";
            Frames(2);
        }
        loading->catalogueProgress = [&c] { return c.catalogue; };
        loading->finalProgress = c.finalProgress;
        EXPECT_NEAR(loading->Progress(), c.expected, 1e-5f);
        EXPECT_EQ(loading->IsLoadFinish(), c.expected >= 1.f);
    }
}

TEST_F(BootLoadingTest, VersionLineNamesVersionAndPlatform) {
    const std::pair<engine::RuntimePlatform, const char*> cases[] = {
        {engine::RuntimePlatform::LinuxPlayer, "Ver.1.0.0-LinuxPlayer"},
        {engine::RuntimePlatform::Android, "Ver.1.0.0-Android"},
    };
    for (const auto& [platform, line] : cases) {
        engine::Application::SetPlatform(platform);
        world.scenes().LoadScene("Splash");
        ASSERT_TRUE(LoadingManager::Instance);
        ASSERT_TRUE(LoadingManager::Instance->versionText);
        EXPECT_EQ(LoadingManager::Instance->versionText->text(), line);
    }
}

// The whole boot: logo, cover while "Game" loads, final fill, then the start scene goes; only its own input
// event system is removed, the game scene keeps its own; a reload of the start scene boots again.
TEST_F(BootLoadingTest, BootLoadsTheGameThenLeavesWithOnlyItsOwnEventSystem) {
    world.scenes().LoadScene("Splash");
    Frames(17);  // 1.7 s of logo: the game scene load has not started
    EXPECT_EQ(world.scenes().GetSceneByName("Game"), nullptr);
    ASSERT_TRUE(LoadingManager::Instance);
    EXPECT_FLOAT_EQ(LoadingManager::Instance->SceneProgress(), 0.1f);
    engine::Ref<engine::GameObject> canvas = LoadingManager::Instance->canvasObject;
    ASSERT_TRUE(canvas);

    const int frames = FramesUntilBooted(100, 0.1f);
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(LoadingManager::Instance);
    EXPECT_FALSE(canvas);
    auto systems = world.FindObjectsOfType<engine::ui::EventSystem>();
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->gameObject()->scene(), world.scenes().GetSceneByName("Game"));
    EXPECT_EQ(engine::ui::EventSystem::current(), systems[0]);

    // What the cloud save does after applying a snapshot.
    world.scenes().LoadSceneAsync("Splash");
    ASSERT_GT(FramesUntilBooted(100, 0.1f), 0);
    EXPECT_EQ(splashBuilds, 2);
    EXPECT_EQ(world.FindObjectsOfType<ApplicationController>().size(), 1u);
}

TEST_F(BootLoadingTest, FinalFillEndsSlightlyAboveAHundredWithProgressClamped) {
    skipWaits = true;
    world.scenes().LoadScene("Splash");
    LoadingManager* loading = LoadingManager::Instance.get();
    ASSERT_NE(loading, nullptr);
    loading->catalogueProgress = [] { return 1.f; };
    float progress = 0.f, fill = 0.f;
    for (int i = 0; i < 40 && LoadingManager::Instance; ++i) {
        fill = loading->finalProgress;
        progress = loading->Progress();
        EXPECT_GE(progress, 0.f);
        EXPECT_LE(progress, 1.f);
        Frame(0.03f);  // 7.5 a frame: the fill passes 100 at 105
    }
    EXPECT_FALSE(LoadingManager::Instance);
    EXPECT_GT(fill, 100.f);
    EXPECT_FLOAT_EQ(progress, 1.f);
}

}  // namespace

namespace {

// With TUNEWAY_UI_PREVIEW_DIR set, the boot screen while the game loads and the lobby's navigation bar are
// written there as BootLoading.png and NavigationBar.png at 540 × 960, for looking at them. Skipped otherwise.
TEST_F(BootLoadingTest, WritesPreviews) {
    const char* dir = std::getenv("TUNEWAY_UI_PREVIEW_DIR");
    if (!dir) GTEST_SKIP() << "TUNEWAY_UI_PREVIEW_DIR names no folder";
    engine::ui::Screen::SetResolution(540, 960);
    world.scenes().LoadScene("Splash");
    ASSERT_TRUE(LoadingManager::Instance);
    LoadingManager::Instance->catalogueProgress = [] { return 0.6f; };
    Frames(26, 0.1f);  // the cover is in, the game scene is there and the final fill runs
    std::string error;
    ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/BootLoading.png", error)) << error;

    world.scenes().LoadScene("Empty");
    Boot();
    ShowFull("Store");
    Frames(20, 0.05f);
    ASSERT_TRUE(ui_testing::WritePagePng(world, 540, 960, std::string(dir) + "/NavigationBar.png", error)) << error;
}

}  // namespace
