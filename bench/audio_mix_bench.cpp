// Mixing cost of a busy moment (128 hit voices over streamed music) and the memory a streamed song holds.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/Voices.h"
#include "engine/audio/testing/ToneFiles.h"

namespace {

using namespace engine::audio;

// Reads the second field of statm, the resident page count, and turns it into megabytes: 25600
// pages of 4096 bytes give 100. The first field is read only to get past it. If the file can't be
// opened, both stay 0 and so does the result.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One second of 48 kHz output: 128 one-shot voices sounding throughout, plus a streamed 44.1 kHz song
// resampled through the low-passed music group.
void BM_Mix128VoicesAndStreamedMusic(benchmark::State& state) {
    testing::TempDir dir;
    const std::string path = dir.File("music.flac");
    testing::WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 30.0, 2, 44100, 220.0);
    auto music = AudioClip::Load(path, AudioClipLoadType::Streaming);
    // 72000 frames at 48 kHz last 1.5 s, which covers the timed second and the untimed half second
    // of each iteration.
    auto hit = AudioClip::FromSamples("hit", testing::ToneSamples(72000, 2, 48000, 880.0, 0.2f), 2, 48000);
    if (!music) {
        state.SkipWithError(music.error.c_str());
        return;
    }
    AudioEngine engine(std::make_unique<NullAudioDevice>());
    std::string error;
    engine.Start(error);
    engine.mixer().SetFloat("LowPass", 3200.f);
    auto src = engine.CreateSource();
    src->SetClip(music.clip);
    src->SetOutputAudioMixerGroup(engine.mixer().FindGroup("Music"));
    // Each iteration moves the song on by 1.5 s, so without looping the 30 s tone would run out
    // after 20 iterations.
    src->SetLoop(true);
    src->Play();
    auto voices = engine.CreateVoiceStream(VoiceStream::kDefaultMaxPlayers);
    auto hitClip = VoiceClip::Create(*hit, engine.outputSampleRate(), error);
    for (auto _ : state) {
        // Starting the voices is kept out of the measurement; only the one-second Update is timed.
        state.PauseTiming();
        for (int i = 0; i < 128; ++i) voices->Play(hitClip, 0.5f);
        state.ResumeTiming();
        engine.Update(1.f);
        state.PauseTiming();
        engine.Update(0.5f);  // lets the voices play out untimed
        state.ResumeTiming();
    }
    state.counters["voices"] = 128;
}
BENCHMARK(BM_Mix128VoicesAndStreamedMusic)->Unit(benchmark::kMillisecond);

// Resident memory added by loading a five-minute song as a stream and playing 20 s of it.
void BM_StreamedSongResidentMemory(benchmark::State& state) {
    testing::TempDir dir;
    const std::string path = dir.File("song.flac");
    testing::WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 300.0, 2, 44100, 330.0);
    for (auto _ : state) {
        // Taken before the engine exists, so audio_MB covers the engine and source as well as the
        // stream.
        const double before = ResidentMegabytes();
        AudioEngine engine(std::make_unique<NullAudioDevice>());
        std::string error;
        engine.Start(error);
        auto song = AudioClip::Load(path);
        // Load is given no load type here, so the bench checks that the song really came back
        // streamed; a fully decoded one would make the figure meaningless.
        if (!song || !song.clip->isStreamed()) {
            state.SkipWithError("five-minute song was not streamed");
            return;
        }
        auto src = engine.CreateSource();
        src->SetClip(song.clip);
        src->Play();
        // 1200 updates of 1/60 s make the 20 s.
        for (int frame = 0; frame < 20 * 60; ++frame) engine.Update(1.f / 60.f);
        state.counters["audio_MB"] = ResidentMegabytes() - before;
        // For comparison, the size of the whole song as floats: 300 s × 44100 × 2 channels × 4
        // bytes is about 101 MB.
        state.counters["decoded_song_MB"] =
            static_cast<double>(song.clip->samples()) * song.clip->channels() * sizeof(float) / (1024.0 * 1024.0);
    }
}
// A single iteration, because memory the allocator keeps from a first pass would already count in
// the next pass's starting value.
BENCHMARK(BM_StreamedSongResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
