#pragma once
// What the running program tells the game about itself: platform, quit requests, focus and pause.
#include <string>
#include <utility>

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
    // The running platform's name as the engine reports it ("LinuxPlayer", "Android", "IPhonePlayer").
    static const char* platformName() {
        switch (platform_) {
            case RuntimePlatform::Android: return "Android";
            case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
            case RuntimePlatform::LinuxPlayer: break;
        }
        return "LinuxPlayer";
    }
    // The version line every screen shows: version, "-" and the platform's name.
    static std::string versionString() { return version() + "-" + platformName(); }
    // The app's package name (the authority of its shared files).
    static std::string identifier() { return identifier_; }
    static void SetIdentifier(std::string id) { identifier_ = std::move(id); }

    // Asks the main loop to end after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool QuitRequested() { return quitRequested_; }
    static void ResetQuit() { quitRequested_ = false; }

    // The window (or the phone's screen) has the player's attention. A change raises OnFocusChanged, which
    // the world passes on to every component as OnApplicationFocus.
    static bool isFocused() { return focused_; }
    static void SetFocused(bool focused);
    static Event<bool>& OnFocusChanged();

    // The app is in the background (minimised window, phone app switched away). A change raises
    // OnPauseChanged, which the world passes on as OnApplicationPause.
    static bool isPaused() { return paused_; }
    static void SetPaused(bool paused);
    static Event<bool>& OnPauseChanged();

private:
    static inline RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    static inline bool quitRequested_ = false;
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline std::string identifier_ = "tuneway";
};

}  // namespace engine
