#pragma once
// What the running program tells the game about itself: platform, quit requests, focus.
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };

class Application {
public:
    static RuntimePlatform platform() { return platform_; }
    // Tests set another platform to check platform-dependent defaults.
    static void SetPlatform(RuntimePlatform p) { platform_ = p; }
    static bool isMobilePlatform() { return platform_ != RuntimePlatform::LinuxPlayer; }
    static std::string persistentDataPath();
    static std::string version() { return "1.0.0"; }

    // Asks the main loop to end after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    static bool isFocused() { return focused_; }
    static void SetFocused(bool focused) { focused_ = focused; }

private:
    static inline RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    static inline bool quitRequested_ = false;
    static inline bool focused_ = true;
};

}  // namespace engine
