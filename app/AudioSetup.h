#pragma once
// The audio device of the run.
#include <memory>

#include "engine/audio/AudioEngine.h"

// The SDL output in a windowed run (falling back to the null device when it can't open), the null device
// that follows the frame clock in a headless run. Installed as the main engine and started.
std::unique_ptr<engine::audio::AudioEngine> OpenAudio(bool headless);
