// The program: command line, choice of devices, then the shared game loop.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/core/Diagnostics.h"
#include "engine/core/Log.h"
#include "framework/GameSystem/ApplicationController.h"
#include "game/play/MainGamePlayData.h"
#include "platform/native/DesktopFileChooser.h"
#include "platform/native/FilePicker.h"

namespace {

// A number in [low, high] (above low when lowOpen), written whole; nan, infinities and numbers past float's
// range are refused with the flag's own words.
CLI::Validator FiniteNumber(double low, double high, bool lowOpen, std::string what) {
    // CLI11 takes an empty string from a validator as acceptance and any other text as the error
    // to print. The lambda copies the bounds and wording because it runs at parse time, after this
    // function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double value = 0.0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The parse must use up the whole text: "0.5" passes, while "0.5s" stops at the "s"
            // and is refused. from_chars skips no leading spaces and takes no plus sign, whatever
            // the locale.
            const bool whole = ec == std::errc() && end == text.data() + text.size() && !text.empty();
            // With lowOpen the lower bound itself is refused too, so --fixed-dt 0 fails where
            // --accuracy 0 is accepted.
            if (!whole || !std::isfinite(value) || value < low || value > high || (lowOpen && value <= low))
                return what + ", not \"" + text + "\"";
            return {};
        },
        what);
}

// A whole number from 0 up to max, written in digits.
CLI::Validator WholeNumber(long long max, std::string what) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            // A count too big for long long comes back with an error code in ec. "-1" parses
            // without error, so the sign needs its own test.
            if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 || value > max)
                return what + ", not \"" + text + "\"";
            return {};
        },
        what);
}

// Settles the options in a fixed order: parse, refuse combinations that can't work, fill in what
// the mode implies, then open the renderer and run the game. A refused combination returns 1
// before any window or GL context is opened.
int Run(int argc, char** argv) {
    CLI::App cli{"tuneway: ride the road in time with the song"};
    BootOptions options;
    // -1 means the flag wasn't given, since 0 is a count the user may ask for.
    long long frames = -1;
    // 0 can mean "not given" here because the flag's validator refuses it.
    float fixedDt = 0.f;
    bool offscreen = false;
    std::vector<std::string> screenshot;
    cli.add_flag("--headless", options.headless, "Run without a window: null renderer, null audio device, the autoplay");
    cli.add_flag("--offscreen", offscreen, "Render with OpenGL but without a window (EGL), null audio device, the autoplay");
    cli.add_option("--screenshot", screenshot, "Write the frame at play time T seconds as a PNG file, then stop")
        ->expected(2)
        ->type_name("T FILE");
    // About 4.9 million years of frames at 60 a second: past that a count is a typing slip.
    cli.add_option("--frames", frames, "Stop after N frames")
        ->check(WholeNumber(9'999'999'999'999LL, "N must be a whole number of frames from 0 to 9999999999999"));
    cli.add_option("--fixed-dt", fixedDt, "Step time by S seconds a frame")
        ->check(FiniteNumber(0.0, 1.0, true, "S must be a number of seconds above 0 and at most 1"));
    cli.add_option("--data-dir", options.dataDir, "Where stored state, caches and logs go (default $XDG_DATA_HOME/tuneway)");
    cli.add_option("--assets-dir", options.assetsDir, "Folder of the installed assets")->check(CLI::ExistingDirectory);
    cli.add_flag("--autoplay", options.play.autoplay, "A player who plays by touches (always on headless)");
    cli.add_option("--accuracy", options.play.accuracy, "Share of notes the autoplay hits, 0 to 1 (default 1)")
        ->check(FiniteNumber(0.0, 1.0, false, "A must be a number from 0 to 1"));
    cli.add_option("--seed", options.play.seed, "Fixes every random choice of the play (default 1)");
    cli.add_option("--song", options.play.songName, "The catalogue's song to play, such as NeonRush");
    std::string difficulty;
    cli.add_option("--difficulty", difficulty, "Easy, Normal or Hard (with --song; default Easy)")
        ->check(CLI::IsMember({"Easy", "Normal", "Hard"}));
    cli.add_option("--result-json", options.play.resultJson, "Write the result of the play to FILE as JSON");
    cli.add_option("--add-song", options.play.addSong, "Play an audio file of your own (its sheet is made from the music)")
        ->check(CLI::ExistingFile);
    cli.add_option("--audio-capture", options.audioCapture,
                   "Headless or offscreen: write what the null audio device plays to FILE (WAV); in a window, "
                   "SDL_AUDIODRIVER=disk records the output instead");
    std::vector<std::string> appEvents;
    cli.add_option("--app-event", appEvents,
                   "Headless: raise an application event before frame N (N:pause, N:resume, N:blur, N:focus)")
        ->check([](const std::string& text) {
            // Parsed into a throwaway just to test the form; the accepted texts are parsed again
            // into the options further down.
            ScriptedAppEvent e;
            return ParseScriptedAppEvent(text, e) ? std::string() : "expected N:pause, N:resume, N:blur or N:focus";
        });
    // The macro returns from Run by itself on a bad command line and also after --help, so nothing
    // below runs in those cases.
    CLI11_PARSE(cli, argc, argv);
    // Asks whether the flag was given, not whether the name is empty: an explicit empty name is an
    // error, a missing flag is not.
    if (cli.count("--result-json") > 0) {
        std::error_code ec;
        if (options.play.resultJson.empty()) {
            std::cerr << "--result-json: needs the name of the file to write the result to\n";
            return 1;
        }
        // The error_code overload doesn't throw; a file that doesn't exist yet just gives false
        // and passes.
        if (std::filesystem::is_directory(options.play.resultJson, ec)) {
            std::cerr << "--result-json: " << options.play.resultJson << " is a folder; name the file to write\n";
            return 1;
        }
    }

    RenderSettings render;
    // --headless wins when both flags are given. This must be read before offscreen runs set
    // options.headless below, or they would get the null renderer.
    render.mode = options.headless ? RenderSettings::Mode::Headless
                  : offscreen      ? RenderSettings::Mode::Offscreen
                                   : RenderSettings::Mode::Window;
    if (!screenshot.empty()) {
        try {
            std::size_t used = 0;
            render.screenshotAt = std::stof(screenshot[0], &used);
            // stof stops at the first character it can't use: "12s" gives used = 2 against a size
            // of 3. The throw joins stof's own exceptions in the one handler below.
            if (used != screenshot[0].size() || *render.screenshotAt < 0.f) throw std::invalid_argument("time");
        } catch (const std::exception&) {
            std::cerr << "--screenshot: the play time must be a number of seconds, not \"" << screenshot[0] << "\"\n";
            return 1;
        }
        render.screenshotFile = screenshot[1];
        if (options.headless) {
            std::cerr << "--screenshot needs a renderer: use it with --offscreen or in a window, not --headless\n";
            return 1;
        }
    }
    // options.headless still holds just the user's flag at this point, hence the separate test of
    // offscreen.
    if (!options.audioCapture.empty() && !options.headless && !offscreen) {
        std::cerr << "--audio-capture records the null audio device of --headless and --offscreen runs; in a window "
                     "set SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE instead\n";
        return 1;
    }
    // Offscreen runs are unattended like headless ones: null audio device, the autoplay.
    if (offscreen) options.headless = true;
    // Goes by render.mode because options.headless is now true for offscreen runs as well.
    options.unheardAudio = render.mode == RenderSettings::Mode::Headless && options.audioCapture.empty();
    // Without --difficulty the string is empty, no branch matches and the play's initial
    // difficulty stays.
    if (difficulty == "Normal") options.play.difficulty = SongDifficulty::Normal;
    else if (difficulty == "Hard") options.play.difficulty = SongDifficulty::Hard;
    else if (difficulty == "Easy") options.play.difficulty = SongDifficulty::Easy;
    // Headless, the run's main job is one play by the autoplay, as fast as the machine allows.
    if (options.headless) {
        options.play.autoplay = true;
        options.play.quitAfterResult = true;
        // A step given with --fixed-dt is kept; otherwise each frame advances a 60th of a second.
        // A windowed run without the flag leaves both step options below unset.
        if (fixedDt <= 0.f) fixedDt = 1.f / 60.f;
        // Nobody is there to answer a file chooser.
        platform::FilePicker::SetCurrent(std::make_shared<platform::DesktopFilePicker>(platform::ChooserKind::None));
    }
    if (!options.play.resultJson.empty()) options.play.quitAfterResult = true;
    if (fixedDt > 0.f) options.play.frameStep = fixedDt;
    if (frames >= 0) options.frames = frames;
    if (fixedDt > 0.f) options.fixedDt = fixedDt;
    if (options.assetsDir.empty()) options.assetsDir = TUNEWAY_SOURCE_ASSETS;
    // emplace_back returns the new element, which the parser fills in place. The result can be
    // ignored because the option's check has already accepted each text.
    for (const auto& text : appEvents) ParseScriptedAppEvent(text, options.appEvents.emplace_back());

    std::string error;
    auto setup = RenderSetup::Open(render, error);
    if (!setup) {
        std::cerr << "tuneway: " << error << "\n";
        return 1;
    }
    // Screenshots are taken at the play's clock.
    setup->SetPlayTimeSource([] {
        // Looked up afresh on every call, since the controller and the play data may not exist
        // yet.
        auto* app = ZelkorGames::GameSystem::ApplicationController::Instance;
        auto* play = app ? app->GetGameplayData<MainGamePlayData>() : nullptr;
        // Outside a running play the clock reads -1e9, far below zero, where play times for
        // --screenshot begin.
        return play && app->isInGame() && MainGamePlayData::isGameReady ? play->gameTimeCounter : -1e9f;
    });
    // Both callbacks hold setup by reference, so it has to stay alive until RunGame returns.
    int code = RunGame(options, [&setup] { return setup->PumpEvents(); },
                       [&setup](engine::World& world) { return setup->RenderFrame(world); });
    setup->Finish();
    // The game's own failure code comes first; the renderer's is returned when the game ended with
    // 0.
    return code != 0 ? code : setup->exitCode();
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
        // Reads the exception being handled, so it has to be called inside this handler.
        engine::Log::Error(engine::DescribeCurrentException());
    }
    return 1;
}
