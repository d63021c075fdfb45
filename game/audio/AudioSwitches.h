#pragma once
// The player's music and effect switches as the audio output reads them. The settings service lives above the
// game layer, so it hands the audio output these two hooks at start-up; without them every switch is on.
#include <functional>

#include "engine/core/Event.h"

// The switches the audio output cares about, with the settings service's own numbers.
enum class SoundSwitch : int { SFX = 0, Music = 1 };

struct AudioSwitches {
    // Whether the switch is on.
    std::function<bool(SoundSwitch)> isOn;
    // Connects a handler to every switch change: the setting's number and whether it is now on.
    std::function<engine::Connection(std::function<void(int, bool)>)> subscribe;
};
