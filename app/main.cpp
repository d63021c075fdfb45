// The program: command line, choice of devices, then the shared game loop.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CLI::App cli{"tuneway: ride the road in time with the song"};
    BootOptions options;
    long long frames = -1;
    float fixedDt = 0.f;
    bool offscreen = false;
    std::vector<std::string> screenshot;
    cli.add_flag("--headless", options.headless, "Run without a window: null renderer, null audio device, no input");
    cli.add_flag("--offscreen", offscreen, "Render with OpenGL but without a window (EGL), null audio device, no input");
    cli.add_option("--screenshot", screenshot, "Write the frame at play time T seconds as a PNG file, then stop")
        ->expected(2)
        ->type_name("T FILE");
    cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--fixed-dt", fixedDt, "Step time by S seconds a frame")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", options.dataDir, "Where stored state, caches and logs go (default $XDG_DATA_HOME/tuneway)");
    cli.add_option("--assets-dir", options.assetsDir, "Folder of the installed assets")->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);
    if (frames >= 0) options.frames = frames;
    if (fixedDt > 0.f) options.fixedDt = fixedDt;
    if (options.assetsDir.empty()) options.assetsDir = TUNEWAY_SOURCE_ASSETS;

    RenderSettings render;
    render.mode = options.headless ? RenderSettings::Mode::Headless
                  : offscreen      ? RenderSettings::Mode::Offscreen
                                   : RenderSettings::Mode::Window;
    if (!screenshot.empty()) {
        try {
            std::size_t used = 0;
            render.screenshotAt = std::stof(screenshot[0], &used);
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
    // Offscreen runs are unattended like headless ones: null audio device, no input.
    if (offscreen) options.headless = true;

    std::string error;
    auto setup = RenderSetup::Open(render, error);
    if (!setup) {
        std::cerr << "tuneway: " << error << "\n";
        return 1;
    }
    int code = RunGame(options, [&setup] { return setup->PumpEvents(); },
                       [&setup](engine::World& world) { return setup->RenderFrame(world); });
    setup->Finish();
    return code != 0 ? code : setup->exitCode();
}
