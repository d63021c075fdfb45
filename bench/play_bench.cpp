// A three-minute song played headless by the autoplay at 60 frames a second, as the program runs it (the
// headless render setup included): the wall time of the whole play beside the time that decoding the same
// audio file alone takes (the floor), as the ratio "play_to_decode", and the 50th and 99th percentile of one
// frame's game update (notes, rider, roads, scenery, camera, pages). Both sides take the best of three runs, so a
// busy machine moves the ratio less. Goals: the play within 1.5 × the decode
// time; one frame under 0.2 ms at the 99th percentile. The prepared song is removed at exit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sndfile.h>
#include <unistd.h>

#include "app/Boot.h"
#include "app/RenderSetup.h"
#include "engine/audio/SoundFile.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSongSeconds = 180.0;
const char* kSheet = "Song_NeonRush_Hard@140.csv";

struct LongSong {
    fs::path root;
    fs::path assets;
    std::string audio;
};

// Removes a folder when the program ends.
struct RemovedAtExit {
    fs::path folder;
    ~RemovedAtExit() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

std::vector<float> Decode(const std::string& path, int& channels, int& rate) {
    std::string error;
    auto file = engine::audio::SoundFile::Open(path, error);
    if (!file) return {};
    channels = file->info().channels;
    rate = file->info().sampleRate;
    std::vector<float> all, block(4096 * static_cast<std::size_t>(channels));
    while (auto n = file->Read(block.data(), 4096)) all.insert(all.end(), block.begin(), block.begin() + n * channels);
    return all;
}

// The built-in catalogue with NeonRush made three minutes long: its music twice over, cut at 180 s, and its Hard
// sheet repeated after the first pass (roads kept whole).
const LongSong& PrepareLongSong() {
    static LongSong song = [] {
        LongSong s;
        s.root = fs::temp_directory_path() / ("tuneway-play-bench-" + std::to_string(::getpid()));
        fs::remove_all(s.root);
        fs::create_directories(s.root);
        s.assets = s.root / "assets";
        fs::copy(TUNEWAY_SOURCE_ASSETS, s.assets, fs::copy_options::recursive);
        const fs::path songs = s.assets / "songs/SongData/Android_Songs";
        const fs::path sheets = s.assets / "songs/SongData/Android_Datas/1.0.24";
        s.audio = (songs / "NeonRush.ogg").string();

        int channels = 0, rate = 0;
        std::vector<float> once = Decode(s.audio, channels, rate);
        const double onceSeconds = static_cast<double>(once.size()) / channels / rate;
        std::vector<float> twice = once;
        twice.insert(twice.end(), once.begin(), once.end());
        twice.resize(static_cast<std::size_t>(kSongSeconds * rate) * static_cast<std::size_t>(channels));
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* out = sf_open(s.audio.c_str(), SFM_WRITE, &info);
        // The Vorbis encoder takes modest blocks.
        const std::size_t frames = twice.size() / static_cast<std::size_t>(channels);
        for (std::size_t f = 0; out && f < frames; f += 4096)
            sf_writef_float(out, twice.data() + f * static_cast<std::size_t>(channels),
                            static_cast<sf_count_t>(std::min<std::size_t>(4096, frames - f)));
        if (out) sf_close(out);

        std::ifstream in(sheets / kSheet);
        std::string header, line;
        std::getline(in, header);
        std::vector<std::string> rows;
        while (std::getline(in, line))
            if (!line.empty()) rows.push_back(line);
        std::ofstream sheet(sheets / kSheet, std::ios::trunc);
        sheet << header << "\n";
        for (auto& r : rows) sheet << r << "\n";
        const long shift = static_cast<long>(onceSeconds * 1000.0);
        const long limit = static_cast<long>((kSongSeconds - 8.0) * 1000.0);
        bool roadOpen = false;
        for (auto& r : rows) {
            std::stringstream cells(r);
            std::string time, type, stat, change;
            std::getline(cells, time, ',');
            std::getline(cells, type, ',');
            std::getline(cells, stat, ',');
            std::getline(cells, change, ',');
            const long t = std::stol(time) + shift;
            if (t > limit && !roadOpen) break;
            if (type == "3") roadOpen = stat != "3";
            sheet << t << "," << type << "," << stat << "," << change << "\n";
        }
        return s;
    }();
    static const RemovedAtExit cleanup{song.root};
    return song;
}

double DecodeSeconds(const std::string& audio) {
    const auto start = std::chrono::steady_clock::now();
    int channels = 0, rate = 0;
    benchmark::DoNotOptimize(Decode(audio, channels, rate));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecodeSongAlone(benchmark::State& state) {
    const auto& song = PrepareLongSong();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeSeconds(song.audio));
}
BENCHMARK(BM_DecodeSongAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AutoplayWholeSong(benchmark::State& state) {
    const auto& song = PrepareLongSong();
    std::vector<double> frames;
    double playSeconds = 1e9;  // the best of the runs
    for (auto _ : state) {
        fs::path data = song.root / "data";
        fs::remove_all(data);
        BootOptions options;
        options.headless = true;
        options.fixedDt = 1.f / 60.f;
        options.dataDir = data.string();
        options.assetsDir = song.assets.string();
        options.play.autoplay = true;
        options.play.quitAfterResult = true;
        options.play.songName = "NeonRush";
        options.unheardAudio = true;  // as the program's --headless without --audio-capture
        options.play.difficulty = SongDifficulty::Hard;
        options.onFrameTimed = [&frames](double s) { frames.push_back(s); };
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        RenderSettings render;  // headless, as the program's --headless
        auto setup = RenderSetup::Open(render, error);
        const int code = setup ? RunGame(options, [&setup] { return setup->PumpEvents(); },
                                         [&setup](engine::World& world) { return setup->RenderFrame(world); })
                               : 1;
        setup.reset();
        playSeconds =
            std::min(playSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        fs::remove_all(data);
        if (code != 0) state.SkipWithError("the play did not end well");
    }
    // The floor, measured in the same run: the best of three decodes.
    double decode = DecodeSeconds(song.audio);
    for (int i = 0; i < 2; ++i) decode = std::min(decode, DecodeSeconds(song.audio));
    state.counters["decode_ms"] = decode * 1000.0;
    state.counters["play_to_decode"] = playSeconds / decode;
    std::sort(frames.begin(), frames.end());
    auto at = [&frames](double q) {
        return frames.empty() ? 0.0 : frames[static_cast<std::size_t>(q * static_cast<double>(frames.size() - 1))];
    };
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    state.counters["frame_p50_ms"] = at(0.5) * 1000.0;
    state.counters["frame_p99_ms"] = at(0.99) * 1000.0;
}
BENCHMARK(BM_AutoplayWholeSong)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
