#pragma once
// Start-up of the program shared by the headless and the windowed run: options, data folder, stored
// settings, the first scene with the application controller, and the frame loop.
#include <functional>
#include <optional>
#include <string>

struct BootOptions {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<float> fixedDt;
    std::string dataDir;
    std::string assetsDir;
};

// Runs the game until the frame limit, a quit request, or (windowed) the window closing. `pumpEvents`
// returns false when the window wants to close. `renderFrame` draws each frame right after its update (so
// what is shown is where the game clock puts things now); false stops the run. Returns the exit code.
namespace engine {
class World;
}
int RunGame(const BootOptions& options, const std::function<bool()>& pumpEvents,
            const std::function<bool(engine::World&)>& renderFrame = nullptr);
