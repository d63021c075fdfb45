// sfxsynth: makes the game's sound effects and its lobby music from code. Effects are written as 16-bit mono
// WAV (short, decoded whole, sample-exact onsets for the hit sounds), the lobby loop as mono Ogg Vorbis.
//
//   build/bin/sfxsynth [--out assets/sounds]
#include <sndfile.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "tools/sfxsynth/Effects.h"
#include "tools/songsynth/Synth.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::vector<float>& mono, int rate, int format, double quality = 0.0) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
    if (quality > 0.0) sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // The Vorbis encoder takes its input in small blocks.
    constexpr sf_count_t kBlock = 4096;
    const auto frames = static_cast<sf_count_t>(mono.size());
    sf_count_t written = 0;
    while (written < frames) {
        const sf_count_t n = std::min(kBlock, frames - written);
        if (sf_writef_float(file, mono.data() + written, n) != n) break;
        written += n;
    }
    sf_close(file);
    if (written != frames) throw std::runtime_error("short write of " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sound effects and lobby music."};
    std::string out = SFXSYNTH_DEFAULT_OUT;
    app.add_option("--out", out, "Folder of the sound files");
    CLI11_PARSE(app, argc, argv);
    try {
        fs::create_directories(out);
        for (const auto& effect : sfxsynth::BuiltInEffects()) {
            Write(fs::path(out) / (effect.name + ".wav"), effect.samples, sfxsynth::kEffectRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
            std::printf("%s.wav: %.3f s\n", effect.name.c_str(), effect.samples.size() / double(sfxsynth::kEffectRate));
        }
        const auto lobby = sfxsynth::LobbyLoop();
        Write(fs::path(out) / "LobbyLoop.ogg", lobby, songsynth::kSampleRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.3);
        std::printf("LobbyLoop.ogg: %.3f s\n", lobby.size() / double(songsynth::kSampleRate));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxsynth: %s\n", e.what());
        return 1;
    }
    return 0;
}
