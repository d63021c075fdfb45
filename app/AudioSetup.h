#pragma once
// The audio device of the run.
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

// The SDL output in a windowed run (falling back to the null device when it can't open), the null device
// that follows the frame clock in a headless run. Installed as the main engine and started. With
// `captureFile`, a headless run's null device also writes everything it plays there (16-bit stereo WAV);
// throws std::runtime_error naming the file when it can't be written. `unheard`: nobody listens to a headless
// run without a capture, so its null device keeps the music's time without mixing.
std::unique_ptr<engine::audio::AudioEngine> OpenAudio(bool headless, const std::string& captureFile = "",
                                                      bool unheard = false);
