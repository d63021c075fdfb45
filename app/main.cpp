// The program: command line, choice of devices, then the shared game loop.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <iostream>
#include <thread>

#include "app/Boot.h"
#include "app/WindowInput.h"
#include "engine/core/Diagnostics.h"
#include "engine/core/Log.h"

namespace {

int RunWindowed(const BootOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("Could not open a window: ") + SDL_GetError() + " (try --headless)");
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("tuneway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Error(std::string("Could not open a window: ") + SDL_GetError() + " (try --headless)");
        SDL_Quit();
        return 1;
    }
    int code = RunGame(options, [window] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            FeedWindowEvent(e, window);
        }
        // Drawing comes with the renderer; until then keep the loop near 60 frames a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        return true;
    });
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

int Run(int argc, char** argv) {
    CLI::App cli{"tuneway: ride the road in time with the song"};
    BootOptions options;
    long long frames = -1;
    float fixedDt = 0.f;
    cli.add_flag("--headless", options.headless, "Run without a window: null renderer, null audio device, no input");
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--fixed-dt", fixedDt, "Step time by S seconds a frame")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", options.dataDir, "Where stored state, caches and logs go (default $XDG_DATA_HOME/tuneway)");
    cli.add_option("--assets-dir", options.assetsDir, "Folder of the installed assets")->check(CLI::ExistingDirectory);
    cli.add_flag("--autoplay", options.play.autoplay, "A player who plays by touches (always on headless)");
    cli.add_option("--accuracy", options.play.accuracy, "Share of notes the autoplay hits, 0 to 1 (default 1)")
        ->check(CLI::Range(0.f, 1.f));
    cli.add_option("--seed", options.play.seed, "Fixes every random choice of the play (default 1)");
    cli.add_option("--song", options.play.songName, "The catalogue's song to play, such as NeonRush");
    std::string difficulty;
    cli.add_option("--difficulty", difficulty, "Easy, Normal or Hard (with --song; default Easy)")
        ->check(CLI::IsMember({"Easy", "Normal", "Hard"}));
    cli.add_option("--result-json", options.play.resultJson, "Write the result of the play to FILE as JSON");
    std::vector<std::string> appEvents;
    cli.add_option("--app-event", appEvents,
                   "Headless: raise an application event before frame N (N:pause, N:resume, N:blur, N:focus)")
        ->check([](const std::string& text) {
            ScriptedAppEvent e;
            return ParseScriptedAppEvent(text, e) ? std::string() : "expected N:pause, N:resume, N:blur or N:focus";
        });
    CLI11_PARSE(cli, argc, argv);
    if (difficulty == "Normal") options.play.difficulty = SongDifficulty::Normal;
    else if (difficulty == "Hard") options.play.difficulty = SongDifficulty::Hard;
    else if (difficulty == "Easy") options.play.difficulty = SongDifficulty::Easy;
    // Headless, the run's main job is one play by the autoplay, as fast as the machine allows.
    if (options.headless) {
        options.play.autoplay = true;
        options.play.quitAfterResult = true;
        if (fixedDt <= 0.f) fixedDt = 1.f / 60.f;
    }
    if (!options.play.resultJson.empty()) options.play.quitAfterResult = true;
    if (fixedDt > 0.f) options.play.frameStep = fixedDt;
    if (frames >= 0) options.frames = frames;
    if (fixedDt > 0.f) options.fixedDt = fixedDt;
    if (options.assetsDir.empty()) options.assetsDir = TUNEWAY_SOURCE_ASSETS;
    for (const auto& text : appEvents) ParseScriptedAppEvent(text, options.appEvents.emplace_back());

    if (options.headless) return RunGame(options, nullptr);
    return RunWindowed(options);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever escapes start-up (an unusable data folder, stored state of a newer version, ...) ends the run
    // with one line and status 1, never an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    } catch (...) {
        engine::Log::Error(engine::DescribeCurrentException());
    }
    return 1;
}
