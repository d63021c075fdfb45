#pragma once
// The synthesiser's sound sources: drums, bass, chords and leads made from oscillators, noise, envelopes and
// filters. Every voice renders straight into a stereo mix at a given frame, so a note starts exactly where the
// song's timing puts it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace songsynth {

constexpr int kSampleRate = 44100;

// Small deterministic generator, so the same song always comes out the same on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t Next();
    double Uniform();  // [0, 1)
    int Range(int lo, int hiExclusive);
    double Noise() { return Uniform() * 2.0 - 1.0; }

private:
    std::uint64_t state_;
};

class Mix {
public:
    explicit Mix(std::size_t frames) : left(frames, 0.f), right(frames, 0.f) {}
    std::size_t frames() const { return left.size(); }
    void Add(std::size_t frame, double l, double r) {
        if (frame >= left.size()) return;
        left[frame] += static_cast<float>(l);
        right[frame] += static_cast<float>(r);
    }
    void AddMix(const Mix& other, double gain);

    std::vector<float> left, right;
};

double MidiToHz(double note);

enum class BassTone { Round, Saw };
enum class LeadTone { Soft, Square, Saw };

// Drums; `at` is the start frame.
void Kick(Mix& mix, std::size_t at, double gain);
void Snare(Mix& mix, std::size_t at, double gain, Rng& rng);
void Clap(Mix& mix, std::size_t at, double gain, Rng& rng);
void HiHat(Mix& mix, std::size_t at, double gain, bool open, double pan, Rng& rng);
void Crash(Mix& mix, std::size_t at, double gain, Rng& rng);

// Pitched voices; `seconds` is the held length, the release rings on after it.
void Bass(Mix& mix, std::size_t at, double seconds, int midi, double gain, BassTone tone);
void Pad(Mix& mix, std::size_t at, double seconds, const std::vector<int>& notes, double gain, double cutoffHz);
void Pluck(Mix& mix, std::size_t at, double seconds, const std::vector<int>& notes, double gain);
void Lead(Mix& mix, std::size_t at, double seconds, int midi, double gain, LeadTone tone);

// Effects on a whole bus.
void PingPongEcho(Mix& mix, double delaySeconds, double feedback, double wet);
void Reverb(const Mix& in, Mix& out, double wet);
// Lowers the bus after each kick (the pumping of dance music); kicks are frames.
void Duck(Mix& mix, const std::vector<std::size_t>& kicks, double depth, double seconds);
// Soft clip and peak normalisation of the master.
void Master(Mix& mix, double peak);

}  // namespace songsynth
