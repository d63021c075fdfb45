#include "app/Boot.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/AudioSetup.h"
#include "app/GameScene.h"
#include "app/SongSetup.h"
#include "framework/Utility/PaletteReflection.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/WebRequest.h"
#include "framework/GameSystem/ApplicationController.h"
#include "framework/Utility/CoroutineManager.h"
#include "game/songs/SongSaveDataManager.h"
#include "meta/services/ServiceAPI.h"
#include "meta/services/ServiceIds.h"
#include "viewsystem/ViewSystemLoader.h"
#include "meta/settings/SettingController.h"
#include "ui/GameServiceHooks.h"
#include "ui/PlayServiceHooks.h"
#include "ui/navigation/LoadingManager.h"
#include "ui/songs/UI_AISongBar.h"
#include "ui/ServiceTypes.h"
#include "platform/PlatformServices.h"
#include "platform/cloud/Md5Hash.h"
#include "platform/localization/Localization.h"

namespace {

using ZelkorGames::GameSystem::ApplicationController;

// The resolve targets of the application, with their order.
void RegisterResolveTargets() {
    ZelkorGames::GameSystem::ResolveTargetTable::Clear();
    ZelkorGames::GameSystem::ResolveTargetTable::Register<ServiceAPI>(0);
}

// The assets folder holds what start-up reads; a wrong or empty folder ends start-up here with one line
// naming what it lacks, instead of a boot screen that can't be built and a load that never ends.
void CheckAssetsFolder() {
    const std::string dir = engine::Paths::AssetsDir();
    std::string missing;
    for (const char* entry : {"ui/BootLoading.json", "resources", "pages", "palettes", "BuiltInFiles", "terms"}) {
        std::error_code ec;
        if (std::filesystem::exists(engine::Paths::InAssets(entry), ec)) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(entry);
    }
    if (!missing.empty())
        throw std::runtime_error("The assets folder " + dir + " is not the game's: it has no " + missing +
                                 " (give the installed assets with --assets-dir)");
}

void RaiseAppEvents(const std::vector<ScriptedAppEvent>& events, long long frame) {
    for (const auto& e : events) {
        if (e.frame != frame) continue;
        if (e.event == "pause" || e.event == "resume") engine::Application::SetPaused(e.event == "pause");
        else engine::Application::SetFocused(e.event == "focus");
    }
}

}  // namespace

bool ParseScriptedAppEvent(const std::string& text, ScriptedAppEvent& out) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string number = text.substr(0, colon);
    if (number.find_first_not_of("0123456789") != std::string::npos || number.size() > 15) return false;
    const std::string event = text.substr(colon + 1);
    if (event != "pause" && event != "resume" && event != "blur" && event != "focus") return false;
    out = {std::stoll(number), event};
    return true;
}

BootOptions UnattendedPlay(const std::string& song, SongDifficulty difficulty, const std::string& dataDir, float step) {
    BootOptions options;
    options.headless = true;
    options.dataDir = dataDir;
    options.assetsDir = TUNEWAY_SOURCE_ASSETS;
    options.fixedDt = step;
    options.play.songName = song;
    options.play.difficulty = difficulty;
    options.play.autoplay = true;
    options.play.quitAfterResult = true;
    options.play.frameStep = step;
    return options;
}

int RunGame(const BootOptions& options, const std::function<bool()>& pumpEvents,
            const std::function<bool(engine::World&)>& renderFrame) {
    if (!options.dataDir.empty()) engine::Paths::SetDataDir(options.dataDir);
    if (!options.assetsDir.empty()) engine::Paths::SetAssetsDir(options.assetsDir);
    CheckAssetsFolder();
    PlayDriver::resultWritten = false;
    // A folder that can't be used, or stored state that can't be, ends start-up with one line (see main).
    engine::Paths::PrepareDataDir();
    std::string dataDir = engine::Paths::DataDir();
    engine::Log::SetFile(dataDir + "/tuneway.log");
    engine::Log::Info("Data folder: " + dataDir);
    engine::PlayerPrefs::UseDataFolder(dataDir);
    platform::PlatformServices::Open(dataDir);
    platform::Localization::UseChosenLanguage();
    ServiceIds::Load(dataDir);
    engine::Time::Reset();
    engine::Application::ResetQuit();
    // A run before this one in the process ended its coroutine host; this run has its own.
    ZelkorGames::CoroutineManager::ResetForNewWorld();

    RegisterResolveTargets();
    InstallGameServiceHooks();
    InstallPlayServiceHooks();
    UI_AISongBar::InstallCustomSongHooks();
    RegisterServiceAndScreenTypes();
    ZelkorGames::RegisterPaletteTypes();
    auto audio = OpenAudio(options.headless, options.audioCapture, options.unheardAudio);
    SettingController::InstallAudioSwitches();
    engine::World world;
    world.scenes().SetDescriptionFolder(engine::Paths::InAssets("scenes"));
    engine::ComponentFactory::Register<ApplicationController>("ApplicationController");
    ChooseSongStore(dataDir);
    // The song store's MD5 checks come soon; the digest sets itself up meanwhile.
    platform::cloud::PrepareMd5();
    GameSceneAssets assets;
    LoadGameSceneAssets(assets);
    engine::Input::Reset();
    // The start scene shows the boot loading, which loads the game scene beside it (a reload of the start
    // scene runs it again). Headless, nobody watches the logo, so the load starts at once.
    std::string startFailure;
    world.scenes().RegisterScene(LoadingManager::kStartScene, [&options, &startFailure](engine::World& w, engine::Scene& scene) {
        if (auto* loading = LoadingManager::Create(w, scene)) loading->skipIntroWaits = options.headless;
        else startFailure = "the boot loading screen can't be built";
    });
    world.scenes().RegisterScene(LoadingManager::kGameScene, [&assets, &options](engine::World& w, engine::Scene& scene) {
        // What the command line asks of the run sits beside the game's services (and so outlives the start scene).
        auto* driver = w.CreateGameObject("PlayDriver", nullptr, &scene)->AddComponent<PlayDriver>();
        driver->options = options.play;
        BuildGameScene(w, scene, assets);
    });
    engine::Connection gameLoaded = world.scenes().sceneLoaded.Connect([&startFailure](engine::Scene& scene, engine::LoadSceneMode) {
        if (scene.name == LoadingManager::kGameScene &&
            (!ApplicationController::Instance || !ApplicationController::Instance->IsInit()))
            startFailure = "the application controller did not start";
    });

    try {
        world.scenes().LoadScene(LoadingManager::kStartScene);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Start-up failed: ") + e.what());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto due = last;
    long long frame = 0;
    std::uint64_t finishesSeen = engine::WebClient::FinishCount();
    // The saves a frame asks for are written together when it ends (see PlayerPrefs::EndFrame); whatever
    // ends the loop writes what is still waiting.
    struct FrameSaves {
        FrameSaves() { engine::PlayerPrefs::SetFrameBatching(true); }
        ~FrameSaves() { engine::PlayerPrefs::SetFrameBatching(false); }
    };
    std::optional<FrameSaves> frameSaves(std::in_place);
    while (!engine::Application::QuitRequested()) {
        if (options.frames && frame >= *options.frames) break;
        if (pumpEvents && !pumpEvents()) break;
        RaiseAppEvents(options.appEvents, frame);
        float step;
        if (options.fixedDt) {
            step = *options.fixedDt;
            // While a download is in flight frame time never runs ahead of the clock, so its frame-time
            // time-out stays honest; otherwise frames run as fast as the machine allows. A download that
            // finishes meanwhile ends the wait: this frame publishes it.
            due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
            if (engine::WebClient::InFlightCount() > 0) {
                if (Clock::now() < due) engine::WebClient::WaitForFinishUntil(finishesSeen, due);
            } else {
                due = Clock::now();
            }
            finishesSeen = engine::WebClient::FinishCount();
        } else {
            auto now = Clock::now();
            step = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine::Time::BeginFrame(step);
        engine::Input::BeginFrame();
        audio->Update(engine::Time::unscaledDeltaTime());
        const auto updateStart = Clock::now();
        world.Tick();
        // Before the frame is drawn; at once when the program goes to the background, where it may be ended.
        engine::PlayerPrefs::EndFrame(engine::Application::isPaused() || !engine::Application::isFocused());
        if (auto* loading = LoadingManager::Instance.get(); loading && loading->async_GameScene && !loading->async_GameScene->error().empty())
            startFailure = loading->async_GameScene->error();
        if (!startFailure.empty()) {
            engine::Log::Error("Start-up failed: " + startFailure);
            PlayDriver::exitCode = 1;
            break;
        }
        if (options.onFrameTimed) options.onFrameTimed(std::chrono::duration<double>(Clock::now() - updateStart).count());
        ++frame;
        if (renderFrame && !renderFrame(world)) break;
    }
    frameSaves.reset();
    engine::Log::Info("Stopped after " + std::to_string(frame) + " frames");
    // A run asked for a result that wrote none has failed, whatever stopped it first.
    if (!options.play.resultJson.empty() && !PlayDriver::resultWritten && PlayDriver::exitCode == 0) {
        const bool frameLimit = options.frames && frame >= *options.frames;
        std::cerr << "tuneway: no result was written to " << options.play.resultJson << ": "
                  << (frameLimit ? "the run stopped at its frame limit (" + std::to_string(frame) + " frames) before the play ended"
                                 : std::string("the run ended before the play did"))
                  << "\n";
        PlayDriver::exitCode = 1;
    }
    world.Shutdown();
    engine::audio::AudioEngine::SetMain(nullptr);
    engine::PlayerPrefs::Save();
    platform::PlatformServices::Close();
    engine::Input::Reset();
    engine::Log::SetFile("");
    return PlayDriver::exitCode;
}
