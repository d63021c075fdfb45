// The whole analysis of a player's own song, three minutes long: decoding the file, the mono mixdown, beats,
// onsets and segments, beside aubio's own command-line tools (aubioonset and aubiotrack, with the same window,
// hop and onset method) run on the same file in the same run. Goals: under 3 s, and within 1.5 × the two tools'
// summed time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sndfile.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/BeatAnalyzer.h"
#include "engine/audio/SoundFile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kSongSeconds = 180.0;

// A temporary folder, removed at exit.
struct Folder {
    fs::path root = fs::temp_directory_path() / ("tuneway-own-song-bench-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(root); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// NeonRush twice over, cut at three minutes, as Ogg Vorbis (what a player's own file most often is).
const std::string& LongSong() {
    static const Folder folder;
    static const std::string path = [] {
        const fs::path& root = folder.root;
        const std::string source = std::string(TUNEWAY_SOURCE_ASSETS) + "/songs/SongData/Android_Songs/NeonRush.ogg";
        std::string error;
        auto file = engine::audio::SoundFile::Open(source, error);
        if (!file) return std::string();
        const int channels = file->info().channels, rate = file->info().sampleRate;
        std::vector<float> once, block(4096 * static_cast<std::size_t>(channels));
        while (auto n = file->Read(block.data(), 4096)) once.insert(once.end(), block.begin(), block.begin() + n * channels);
        std::vector<float> song;
        const auto total = static_cast<std::size_t>(kSongSeconds * rate) * static_cast<std::size_t>(channels);
        while (song.size() < total) song.insert(song.end(), once.begin(), once.end());
        song.resize(total);
        const std::string out = (root / "OwnSong.ogg").string();
        SF_INFO info{};
        info.channels = channels;
        info.samplerate = rate;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* f = sf_open(out.c_str(), SFM_WRITE, &info);
        if (!f) return std::string();
        // In blocks: the Vorbis encoder fails on one write of minutes.
        const std::size_t frames = song.size() / static_cast<std::size_t>(channels);
        for (std::size_t at = 0; at < frames; at += 4096) {
            const std::size_t n = std::min<std::size_t>(4096, frames - at);
            sf_writef_float(f, song.data() + at * static_cast<std::size_t>(channels), static_cast<sf_count_t>(n));
        }
        sf_close(f);
        return out;
    }();
    return path;
}

// Seconds the analysis takes, as the own-song flow does it.
double OurAnalysis(const std::string& path, std::size_t& onsets) {
    const auto start = Clock::now();
    auto loaded = engine::audio::AudioClip::Load(path, engine::audio::AudioClipLoadType::DecompressOnLoad);
    if (!loaded) return -1.0;
    const auto analysis = engine::audio::BeatAnalyzer::Analyse(engine::audio::BeatAnalyzer::Mixdown(*loaded.clip),
                                                               loaded.clip->frequency(), nullptr, nullptr);
    onsets = analysis.onsets.size();
    benchmark::DoNotOptimize(analysis.segments.data());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds one tool takes on the file, its output thrown away; negative when it can't run.
double Tool(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OwnSongAnalysisBesideAubioTools(benchmark::State& state) {
    const std::string& song = LongSong();
    if (song.empty()) {
        state.SkipWithError("the three-minute song could not be written");
        return;
    }
    const std::string window = std::to_string(engine::audio::BeatAnalyzer::kWindow);
    const std::string hop = std::to_string(engine::audio::BeatAnalyzer::kHop);
    double ours = 0.0, tools = 0.0;
    std::size_t onsets = 0;
    for (auto _ : state) {
        const double analysis = OurAnalysis(song, onsets);
        const double onsetTool = Tool({"aubioonset", "-B", window, "-H", hop, "-O", "specflux", "-i", song});
        const double trackTool = Tool({"aubiotrack", "-B", window, "-H", hop, "-i", song});
        if (analysis < 0.0 || onsetTool < 0.0 || trackTool < 0.0) {
            state.SkipWithError("the analysis or an aubio tool failed (aubio-tools installed?)");
            return;
        }
        ours += analysis;
        tools += onsetTool + trackTool;
        state.SetIterationTime(analysis);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["aubio_tools_s"] = tools / n;
    state.counters["ratio"] = tools > 0.0 ? ours / tools : 0.0;
    state.counters["onsets"] = static_cast<double>(onsets);
}
BENCHMARK(BM_OwnSongAnalysisBesideAubioTools)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
