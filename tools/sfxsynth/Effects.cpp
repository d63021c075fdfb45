#include "tools/sfxsynth/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/songsynth/Synth.h"

namespace sfxsynth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kEffectRate;

// A mono buffer at the effect rate that voices add into.
class Buffer {
public:
    explicit Buffer(double seconds) : v_(static_cast<std::size_t>(seconds * kEffectRate), 0.0) {}
    std::size_t frames() const { return v_.size(); }
    std::size_t FrameAt(double seconds) const { return static_cast<std::size_t>(std::max(0.0, seconds) * kEffectRate); }
    void Add(std::size_t i, double x) {
        if (i < v_.size()) v_[i] += x;
    }
    // Soft clip, then peak at `peak`, with a few milliseconds of fade at the end so nothing clicks off.
    std::vector<float> Finish(double peak, double drive = 1.0) const {
        std::vector<float> out(v_.size());
        double highest = 1e-9;
        for (std::size_t i = 0; i < v_.size(); ++i) {
            out[i] = static_cast<float>(std::tanh(v_[i] * drive));
            highest = std::max(highest, std::fabs(static_cast<double>(out[i])));
        }
        const std::size_t fade = std::min<std::size_t>(v_.size(), kEffectRate / 200);
        for (std::size_t i = 0; i < out.size(); ++i) {
            double g = peak / highest;
            if (i + fade >= out.size()) g *= static_cast<double>(out.size() - i) / static_cast<double>(fade + 1);
            out[i] = static_cast<float>(out[i] * g);
        }
        return out;
    }

private:
    std::vector<double> v_;
};

struct OnePole {
    double y = 0;
    double Low(double in, double hz) {
        y += (1.0 - std::exp(-kTwoPi * hz * kDt)) * (in - y);
        return y;
    }
    double High(double in, double hz) { return in - Low(in, hz); }
};

// Chamberlin state-variable filter; the cut-off is kept below a sixth of the rate where it stays stable.
struct Svf {
    double low = 0, band = 0;
    double Band(double in, double hz, double q) {
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(hz, kEffectRate / 6.5) / kEffectRate);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
        return band;
    }
    double Low(double in, double hz, double q = 0.7) {
        Band(in, hz, q);
        return low;
    }
};

// Rises linearly over `attack`, then falls exponentially at `decay` per second.
double Env(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) * decay);
}

// A sine that glides exponentially from `from` to `to` Hz with time constant `glide` seconds.
void Tone(Buffer& b, double at, double seconds, double from, double to, double glide, double gain, double attack,
          double decay, double phase = 0) {
    const std::size_t start = b.FrameAt(at);
    const std::size_t n = static_cast<std::size_t>(seconds * kEffectRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        const double hz = to + (from - to) * std::exp(-t / glide);
        phase += hz * kDt;
        b.Add(start + i, std::sin(kTwoPi * phase) * Env(t, attack, decay) * gain);
    }
}

// A struck bell: a few partials, the higher ones dying faster.
void Bell(Buffer& b, double at, double hz, double gain, double decay) {
    const double partials[][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.01, 0.2}, {4.17, 0.12}};
    for (const auto& p : partials) {
        const double d = decay * (0.6 + 0.4 * p[0]);
        Tone(b, at, std::min(6.0 / d, 3.0), hz * p[0], hz * p[0], 1.0, gain * p[1], 0.0015, d);
    }
}

// Filtered noise under an envelope; `filter` maps (noise, t) to the sample.
template <class Filter>
void Noise(Buffer& b, double at, double seconds, double gain, double attack, double decay, songsynth::Rng& rng,
           Filter filter) {
    const std::size_t start = b.FrameAt(at);
    const std::size_t n = static_cast<std::size_t>(seconds * kEffectRate);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        b.Add(start + i, filter(rng.Noise(), t) * Env(t, attack, decay) * gain);
    }
}

// The transient at the front of every hit: a few milliseconds of bright noise.
void Click(Buffer& b, double at, double gain, songsynth::Rng& rng) {
    OnePole hp;
    Noise(b, at, 0.012, gain, 0.0003, 500.0, rng, [&](double x, double) { return hp.High(x, 2500.0); });
}

double Midi(double note) { return songsynth::MidiToHz(note); }

// Normal notes: a short bright knock with a low thump under it, gone in a tenth of a second.
std::vector<float> NoteHit() {
    Buffer b(0.12);
    songsynth::Rng rng(11);
    Click(b, 0, 0.7, rng);
    Tone(b, 0, 0.12, 1760, 1760, 1, 0.55, 0.001, 45);
    Tone(b, 0, 0.12, 2637, 2637, 1, 0.3, 0.001, 70);
    Tone(b, 0, 0.1, 240, 110, 0.015, 0.6, 0.001, 55);
    return b.Finish(0.9, 1.3);
}

// Tap notes: a ringing ping, a touch longer and higher than the normal hit.
std::vector<float> TapHit() {
    Buffer b(0.18);
    songsynth::Rng rng(12);
    Click(b, 0, 0.5, rng);
    Tone(b, 0, 0.18, Midi(88), Midi(88), 1, 0.6, 0.001, 28);
    Tone(b, 0, 0.18, Midi(95) * 1.003, Midi(95), 0.05, 0.35, 0.001, 40);
    Tone(b, 0, 0.08, 320, 160, 0.01, 0.4, 0.001, 70);
    return b.Finish(0.85, 1.2);
}

// Path roads: a glassy chime that glides up a little, like the board catching the rail.
std::vector<float> PathHit() {
    Buffer b(0.22);
    songsynth::Rng rng(13);
    Click(b, 0, 0.3, rng);
    Tone(b, 0, 0.22, Midi(84) * 0.97, Midi(84), 0.03, 0.5, 0.002, 18);
    Tone(b, 0, 0.22, Midi(91) * 0.97, Midi(91), 0.03, 0.35, 0.002, 24);
    Tone(b, 0, 0.22, Midi(96), Midi(96), 1, 0.15, 0.002, 35);
    return b.Finish(0.8);
}

// A miss: soft and dull, a falling low thud that eases in rather than strikes.
std::vector<float> Miss() {
    Buffer b(0.3);
    songsynth::Rng rng(14);
    Tone(b, 0, 0.3, 200, 90, 0.08, 0.7, 0.02, 12);
    OnePole lp;
    Noise(b, 0, 0.25, 0.25, 0.02, 14, rng, [&](double x, double) { return lp.Low(x, 500); });
    return b.Finish(0.45);
}

// An explosion: a burst whose brightness closes down over a long low boom.
std::vector<float> Explosion(double seconds, double boomHz, double brightness, double decay, std::uint64_t seed) {
    Buffer b(seconds);
    songsynth::Rng rng(seed);
    Svf lp;
    Noise(b, 0, seconds, 0.9, 0.002, decay, rng,
          [&](double x, double t) { return lp.Low(x, 150 + brightness * std::exp(-t * 6), 0.9); });
    Tone(b, 0, seconds, boomHz * 2, boomHz, 0.05, 0.9, 0.002, decay * 1.2);
    // Crackle: sparse sharp grains over the first half.
    for (int k = 0; k < 14; ++k) {
        const double at = rng.Uniform() * seconds * 0.5;
        OnePole hp;
        Noise(b, at, 0.02, 0.25 * std::exp(-at * decay), 0.0005, 250, rng, [&](double x, double) { return hp.High(x, 1500); });
    }
    return b.Finish(0.95, 1.8);
}

// Soda: a pop, a quick fizz of bubbles and a small coin ding.
std::vector<float> Soda() {
    Buffer b(0.4);
    songsynth::Rng rng(15);
    Tone(b, 0, 0.06, 500, 1400, 0.02, 0.6, 0.001, 60);
    OnePole hp;
    double bubble = 0;
    Noise(b, 0.01, 0.3, 0.25, 0.005, 9, rng, [&](double x, double) {
        // Bubbles: the fizz comes in random short grains.
        if (rng.Uniform() < 0.004) bubble = 1.0;
        bubble *= 0.995;
        return hp.High(x, 4000) * (0.3 + bubble);
    });
    Bell(b, 0.06, Midi(93), 0.4, 14);
    return b.Finish(0.8);
}

// The crowd at the end of a good play: many voices of band-passed noise swelling and falling, and claps.
std::vector<float> Crowd() {
    const double seconds = 1.8;
    Buffer b(seconds);
    songsynth::Rng rng(16);
    for (int v = 0; v < 18; ++v) {
        Svf formant;
        const double hz = 450 + rng.Uniform() * 1200;
        const double rate = 2 + rng.Uniform() * 4;
        const double offset = rng.Uniform() * kTwoPi;
        Noise(b, rng.Uniform() * 0.15, seconds - 0.15, 0.35, 0.25, 1.6, rng, [&](double x, double t) {
            return formant.Band(x, hz * (1 + 0.05 * std::sin(kTwoPi * 0.7 * t + offset)), 6) *
                   (0.6 + 0.4 * std::sin(kTwoPi * rate * t + offset));
        });
    }
    for (int c = 0; c < 30; ++c) {
        Svf bp;
        const double at = rng.Uniform() * 1.2;
        Noise(b, at, 0.05, 0.4, 0.0005, 90, rng, [&](double x, double) { return bp.Band(x, 1400, 1.2); });
    }
    return b.Finish(0.7, 1.5);
}

// Full combo: a bright rising arpeggio that lands on a ringing chord, with a shimmer on top.
std::vector<float> FullCombo() {
    Buffer b(1.4);
    songsynth::Rng rng(17);
    const double notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) Bell(b, i * 0.06, Midi(notes[i]), 0.4, i == 4 ? 2.5 : 6);
    for (double n : {84.0, 88.0, 91.0}) Bell(b, 0.3, Midi(n), 0.25, 2.2);
    OnePole hp;
    Noise(b, 0.28, 1.0, 0.12, 0.05, 3, rng, [&](double x, double) { return hp.High(x, 6000); });
    return b.Finish(0.85);
}

// Continue: a sweep up into a two-note call, the play coming back.
std::vector<float> Continue() {
    Buffer b(0.9);
    songsynth::Rng rng(18);
    Tone(b, 0, 0.35, 300, 1300, 0.2, 0.35, 0.05, 4);
    Bell(b, 0.3, Midi(79), 0.45, 7);
    Bell(b, 0.45, Midi(84), 0.5, 4);
    return b.Finish(0.8);
}

// Interface press: a short quiet tick, so a screen full of presses never tires.
std::vector<float> UIPress() {
    Buffer b(0.05);
    songsynth::Rng rng(19);
    Click(b, 0, 0.25, rng);
    Tone(b, 0, 0.05, 1300, 900, 0.01, 0.5, 0.0008, 110);
    return b.Finish(0.5);
}

// Interface failure: two falling buzzy tones, clearly a "no".
std::vector<float> UIFail() {
    Buffer b(0.36);
    for (int k = 0; k < 2; ++k) {
        const double at = k * 0.14;
        const double hz = Midi(k == 0 ? 64 : 60);
        // A few odd partials make it buzz without the harshness of a raw square.
        for (int p = 1; p <= 7; p += 2) Tone(b, at, 0.2, hz * p, hz * p, 1, 0.4 / p, 0.005, 14);
    }
    return b.Finish(0.6);
}

// Putting on a skin: a swoosh that opens up and ends on a sparkle.
std::vector<float> Wear() {
    Buffer b(0.65);
    songsynth::Rng rng(20);
    Svf bp;
    Noise(b, 0, 0.35, 0.5, 0.15, 8, rng, [&](double x, double t) { return bp.Band(x, 400 + 7000 * t, 2); });
    Bell(b, 0.28, Midi(91), 0.3, 8);
    Bell(b, 0.34, Midi(96), 0.25, 7);
    return b.Finish(0.7);
}

// A count-down tick of the continue offer.
std::vector<float> Tick() {
    Buffer b(0.07);
    songsynth::Rng rng(21);
    Click(b, 0, 0.3, rng);
    Tone(b, 0, 0.07, 2100, 1900, 0.01, 0.5, 0.0008, 80);
    return b.Finish(0.55);
}

// A result star landing.
std::vector<float> Star() {
    Buffer b(0.5);
    songsynth::Rng rng(22);
    Click(b, 0, 0.2, rng);
    Bell(b, 0, Midi(86), 0.5, 7);
    Bell(b, 0.04, Midi(93), 0.3, 8);
    return b.Finish(0.7);
}

// A reward: a little cascade of coin dings.
std::vector<float> Reward() {
    Buffer b(0.9);
    const double notes[] = {88, 91, 95, 100, 96, 100};
    for (int i = 0; i < 6; ++i) Bell(b, i * 0.07, Midi(notes[i]), 0.3, 9);
    return b.Finish(0.7);
}

// Panels and items coming in: a soft rising pop.
std::vector<float> Show() {
    Buffer b(0.2);
    Tone(b, 0, 0.2, 450, 900, 0.05, 0.6, 0.004, 20);
    return b.Finish(0.45);
}

// The cover that moves between lobby and play, and slides of the result: an airy whoosh.
std::vector<float> Whoosh(double seconds, std::uint64_t seed) {
    Buffer b(seconds);
    songsynth::Rng rng(seed);
    Svf bp;
    Noise(b, 0, seconds, 0.6, seconds * 0.45, 12 / seconds, rng,
          [&](double x, double t) { return bp.Band(x, 300 + 2500 * t / seconds, 1.5); });
    return b.Finish(0.5);
}

// The lucky draw's steps and its stop on the prize.
std::vector<float> Beep(bool hit) {
    Buffer b(hit ? 0.45 : 0.08);
    if (hit) {
        Bell(b, 0, Midi(88), 0.5, 6);
        Bell(b, 0, Midi(95), 0.3, 6);
    } else {
        const double hz = Midi(86);
        for (int p = 1; p <= 5; p += 2) Tone(b, 0, 0.08, hz * p, hz * p, 1, 0.4 / p, 0.002, 35);
    }
    return b.Finish(hit ? 0.7 : 0.45);
}

}  // namespace

std::vector<Effect> BuiltInEffects() {
    return {
        {"NoteHit", NoteHit()},
        {"TapHit", TapHit()},
        {"PathHit", PathHit()},
        {"Miss", Miss()},
        {"Explosion", Explosion(1.1, 45, 3500, 3.5, 31)},
        {"HurtExplosion", Explosion(0.5, 70, 5000, 8, 32)},
        {"Soda", Soda()},
        {"Crowd", Crowd()},
        {"FullCombo", FullCombo()},
        {"Continue", Continue()},
        {"UIPress", UIPress()},
        {"UIFail", UIFail()},
        {"Wear", Wear()},
        {"Tick", Tick()},
        {"Star", Star()},
        {"Reward", Reward()},
        {"Show", Show()},
        {"Transition", Whoosh(0.5, 33)},
        {"Slide", Whoosh(0.25, 34)},
        {"Beep", Beep(false)},
        {"BeepHit", Beep(true)},
    };
}

std::vector<float> LobbyLoop() {
    using namespace songsynth;
    // Two bars at 96 bpm in A minor: a soft pad and a plucked arpeggio over a light beat.
    constexpr double kBeat = 60.0 / 96.0;
    constexpr int kBeats = 8;
    const double loopSeconds = kBeat * kBeats;
    const std::size_t loopFrames = static_cast<std::size_t>(std::lround(loopSeconds * kSampleRate));
    Mix mix(loopFrames + static_cast<std::size_t>(2.0 * kSampleRate));
    Rng rng(40);
    // The bars start a little after the loop does, so its seam falls in the quiet end of a bar, not on a kick.
    constexpr double kLead = 0.03;
    auto at = [](double beat) { return static_cast<std::size_t>(std::lround((kLead + beat * kBeat) * kSampleRate)); };
    const std::vector<std::vector<int>> chords = {{57, 60, 64, 67}, {53, 57, 60, 64}};
    for (int bar = 0; bar < 2; ++bar) {
        Pad(mix, at(bar * 4), kBeat * 4 - 0.3, chords[bar], 0.35, 1400);
        Bass(mix, at(bar * 4), kBeat * 1.5, chords[bar][0] - 12, 0.35, BassTone::Round);
        Bass(mix, at(bar * 4 + 2), kBeat * 1.5, chords[bar][0] - 12, 0.3, BassTone::Round);
        for (int step = 0; step < 8; ++step) {
            const int note = chords[bar][step % 4] + (step >= 4 ? 12 : 0);
            Pluck(mix, at(bar * 4 + step * 0.5), kBeat * 0.4, {note}, 0.18);
        }
    }
    for (int beat = 0; beat < kBeats; ++beat) {
        Kick(mix, at(beat), beat % 2 == 0 ? 0.45 : 0.25);
        HiHat(mix, at(beat + 0.5), 0.12, false, 0.0, rng);
    }
    Snare(mix, at(3), 0.2, rng);
    Snare(mix, at(7), 0.2, rng);
    // Whatever rings past the loop's end is folded onto its start, so the loop joins without a seam.
    std::vector<float> mono(loopFrames, 0.f);
    for (std::size_t i = 0; i < mix.frames(); ++i) mono[i % loopFrames] += 0.5f * (mix.left[i] + mix.right[i]);
    float peak = 1e-6f;
    for (float x : mono) peak = std::max(peak, std::fabs(x));
    for (float& x : mono) x = static_cast<float>(std::tanh(1.2 * x / peak) / std::tanh(1.2) * 0.6);
    return mono;
}

}  // namespace sfxsynth
