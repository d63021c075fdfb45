#pragma once
// Start-up of the program shared by the headless and the windowed run: options, data folder, stored
// settings, the first scene with the application controller, and the frame loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

// An application event raised by a headless run before the frame it names: "pause" / "resume" (the app
// goes to the background and returns), "blur" / "focus" (the window loses and regains focus).
struct ScriptedAppEvent {
    long long frame = 0;
    std::string event;
};
// "120:pause" and the like; false for any other text.
bool ParseScriptedAppEvent(const std::string& text, ScriptedAppEvent& out);

#include "app/PlayDriver.h"

struct BootOptions {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<float> fixedDt;
    std::string dataDir;
    std::string assetsDir;
    PlayOptions play;
    // Told how long each frame's game update took, in seconds (benchmarks).
    std::function<void(double seconds)> onFrameTimed;
    std::vector<ScriptedAppEvent> appEvents;
    // Headless: the file that receives what the null audio device plays (WAV); none when empty.
    std::string audioCapture;
    // Headless with no renderer and no capture: nobody hears the run, so its audio keeps time without mixing.
    bool unheardAudio = false;
};

// The options of an unattended play of one song: no window, the autoplay, a fixed step, done at its result.
BootOptions UnattendedPlay(const std::string& song, SongDifficulty difficulty, const std::string& dataDir, float step);

// Runs the game until the frame limit, a quit request, or (windowed) the window closing. `pumpEvents`
// returns false when the window wants to close. `renderFrame` draws each frame right after its update (so
// what is shown is where the game clock puts things now); false stops the run. Returns the exit code.
namespace engine {
class World;
}
int RunGame(const BootOptions& options, const std::function<bool()>& pumpEvents,
            const std::function<bool(engine::World&)>& renderFrame = nullptr);
