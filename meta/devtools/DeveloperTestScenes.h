#pragma once
// The developer test scenes, loaded beside the game from the developer panel: the audio output tester with
// its buttons and volume slider, and the connection light with its text. Built only with the developer switch.
#if defined(TUNEWAY_DEVELOPER)
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace DeveloperTestScenes {

inline constexpr const char* kAudioOutput = "AudioOutputTest";
inline constexpr const char* kNetworkCheck = "NetworkCheck";
// The audio scene's buttons, children of its root, in the order of the tester's toggles.
inline constexpr const char* kTouchPlay = "TouchPlay";
inline constexpr const char* kMainPlay = "MainPlay";
inline constexpr const char* kRecording = "Recording";
inline constexpr const char* kMuteVideo = "MuteVideo";
inline constexpr const char* kVolume = "Volume";

const std::vector<std::string>& Names();
// Loads the named scene beside the game (registered on first use); false, logged, for an unknown name or a
// failed load. An open scene stays as it is.
bool Open(engine::World& world, const std::string& name);
void Close(engine::World& world, const std::string& name);
// The scene's root object while it is open.
engine::GameObject* Root(engine::World& world, const std::string& name);

}  // namespace DeveloperTestScenes

#endif
