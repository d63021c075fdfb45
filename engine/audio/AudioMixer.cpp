/*
 * Filters interleaved stereo with a low-pass and keeps the named groups whose volumes and shared
 * cut-off are set by parameter name. SetFloat and GetFloat run under the mutex handed to the
 * constructor, while the filter itself takes no lock, so Process must not run during a SetFloat.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio {

void LowPassFilter::SetCutoff(float hz, int sampleRate) {
    // Must be read before cutoff_ changes, as bypassed() looks at the current cut-off.
    const bool wasBypassed = bypassed();
    cutoff_ = hz;
    sampleRate_ = sampleRate;
    if (bypassed()) return;
    // Process leaves the state alone while bypassed, so it is stale by now. A change between two
    // active cut-offs keeps the state, and the sound runs on without a break.
    if (wasBypassed) Reset();
    // Keeps the design below half the sample rate: at 48000 the top is 21600, so 21900 filters at
    // 21600 although cutoff() still returns 21900.
    const double fc = std::clamp<double>(hz, 10.0, 0.45 * sampleRate);
    const double w0 = 2.0 * std::numbers::pi * fc / sampleRate;
    constexpr double kQ = 1.0 / std::numbers::sqrt2;  // Butterworth: flat pass band, no peak
    const double alpha = std::sin(w0) / (2.0 * kQ);
    const double cw = std::cos(w0);
    const double a0 = 1.0 + alpha;
    b0_ = static_cast<float>((1.0 - cw) / 2.0 / a0);
    b1_ = static_cast<float>((1.0 - cw) / a0);
    b2_ = b0_;
    a1_ = static_cast<float>(-2.0 * cw / a0);
    a2_ = static_cast<float>((1.0 - alpha) / a0);
}

void LowPassFilter::Process(float* stereo, int frames) {
    if (bypassed()) return;
    for (int c = 0; c < 2; ++c) {
        float z1 = z1_[c], z2 = z2_[c];
        for (int i = 0; i < frames; ++i) {
            float& s = stereo[2 * i + c];
            // Transposed direct form II.
            const float y = b0_ * s + z1;
            // Needs the old z2, so it has to come before the next line.
            z1 = b1_ * s - a1_ * y + z2;
            z2 = b2_ * s - a2_ * y;
            s = y;
        }
        z1_[c] = z1;
        z2_[c] = z2;
    }
}

void LowPassFilter::Reset() {
    z1_[0] = z1_[1] = z2_[0] = z2_[1] = 0.f;
}

MixerSettings MixerSettings::Default() {
    MixerSettings s;
    s.groups = {{"Sfx", 0.f, false}, {"Voice", 0.f, false}, {"Music", 0.f, true}, {"Lobby", 0.f, false}};
    return s;
}

AudioMixer::AudioMixer(const MixerSettings& settings, std::mutex& lock, int sampleRate)
    : lock_(lock), sampleRate_(sampleRate), lowPassHz_(settings.lowPassHz) {
    for (const auto& g : settings.groups) {
        auto group = std::make_unique<AudioMixerGroup>();
        group->name_ = g.name;
        group->volumeDb_ = std::clamp(g.volumeDb, kMinDb, kMaxDb);
        group->hasLowPass_ = g.lowPass;
        if (g.lowPass) group->lowPass_.SetCutoff(lowPassHz_, sampleRate_);
        groups_.push_back(std::move(group));
    }
}

// An empty text matches every group.
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view text) const {
    std::vector<AudioMixerGroup*> out;
    for (const auto& g : groups_)
        if (g->name_.find(text) != std::string::npos) out.push_back(g.get());
    return out;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name_ == name) return g.get();
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // Refuses NaN too, which clamp would let through.
    if (!std::isfinite(value)) return false;
    std::lock_guard guard(lock_);
    // Checked first, so this name always means the cut-off, even if a group shares it.
    if (name == kLowPassParameter) {
        lowPassHz_ = std::max(value, 1.f);
        for (auto& g : groups_)
            if (g->hasLowPass_) g->lowPass_.SetCutoff(lowPassHz_, sampleRate_);
        return true;
    }
    for (auto& g : groups_) {
        if (g->name_ == name) {
            g->volumeDb_ = std::clamp(value, kMinDb, kMaxDb);
            return true;
        }
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    std::lock_guard guard(lock_);
    if (name == kLowPassParameter) {
        value = lowPassHz_;
        return true;
    }
    for (const auto& g : groups_) {
        if (g->name_ == name) {
            value = g->volumeDb_;
            return true;
        }
    }
    return false;
}

float AudioMixer::DbToGain(float db) {
    // The formula would still give 0.0001 here.
    if (db <= kMinDb) return 0.f;
    return std::pow(10.f, db / 20.f);
}

}  // namespace engine::audio
