#pragma once
// Test helper: writes tiny audio files of a sine tone through libsndfile, in any format it can encode.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace engine::audio::testing {

struct ToneFormat {
    const char* name;
    const char* extension;
    int format;  // libsndfile major | minor format
};

inline const std::vector<ToneFormat>& AllToneFormats() {
    static const std::vector<ToneFormat> formats = {
        {"wav", ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"ogg", ".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"flac", ".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"aiff", ".aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {"mp3", ".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    return formats;
}

// Frames of a sine of the given amplitude; the right channel (if any) carries half the amplitude.
inline std::vector<float> ToneSamples(std::int64_t frames, int channels, int rate, double hz, float amplitude) {
    std::vector<float> s(static_cast<size_t>(frames * channels));
    for (std::int64_t i = 0; i < frames; ++i) {
        const float v = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
        for (int c = 0; c < channels; ++c) s[static_cast<size_t>(i * channels + c)] = c == 0 ? v : v * 0.5f;
    }
    return s;
}

// Writes the samples; false when libsndfile can't encode that format here.
inline bool WriteSamples(const std::string& path, int format, const std::vector<float>& samples, int channels,
                         int rate) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const sf_count_t written = sf_writef_float(f, samples.data(), frames);
    sf_close(f);
    return written == frames;
}

inline bool WriteTone(const std::string& path, int format, double seconds, int channels = 2, int rate = 44100,
                      double hz = 440.0, float amplitude = 0.5f) {
    const auto frames = static_cast<std::int64_t>(seconds * rate);
    return WriteSamples(path, format, ToneSamples(frames, channels, rate, hz, amplitude), channels, rate);
}

// A fresh folder under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tuneway-audio-XXXXXX").string();
        path_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace engine::audio::testing
