/*
 * Builds drum hits and notes one frame at a time: a loop advances an oscillator phase or draws
 * noise, shapes it with a filter or an envelope, and adds the result to the mix through Mix::Add,
 * which drops frames past the end. Phases and filter memories are local to a call, so overlapping
 * voices simply sum. The noise voices draw from the caller's Rng, so their order and lengths
 * decide what noise later ones get. The echo, reverb and ducking work on whole mixes and need the
 * voices in place first; Master measures the peak of everything, so it belongs last.
 */
#include "tools/songsynth/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace songsynth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

// Rounds down to whole frames; a negative length gives 0, so the loops that use it do nothing.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate); }

// Equal-power pan: -1 left, +1 right.
void PanGains(double pan, double& l, double& r) {
    // Maps pan to an angle from 0 to a quarter turn, so l² + r² stays 1. In the centre both gains
    // are about 0.707, not 0.5, which keeps the loudness even across the field.
    const double a = (pan + 1.0) * std::numbers::pi / 4.0;
    l = std::cos(a);
    r = std::sin(a);
}

// Chamberlin state-variable filter; stable while the cutoff stays well below a sixth of the rate.
struct Svf {
    // Memory carried from sample to sample. Low and Band both advance it, so call just one of
    // them, once per sample, and use a separate Svf for each voice and channel.
    double low = 0, band = 0;
    double Low(double in, double cutoffHz, double q = 0.7) {
        // The cap at 7000 Hz holds f to about 0.96, whatever cutoff a sweep asks for.
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoffHz, 7000.0) / kSampleRate);
        low += f * band;
        // Uses the low value just updated and the band value of the previous sample; this order is
        // part of the filter. A larger q subtracts less band, so the cutoff resonates more.
        const double high = in - low - band / q;
        band += f * high;
        return low;
    }
    double Band(double in, double cutoffHz, double q) {
        Low(in, cutoffHz, q);
        return band;
    }
};

struct OnePole {
    double y = 0;
    double Low(double in, double cutoffHz) {
        const double a = 1.0 - std::exp(-kTwoPi * cutoffHz * kDt);
        y += a * (in - y);
        return y;
    }
    // What the low-pass leaves over is the high part. This too moves y, so one instance serves
    // either Low or High on a signal, not both in the same sample.
    double High(double in, double cutoffHz) { return in - Low(in, cutoffHz); }
};

// Band-limited step correction for saw and square oscillators.
double PolyBlep(double t, double dt) {
    // t is the phase in [0, 1) and dt the phase step per sample. Only the samples within one step
    // of the wrap are corrected; the rest get 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// At phase 0 the raw ramp is -1 and the correction is -1, so the result is 0, halfway through the
// jump.
double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

double Square(double phase, double dt, double width = 0.5) {
    double v = phase < width ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // The falling edge is at width, so the phase is shifted to make that point 0 before the same
    // correction is applied. With width 0.35, phase 0.35 becomes 1.0 and wraps to 0.
    v -= PolyBlep(std::fmod(phase + 1.0 - width, 1.0), dt);
    return v;
}

// Attack, decay to sustain, hold, release.
double Adsr(double t, double held, double a, double d, double s, double r) {
    double level;
    if (t < a) {
        level = t / a;
    } else if (t < a + d) {
        level = 1.0 - (1.0 - s) * (t - a) / d;
    } else {
        level = s;
    }
    if (t > held) {
        // The release starts from the level reached when the note ended, not from the sustain
        // level, or a short note would jump. With Bass's values and held 0.05: 1 - 0.25 * 0.046 /
        // 0.15 is about 0.92, which then falls in a straight line to 0 over r.
        const double atRelease = held < a ? held / a : (held < a + d ? 1.0 - (1.0 - s) * (held - a) / d : s);
        level = atRelease * std::max(0.0, 1.0 - (t - held) / r);
    }
    return level;
}

}  // namespace

// An xorshift generator with a final multiply, keeping the upper 32 bits. A state of 0 would stay
// 0 for good; the 1 added in the constructor keeps seed 0 away from it.
std::uint32_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Divides by 2^32, one more than the largest value of Next, so 1.0 is not reached.
double Rng::Uniform() { return Next() / 4294967296.0; }

// hiExclusive must be greater than lo; equal bounds would divide by zero.
int Rng::Range(int lo, int hiExclusive) {
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hiExclusive - lo));
}

void Mix::AddMix(const Mix& other, double gain) {
    // The shorter mix sets the length; anything beyond it in other is left out.
    const std::size_t n = std::min(frames(), other.frames());
    for (std::size_t i = 0; i < n; ++i) {
        left[i] += static_cast<float>(other.left[i] * gain);
        right[i] += static_cast<float>(other.right[i] * gain);
    }
}

// Note 69 is 440 Hz and 12 semitones double it, so 57 gives 220 Hz. Fractions of a semitone work
// too.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

void Kick(Mix& mix, std::size_t at, double gain) {
    const std::size_t n = Frames(0.45);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // The pitch drops from 155 Hz towards 45 Hz. Because it changes every frame, the phase is
        // summed step by step; multiplying hz by t would bend the sweep.
        const double hz = 45.0 + 110.0 * std::exp(-t * 28.0);
        phase += hz * kDt;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t * 7.0);
        const double click = std::exp(-t * 400.0) * 0.5;
        // The gain comes after the saturation, so a quieter kick keeps the same tone.
        const double v = std::tanh((body + click) * 1.6) * gain;
        mix.Add(at + i, v, v);
    }
}

void Snare(Mix& mix, std::size_t at, double gain, Rng& rng) {
    const std::size_t n = Frames(0.3);
    OnePole hp;
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        phase += 185.0 * kDt;
        const double tone = std::sin(kTwoPi * phase) * std::exp(-t * 30.0) * 0.6;
        // The noise fades more slowly than the tone (16 against 30), so the drum's pitch is heard
        // mainly at the start.
        const double noise = hp.High(rng.Noise(), 900.0) * std::exp(-t * 16.0);
        const double v = (tone + noise * 0.8) * gain;
        mix.Add(at + i, v * 0.95, v);
    }
}

void Clap(Mix& mix, std::size_t at, double gain, Rng& rng) {
    const std::size_t n = Frames(0.35);
    Svf bp;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // Three quick bursts and a tail, like hands that do not quite meet at once.
        double env = std::exp(-t * 12.0) * 0.6;
        for (double burst : {0.0, 0.011, 0.022}) {
            // Each burst has mostly faded before the next: after 0.011 s it is down to about 0.14,
            // so the envelope jumps back up to about 1.66 at the second one.
            if (t >= burst) env += std::exp(-(t - burst) * 180.0);
        }
        const double v = bp.Band(rng.Noise(), 1300.0, 1.2) * env * gain;
        mix.Add(at + i, v, v * 0.9);
    }
}

void HiHat(Mix& mix, std::size_t at, double gain, bool open, double pan, Rng& rng) {
    const double decay = open ? 5.0 : 45.0;
    // The length goes with the decay: a closed hat is down to about 0.02 at its cut, an open one
    // to about 0.08. Change them together, or the end may click.
    const std::size_t n = Frames(open ? 0.5 : 0.09);
    OnePole hp1, hp2;
    double l, r;
    PanGains(pan, l, r);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // Two one-pole filters in a row cut the lows twice as steeply as one would.
        const double v = hp2.High(hp1.High(rng.Noise(), 6500.0), 6500.0) * std::exp(-t * decay) * gain;
        mix.Add(at + i, v * l, v * r);
    }
}

void Crash(Mix& mix, std::size_t at, double gain, Rng& rng) {
    const std::size_t n = Frames(2.2);
    OnePole hpL, hpR;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // The second factor lets the noise rise over a few milliseconds instead of starting at
        // full level. Separate noise on each side makes the cymbal wide.
        const double env = std::exp(-t * 2.2) * (1.0 - std::exp(-t * 900.0));
        mix.Add(at + i, hpL.High(rng.Noise(), 4000.0) * env * gain, hpR.High(rng.Noise(), 4000.0) * env * gain);
    }
}

void Bass(Mix& mix, std::size_t at, double seconds, int midi, double gain, BassTone tone) {
    const double hz = MidiToHz(midi);
    // The extra 0.08 s covers the 0.07 s release, so the envelope reaches 0 before the loop stops.
    const std::size_t n = Frames(seconds + 0.08);
    Svf filter;
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // Wrapped to [0, 1) because Saw and its edge correction expect that range.
        phase = std::fmod(phase + hz * kDt, 1.0);
        const double env = Adsr(t, seconds, 0.004, 0.15, 0.75, 0.07);
        double v;
        if (tone == BassTone::Round) {
            v = std::sin(kTwoPi * phase) + 0.25 * std::sin(2.0 * kTwoPi * phase);
            v = filter.Low(v, 900.0);
        } else {
            // The cutoff falls from 1620 Hz towards 220 Hz, giving each note a bright start and a
            // dull body.
            const double cutoff = 220.0 + 1400.0 * std::exp(-t * 14.0);
            v = filter.Low(0.7 * Saw(phase, hz * kDt) + 0.5 * std::sin(kTwoPi * phase), cutoff, 1.1);
        }
        v *= env * gain;
        mix.Add(at + i, v, v);
    }
}

void Pad(Mix& mix, std::size_t at, double seconds, const std::vector<int>& notes, double gain, double cutoffHz) {
    const double release = 0.6;
    const std::size_t n = Frames(seconds + release);
    // Splitting the gain keeps big chords from growing louder than small ones; the minimum of 1
    // avoids dividing by zero for an empty chord.
    const double perVoice = gain / std::max<std::size_t>(1, notes.size());
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const double hz = MidiToHz(notes[k]);
        // 7 cents. The left saw is raised and the right one lowered by it, so the sides drift 14
        // cents apart and the chord sounds wide.
        const double detune = std::pow(2.0, 7.0 / 1200.0);
        // Different starting phases keep the notes' edges from lining up at the start. Values
        // above 1 are fine, as the loop wraps them before use.
        double pa = 0.13 * k, pb = 0.57 * k;
        Svf fl, fr;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i * kDt;
            pa = std::fmod(pa + hz * detune * kDt, 1.0);
            pb = std::fmod(pb + hz / detune * kDt, 1.0);
            const double env = Adsr(t, seconds, 0.25, 0.4, 0.8, release) * perVoice;
            // The cutoff sways by 15% either way, 0.3 times a second; adding k shifts the sway
            // from note to note.
            const double wobble = cutoffHz * (1.0 + 0.15 * std::sin(kTwoPi * 0.3 * t + k));
            const double l = fl.Low(Saw(pa, hz * kDt), wobble);
            const double r = fr.Low(Saw(pb, hz * kDt), wobble);
            mix.Add(at + i, l * env, r * env);
        }
    }
}

void Pluck(Mix& mix, std::size_t at, double seconds, const std::vector<int>& notes, double gain) {
    const std::size_t n = Frames(seconds + 0.2);
    const double perVoice = gain / std::max<std::size_t>(1, notes.size());
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const double hz = MidiToHz(notes[k]);
        double phase = 0.21 * k;
        Svf filter;
        double pl, pr;
        // Neighbouring notes of the chord go to opposite sides.
        PanGains(k % 2 == 0 ? -0.35 : 0.35, pl, pr);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = i * kDt;
            phase = std::fmod(phase + hz * kDt, 1.0);
            const double env = Adsr(t, seconds, 0.002, 0.25, 0.25, 0.15) * perVoice;
            const double v = filter.Low(Square(phase, hz * kDt, 0.35), 600.0 + 3500.0 * std::exp(-t * 12.0)) * env;
            mix.Add(at + i, v * pl, v * pr);
        }
    }
}

void Lead(Mix& mix, std::size_t at, double seconds, int midi, double gain, LeadTone tone) {
    const double hz = MidiToHz(midi);
    // Used for both the frame count and the envelope, so the sound ends just as it reaches 0.
    const double release = tone == LeadTone::Soft ? 0.25 : 0.12;
    const std::size_t n = Frames(seconds + release);
    Svf filter;
    double phase = 0, phase2 = 0.5;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = i * kDt;
        // Vibrato grows in only on held notes.
        const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::clamp((t - 0.2) * 3.0, 0.0, 1.0);
        const double f = hz * vib;
        phase = std::fmod(phase + f * kDt, 1.0);
        // The second oscillator runs 0.3% sharp, so the pair slowly beats: about 1.3 times a
        // second at 440 Hz. The soft tone uses only the first.
        phase2 = std::fmod(phase2 + f * 1.003 * kDt, 1.0);
        double v;
        switch (tone) {
            case LeadTone::Soft:
                v = std::sin(kTwoPi * phase) + 0.3 * std::sin(2 * kTwoPi * phase) * std::exp(-t * 6.0) +
                    0.12 * std::sin(3 * kTwoPi * phase);
                v *= Adsr(t, seconds, 0.006, 0.35, 0.55, release);
                break;
            case LeadTone::Square:
                v = filter.Low(Square(phase, f * kDt, 0.4) * 0.6 + Square(phase2, f * kDt, 0.25) * 0.4, 3200.0);
                v *= Adsr(t, seconds, 0.004, 0.12, 0.65, release);
                break;
            case LeadTone::Saw:
            default:
                v = filter.Low(Saw(phase, f * kDt) * 0.6 + Saw(phase2, f * kDt) * 0.5,
                               1800.0 + 2600.0 * std::exp(-t * 8.0));
                v *= Adsr(t, seconds, 0.003, 0.1, 0.7, release);
                break;
        }
        v *= gain;
        mix.Add(at + i, v, v);
    }
}

void PingPongEcho(Mix& mix, double delaySeconds, double feedback, double wet) {
    // At least one frame, since the ring buffers are indexed modulo d.
    const std::size_t d = std::max<std::size_t>(1, Frames(delaySeconds));
    std::vector<float> bufL(d, 0.f), bufR(d, 0.f);
    OnePole toneL, toneR;
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        const std::size_t k = i % d;
        // Both slots are read before they are overwritten, so they hold what was stored d frames
        // ago.
        const double outL = bufL[k], outR = bufR[k];
        const double in = 0.5 * (mix.left[i] + mix.right[i]);
        // Each repeat crosses to the other side and darkens a little.
        bufL[k] = static_cast<float>(toneL.Low(in + outR * feedback, 3500.0));
        bufR[k] = static_cast<float>(toneR.Low(outL * feedback, 3500.0));
        mix.left[i] += static_cast<float>(outL * wet);
        mix.right[i] += static_cast<float>(outR * wet);
    }
}

void Reverb(const Mix& in, Mix& out, double wet) {
    // Four damped combs and two all-passes per side; the right side uses slightly longer lines.
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        double store = 0;
        double Process(double x) {
            const double y = buf[pos];
            // Smooths the delayed sample, so high tones fade sooner than low ones on each trip
            // round the line. The 0.78 below is the loop gain and must stay under 1, or the tail
            // would not fade.
            store = y * 0.7 + store * 0.3;
            buf[pos] = static_cast<float>(x + store * 0.78);
            pos = (pos + 1) % buf.size();
            return y;
        }
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t pos = 0;
        // Thickens the echoes: a lone 1 leaves as -1 at once, then as 1, 0.5, 0.25 and so on, one
        // line length apart.
        double Process(double x) {
            const double b = buf[pos];
            buf[pos] = static_cast<float>(x + b * 0.5);
            pos = (pos + 1) % buf.size();
            return b - x;
        }
    };
    // Lengths in frames, about 32 to 37 ms for the combs. They differ so that the repeats do not
    // fall together.
    const std::array<int, 4> combs{1557, 1617, 1491, 1422};
    const std::array<int, 2> allpasses{556, 441};
    for (int side = 0; side < 2; ++side) {
        std::vector<Comb> c;
        std::vector<AllPass> a;
        for (int len : combs) c.push_back({std::vector<float>(len + side * 23, 0.f)});
        for (int len : allpasses) a.push_back({std::vector<float>(len + side * 23, 0.f)});
        const auto& src = side == 0 ? in.left : in.right;
        auto& dst = side == 0 ? out.left : out.right;
        const std::size_t n = std::min(src.size(), dst.size());
        for (std::size_t i = 0; i < n; ++i) {
            // A quarter, because the four combs are summed.
            const double x = src[i] * 0.25;
            double y = 0;
            for (auto& comb : c) y += comb.Process(x);
            for (auto& ap : a) y = ap.Process(y);
            // Adds only the wet sound; the dry signal is not copied to out.
            dst[i] += static_cast<float>(y * wet);
        }
    }
}

void Duck(Mix& mix, const std::vector<std::size_t>& kicks, double depth, double seconds) {
    std::vector<float> gain(mix.frames(), 1.f);
    const std::size_t n = Frames(seconds);
    for (std::size_t k : kicks) {
        for (std::size_t i = 0; i < n && k + i < gain.size(); ++i) {
            const double x = static_cast<double>(i) / n;
            // Starts at 1 - depth on the kick and climbs back to 1, fast at first. With depth 0.6
            // the gain is 0.4 at the start and 0.85 halfway.
            const double g = 1.0 - depth * (1.0 - x) * (1.0 - x);
            // Where dips overlap the deeper one counts; multiplying them would sink the bus too
            // far when kicks come close together.
            gain[k + i] = std::min(gain[k + i], static_cast<float>(g));
        }
    }
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.left[i] *= gain[i];
        mix.right[i] *= gain[i];
    }
}

void Master(Mix& mix, double peak) {
    auto Peak = [&mix] {
        // The floor keeps a silent mix from dividing by zero; its samples stay 0.
        float highest = 1e-6f;
        for (std::size_t i = 0; i < mix.frames(); ++i) {
            highest = std::max({highest, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
        }
        return highest;
    };
    // Bring the loudest hit to a drive of 1.4 so the soft clip rounds only the peaks, then set the level.
    const float pre = static_cast<float>(1.4 / Peak());
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.left[i] = static_cast<float>(std::tanh(mix.left[i] * pre));
        mix.right[i] = static_cast<float>(std::tanh(mix.right[i] * pre));
    }
    // Measured again because the clip changed the peak: the loudest sample is now tanh(1.4), about
    // 0.885, so a peak of 0.9 needs a scale of about 1.017. One factor for both sides keeps the
    // stereo balance.
    const float scale = static_cast<float>(peak / Peak());
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.left[i] *= scale;
        mix.right[i] *= scale;
    }
}

}  // namespace songsynth
