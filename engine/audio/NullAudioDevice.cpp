/*
 * Turns the time passed to Advance into a frame count and has the engine render up to it in blocks
 * of at most bufferFrames_, on the caller's own thread.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace engine::audio {

bool NullAudioDevice::Start(AudioEngine& engine, std::string& /*error*/) {
    engine_ = &engine;
    block_.assign(static_cast<size_t>(bufferFrames_) * 2, 0.f);
    return true;
}

void NullAudioDevice::Advance(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!engine_ || !(seconds > 0.f)) return;
    // Counted from the summed time, so rounding never drifts.
    elapsed_ += seconds;
    // At 48000 Hz a first step of 1/60 s makes 800 frames due, rendered as 384, 384 and 32.
    const auto due = static_cast<std::int64_t>(std::llround(elapsed_ * sampleRate_));
    while (rendered_ < due) {
        const int n = static_cast<int>(std::min<std::int64_t>(bufferFrames_, due - rendered_));
        if (!heard_ && !sink_) {
            engine_->Pass(n);
        } else {
            engine_->Render(block_.data(), n);
            if (sink_) sink_(block_.data(), n);
        }
        rendered_ += n;
    }
}

}  // namespace engine::audio
