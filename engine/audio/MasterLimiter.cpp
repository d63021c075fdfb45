#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

MasterLimiter::MasterLimiter(int sampleRate)
    : release_(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void MasterLimiter::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        // A sample that is not a number would stick the gain at NaN for good: it is silenced instead.
        if (!std::isfinite(l)) l = 0.f;
        if (!std::isfinite(r)) r = 0.f;
        gain_ += (1.f - gain_) * release_;
        const float peak = std::max(std::fabs(l), std::fabs(r)) * gain_;
        if (peak > kThreshold) gain_ *= kThreshold / peak;
        l *= gain_;
        r *= gain_;
    }
}

}  // namespace engine::audio
