#pragma once
// The last stage of the output: a peak limiter that keeps the mix of the song and the game's sounds within full
// scale. Without it a hit sound on a loud beat adds up past 1 and the device clips it into a crackle. Below the
// threshold the signal passes untouched; above it the gain drops at once (no sample gets through over it) and
// comes back over the release time. Both channels share one gain, so the stereo picture holds.
#include <cstddef>

namespace engine::audio {

class MasterLimiter {
public:
    static constexpr float kThreshold = 1.f;
    static constexpr float kReleaseSeconds = 0.08f;

    explicit MasterLimiter(int sampleRate);

    // Interleaved stereo, in place.
    void Process(float* stereo, int frames);
    float gain() const { return gain_; }

private:
    float release_;  // the gain's step back towards 1 per frame, as a share of what is left
    float gain_ = 1.f;
};

}  // namespace engine::audio
