#include "app/Boot.h"

#include <chrono>
#include <memory>
#include <thread>

#include "app/AudioSetup.h"
#include "app/HeadlessDemo.h"
#include "app/SongSetup.h"
#include "framework/Utility/PaletteReflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/services/ServiceAPI.h"
#include "viewsystem/ViewSystemLoader.h"
#include "meta/settings/SettingController.h"
#include "ui/GameServiceHooks.h"
#include "ui/ServiceTypes.h"
#include "platform/PlatformServices.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

// The resolve targets of the application, with their order.
void RegisterResolveTargets() {
    ZelkorGames::GameSystem::ResolveTargetTable::Clear();
    ZelkorGames::GameSystem::ResolveTargetTable::Register<ServiceAPI>(0);
}

}  // namespace

int RunGame(const BootOptions& options, const std::function<bool()>& pumpEvents,
            const std::function<bool(engine::World&)>& renderFrame) {
    if (!options.dataDir.empty()) engine::Paths::SetDataDir(options.dataDir);
    if (!options.assetsDir.empty()) engine::Paths::SetAssetsDir(options.assetsDir);
    std::string dataDir = engine::Paths::DataDir();
    engine::Log::SetFile(dataDir + "/tuneway.log");
    engine::Log::Info("Data folder: " + dataDir);
    engine::PlayerPrefs::UseDataFolder(dataDir);
    platform::PlatformServices::Open(dataDir);
    engine::Time::Reset();
    engine::Application::ResetQuit();

    RegisterResolveTargets();
    InstallGameServiceHooks();
    RegisterServiceAndScreenTypes();
    ZelkorGames::RegisterPaletteTypes();
    auto audio = OpenAudio(options.headless);
    SettingController::InstallAudioSwitches();
    engine::World world;
    world.scenes().SetDescriptionFolder(engine::Paths::InAssets("scenes"));
    engine::ComponentFactory::Register<ApplicationController>("ApplicationController");
    HeadlessDemoGamePlayData demo;
    demo.SetName("HeadlessDemoGamePlayData");
    ChooseSongStore(dataDir);
    auto songCatalogue = LoadSongCatalogue();
    world.scenes().RegisterScene("Splash", [&demo, &songCatalogue](engine::World& w, engine::Scene& scene) {
        engine::GameObject* go = w.CreateGameObject("ApplicationController", nullptr, &scene);
        go->SetActive(false);
        auto* controller = go->AddComponent<ApplicationController>();
        controller->gamePlayDatas = {&demo};
        if (songCatalogue) controller->dataAssetLifeCycles.push_back(songCatalogue.get());
        go->SetActive(true);
        // The pages of the game, from the page configuration and the element templates.
        ZelkorGames::ViewSystem::ViewSystemLoader::CreateController(w, engine::Paths::AssetsDir());
    });

    try {
        world.scenes().LoadScene("Splash");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Start-up failed: ") + e.what());
        return 1;
    }
    if (!ApplicationController::Instance || !ApplicationController::Instance->IsInit()) {
        engine::Log::Error("Start-up failed: the application controller did not start");
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto start = last;
    std::chrono::duration<double> simulated{0.0};
    long long frame = 0;
    while (!engine::Application::QuitRequested()) {
        if (options.frames && frame >= *options.frames) break;
        if (pumpEvents && !pumpEvents()) break;
        float step;
        if (options.fixedDt) {
            step = *options.fixedDt;
            // Frame time never runs ahead of the clock: downloads and other work on worker threads take real
            // time, and their time-outs count frame time.
            simulated += std::chrono::duration<double>(step);
            auto due = start + std::chrono::duration_cast<Clock::duration>(simulated);
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        } else {
            auto now = Clock::now();
            step = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine::Time::BeginFrame(step);
        audio->Update(engine::Time::unscaledDeltaTime());
        world.Tick();
        ++frame;
        if (renderFrame && !renderFrame(world)) break;
    }
    engine::Log::Info("Stopped after " + std::to_string(frame) + " frames");
    world.Shutdown();
    engine::audio::AudioEngine::SetMain(nullptr);
    engine::PlayerPrefs::Save();
    platform::PlatformServices::Close();
    engine::Log::SetFile("");
    return 0;
}
