#pragma once
// Named mixer groups with volumes in dB and one exposed parameter per group volume, plus "LowPass", the cut-off
// of a low-pass filter on the groups that carry one. Parameters are set from the main thread and read by the
// mixing thread under the engine's lock.
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

// A second-order low-pass (RBJ cookbook form) on interleaved stereo.
class LowPassFilter {
public:
    // At or above this cut-off the filter is bypassed.
    static constexpr float kBypassHz = 22000.f;

    void SetCutoff(float hz, int sampleRate);
    float cutoff() const { return cutoff_; }
    bool bypassed() const { return cutoff_ >= kBypassHz; }
    void Process(float* stereo, int frames);
    void Reset();

private:
    float cutoff_ = kBypassHz;
    int sampleRate_ = 0;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_[2] = {0, 0}, z2_[2] = {0, 0};
};

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    float volumeDb() const { return volumeDb_; }
    bool hasLowPass() const { return hasLowPass_; }

private:
    friend class AudioMixer;
    friend class AudioEngine;
    std::string name_;
    float volumeDb_ = 0.f;
    bool hasLowPass_ = false;
    LowPassFilter lowPass_;
    std::vector<float> buffer_;  // interleaved stereo of the block being mixed
    bool used_ = false;          // something was mixed into buffer_ this block
};

struct MixerGroupSettings {
    std::string name;
    float volumeDb = 0.f;
    bool lowPass = false;
};

struct MixerSettings {
    std::vector<MixerGroupSettings> groups;
    float lowPassHz = LowPassFilter::kBypassHz;
    // The output's peak limiter (tests that read positions off ramps of samples far past 1 turn it off).
    bool limitOutput = true;
    // The game's mixer: "Sfx", "Voice", "Music" (with the low-pass) and "Lobby", all at 0 dB.
    static MixerSettings Default();
};

class AudioMixer {
public:
    static constexpr float kMinDb = -80.f;
    static constexpr float kMaxDb = 20.f;
    static constexpr const char* kLowPassParameter = "LowPass";

    AudioMixer(const MixerSettings& settings, std::mutex& lock, int sampleRate);

    // Groups whose name contains the text, in the order they were configured.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view text) const;
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // Exposed parameters: each group's name sets its volume in dB (clamped to -80..20), "LowPass" the cut-off
    // in Hz. False for an unknown name.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;

    // -80 dB and below is silence.
    static float DbToGain(float db);

private:
    friend class AudioEngine;
    std::mutex& lock_;
    int sampleRate_;
    float lowPassHz_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine::audio
