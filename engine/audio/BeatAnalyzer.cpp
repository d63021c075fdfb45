#include "engine/audio/BeatAnalyzer.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/core/LateLibrary.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// aubio brings the codec libraries it reads files with (over a hundred shared libraries, most of the
// program's load time), and only a song of the player's own is ever analysed: it is opened then, not at start.
constexpr const char* kAubioLibrary = "libaubio.so.5";

struct Aubio {
    decltype(&::new_aubio_tempo) new_aubio_tempo = nullptr;
    decltype(&::aubio_tempo_do) aubio_tempo_do = nullptr;
    decltype(&::aubio_tempo_get_last_s) aubio_tempo_get_last_s = nullptr;
    decltype(&::aubio_tempo_get_bpm) aubio_tempo_get_bpm = nullptr;
    decltype(&::del_aubio_tempo) del_aubio_tempo = nullptr;
    decltype(&::new_aubio_onset) new_aubio_onset = nullptr;
    decltype(&::aubio_onset_do) aubio_onset_do = nullptr;
    decltype(&::aubio_onset_get_descriptor) aubio_onset_get_descriptor = nullptr;
    decltype(&::aubio_onset_get_last_s) aubio_onset_get_last_s = nullptr;
    decltype(&::del_aubio_onset) del_aubio_onset = nullptr;
    decltype(&::new_aubio_pvoc) new_aubio_pvoc = nullptr;
    decltype(&::aubio_pvoc_do) aubio_pvoc_do = nullptr;
    decltype(&::del_aubio_pvoc) del_aubio_pvoc = nullptr;
    decltype(&::new_cvec) new_cvec = nullptr;
    decltype(&::del_cvec) del_cvec = nullptr;
    decltype(&::new_fvec) new_fvec = nullptr;
    decltype(&::del_fvec) del_fvec = nullptr;
};

// The library's functions, opened once for the process (kept open); null when it can't be (logged once).
const Aubio* OpenAubio() {
    static const Aubio* const opened = []() -> const Aubio* {
        static engine::LateLibrary lib(kAubioLibrary, "libaubio5");
        std::string missing;
        static Aubio a;
        auto take = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(lib.Symbol(name));
            if (!fn) missing += (missing.empty() ? "" : ", ") + std::string(name);
        };
        if (!lib.failure().empty()) {
            engine::Log::Error("Beat analysis: " + lib.failure());
            return nullptr;
        }
        take(a.new_aubio_tempo, "new_aubio_tempo");
        take(a.aubio_tempo_do, "aubio_tempo_do");
        take(a.aubio_tempo_get_last_s, "aubio_tempo_get_last_s");
        take(a.aubio_tempo_get_bpm, "aubio_tempo_get_bpm");
        take(a.del_aubio_tempo, "del_aubio_tempo");
        take(a.new_aubio_onset, "new_aubio_onset");
        take(a.aubio_onset_do, "aubio_onset_do");
        take(a.aubio_onset_get_descriptor, "aubio_onset_get_descriptor");
        take(a.aubio_onset_get_last_s, "aubio_onset_get_last_s");
        take(a.del_aubio_onset, "del_aubio_onset");
        take(a.new_aubio_pvoc, "new_aubio_pvoc");
        take(a.aubio_pvoc_do, "aubio_pvoc_do");
        take(a.del_aubio_pvoc, "del_aubio_pvoc");
        take(a.new_cvec, "new_cvec");
        take(a.del_cvec, "del_cvec");
        take(a.new_fvec, "new_fvec");
        take(a.del_fvec, "del_fvec");
        if (!missing.empty()) {
            engine::Log::Error(std::string("Beat analysis: ") + kAubioLibrary + " lacks " + missing);
            return nullptr;
        }
        return &a;
    }();
    return opened;
}

// Hops quieter than this are silence (a lead-in, the end of a fade).
constexpr double kSilentDb = -50.0;
// Accents are only looked for where the music is clearly audible.
constexpr double kAudibleDb = -40.0;
// The song's reference level: this share of its sounding hops is at or below it.
constexpr double kReferenceShare = 0.75;
// A calm passage lies this far below the reference level...
constexpr double kCalmBelowDb = 2.0;
// ...for at least this many beats, with dips shorter than the merge gap bridged.
constexpr double kCalmMinBeats = 8.0;
constexpr double kCalmMergeBeats = 4.0;
// Marks of a calm passage stop this far before its end, and accents keep this far from them, so an entry
// after a passage stays apart from it.
constexpr double kClearBeats = 3.0;
// An accent: the onset strength of the beats ahead against the bar before.
constexpr double kAccentAheadBeats = 2.0;
constexpr double kAccentBehindBeats = 4.0;
constexpr double kAccentSd = 1.75;
constexpr double kAccentMinDb = 2.0;
constexpr double kAccentGapBeats = 4.0;
constexpr double kRiseBoundDb = 20.0;
// An onset adds at least this share of the song's usual spectral magnitude within a few hops of it: the
// detector's whitening also finds the ripple of a held tone.
constexpr double kOnsetMinFluxShare = 0.02;
constexpr double kUsualMagnitudeShare = 0.9;
constexpr float kSampleBound = 16.f;

double Db(double power) { return 10.0 * std::log10(power + 1e-6); }

// Window means over hops [a, b), clamped to the envelope, by prefix sums.
class WindowMeans {
public:
    WindowMeans(const std::vector<float>& values, float floor, double empty) : empty_(empty), prefix_(values.size() + 1, 0.0) {
        for (std::size_t i = 0; i < values.size(); ++i) prefix_[i + 1] = prefix_[i] + std::max(values[i], floor);
    }
    double operator()(long a, long b) const {
        const long n = static_cast<long>(prefix_.size()) - 1;
        a = std::clamp(a, 0L, n);
        b = std::clamp(b, 0L, n);
        return b > a ? (prefix_[static_cast<std::size_t>(b)] - prefix_[static_cast<std::size_t>(a)]) / static_cast<double>(b - a)
                     : empty_;
    }

private:
    double empty_;
    std::vector<double> prefix_;
};

}  // namespace

float BeatAnalysis::LargestTempo() const {
    float largest = 0.f;
    for (float t : beatTempos)
        if (std::isfinite(t)) largest = std::max(largest, t);
    return largest;
}

BeatAnalyzer::~BeatAnalyzer() { Cancel(); }

void BeatAnalyzer::Cancel() {
    cancel_.store(true);
    if (worker_.joinable()) worker_.join();
    cancel_.store(false);
}

void BeatAnalyzer::Launch(std::int64_t total, std::function<BeatAnalysis()> work) {
    Cancel();
    done_.store(false);
    samplesDone_.store(0);
    samplesTotal_.store(total);
    result_ = {};
    worker_ = std::thread([this, work = std::move(work)] {
        BeatAnalysis analysis = work();
        // A cancelled analysis is partial: it reports nothing.
        if (!cancel_.load()) result_ = std::move(analysis);
        done_.store(true, std::memory_order_release);
    });
}

void BeatAnalyzer::Start(std::vector<float> mono, int sampleRate) {
    const auto total = static_cast<std::int64_t>(mono.size());
    Launch(total, [this, mono = std::move(mono), sampleRate] { return Analyse(mono, sampleRate, &samplesDone_, &cancel_); });
}

bool BeatAnalyzer::Start(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->samples() <= 0 || clip->frequency() <= 0) return false;
    Launch(clip->samples(), [this, clip] {
        const std::vector<float> mono = Mixdown(*clip);
        return Analyse(mono, clip->frequency(), &samplesDone_, &cancel_);
    });
    return true;
}

std::vector<float> BeatAnalyzer::Mixdown(const AudioClip& clip) {
    std::string error;
    std::vector<float> streamed;
    if (clip.isStreamed()) streamed = clip.DecodeAll(error);
    const std::vector<float>& interleaved = clip.isStreamed() ? streamed : clip.data();
    const auto channels = static_cast<std::size_t>(std::max(1, clip.channels()));
    std::vector<float> mono(interleaved.size() / channels);
    const float scale = 1.f / static_cast<float>(channels);
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0.f;
        for (std::size_t c = 0; c < channels; ++c) sum += interleaved[f * channels + c];
        mono[f] = sum * scale;
    }
    return mono;
}

float BeatAnalyzer::progress() const {
    if (isDone()) return 1.f;
    const std::int64_t total = samplesTotal_.load();
    if (total <= 0) return 0.f;
    return std::clamp(static_cast<float>(samplesDone_.load()) / static_cast<float>(total), 0.f, 1.f);
}

const BeatAnalysis& BeatAnalyzer::result() const { return isDone() ? result_ : empty_; }

BeatAnalysis BeatAnalyzer::Analyse(const std::vector<float>& mono, int sampleRate, std::atomic<std::int64_t>* samplesDone,
                                   const std::atomic<bool>* cancel) {
    BeatAnalysis out;
    if (sampleRate <= 0 || mono.empty()) return out;
    const Aubio* lib = OpenAubio();
    if (!lib) return out;
    const Aubio& a = *lib;
    const auto rate = static_cast<uint_t>(sampleRate);
    aubio_tempo_t* tempo = a.new_aubio_tempo("default", kWindow, kHop, rate);
    // Spectral flux finds every click of a steady track where the default detector skips some.
    aubio_onset_t* onset = a.new_aubio_onset("specflux", kWindow, kHop, rate);
    aubio_pvoc_t* pvoc = a.new_aubio_pvoc(kWindow, kHop);
    cvec_t* spectrum = a.new_cvec(kWindow);
    fvec_t* in = a.new_fvec(kHop);
    fvec_t* beatOut = a.new_fvec(1);
    fvec_t* onsetOut = a.new_fvec(1);
    if (!tempo || !onset || !pvoc || !spectrum || !in || !beatOut || !onsetOut) {
        if (onsetOut) a.del_fvec(onsetOut);
        if (spectrum) a.del_cvec(spectrum);
        if (pvoc) a.del_aubio_pvoc(pvoc);
        if (beatOut) a.del_fvec(beatOut);
        if (in) a.del_fvec(in);
        if (onset) a.del_aubio_onset(onset);
        if (tempo) a.del_aubio_tempo(tempo);
        return out;
    }
    Envelope envelope;
    const std::size_t hops = mono.size() / kHop + 1;
    envelope.loudnessDb.reserve(hops);
    envelope.onsetStrength.reserve(hops);
    // Per hop: the spectrum's rise over the hop before and its magnitude.
    std::vector<float> flux, magnitude;
    flux.reserve(hops);
    magnitude.reserve(hops);
    std::vector<float> previous(kWindow / 2 + 1, 0.f);

    for (std::size_t pos = 0; pos < mono.size(); pos += kHop) {
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        const std::size_t n = std::min<std::size_t>(kHop, mono.size() - pos);
        double energy = 0.0;
        for (std::size_t i = 0; i < kHop; ++i) {
            // A damaged float file may hold anything: no NaN or infinity reaches the detectors.
            float s = i < n ? mono[pos + i] : 0.f;
            s = std::isfinite(s) ? std::clamp(s, -kSampleBound, kSampleBound) : 0.f;
            in->data[i] = s;
            energy += static_cast<double>(s) * s;
        }
        envelope.loudnessDb.push_back(static_cast<float>(10.0 * std::log10(energy / kHop + 1e-10)));
        a.aubio_tempo_do(tempo, in, beatOut);
        if (beatOut->data[0] != 0.f) {
            out.beats.push_back(a.aubio_tempo_get_last_s(tempo));
            out.beatTempos.push_back(a.aubio_tempo_get_bpm(tempo));
        }
        a.aubio_pvoc_do(pvoc, in, spectrum);
        double rise = 0.0, total = 0.0;
        for (uint_t b = 0; b < spectrum->length; ++b) {
            const float m = spectrum->norm[b];
            rise += std::max(0.f, m - previous[b]);
            total += m;
            previous[b] = m;
        }
        flux.push_back(static_cast<float>(rise));
        magnitude.push_back(static_cast<float>(total));
        a.aubio_onset_do(onset, in, onsetOut);
        envelope.onsetStrength.push_back(a.aubio_onset_get_descriptor(onset));
        if (onsetOut->data[0] != 0.f) {
            const float t = a.aubio_onset_get_last_s(onset);
            if (out.onsets.empty() || t > out.onsets.back().time) out.onsets.push_back({t, 0.f});
        }
        if (samplesDone) samplesDone->store(static_cast<std::int64_t>(pos + n), std::memory_order_relaxed);
    }
    a.del_fvec(onsetOut);
    a.del_fvec(beatOut);
    a.del_fvec(in);
    a.del_cvec(spectrum);
    a.del_aubio_pvoc(pvoc);
    a.del_aubio_onset(onset);
    a.del_aubio_tempo(tempo);

    if (!magnitude.empty()) {
        std::vector<float> sorted = magnitude;
        const auto at = sorted.begin() + static_cast<long>(static_cast<double>(sorted.size() - 1) * kUsualMagnitudeShare);
        std::nth_element(sorted.begin(), at, sorted.end());
        const double floor = kOnsetMinFluxShare * *at;
        std::erase_if(out.onsets, [&](const Onset& o) {
            // The detector reports an onset some hops before it sees it.
            const long k = std::lround(static_cast<double>(o.time) * sampleRate / kHop);
            float strongest = 0.f;
            for (long j = std::max(0L, k - 1); j <= k + 5 && j < static_cast<long>(flux.size()); ++j)
                strongest = std::max(strongest, flux[static_cast<std::size_t>(j)]);
            return !(strongest > 0.f && strongest >= floor);
        });
    }

    // The tracker's estimates of its first seconds come from a partly filled window and swing wide; a beat
    // found then carries the first settled estimate instead (on clips long enough to settle).
    const float settled = mono.size() > static_cast<std::size_t>(2 * kWarmUpSeconds * sampleRate) ? kWarmUpSeconds : 0.f;
    std::size_t firstSettled = 0;
    while (firstSettled < out.beats.size() && out.beats[firstSettled] < settled) ++firstSettled;
    if (firstSettled < out.beats.size())
        for (std::size_t i = 0; i < firstSettled; ++i) out.beatTempos[i] = out.beatTempos[firstSettled];
    out.segments = Segments(envelope, out.beats, sampleRate, out.LargestTempo() > 0.f ? out.LargestTempo() : 96.f);
    return out;
}

// The song's parts as the sheet reads them: a run of marks one beat apart over each calm passage (a
// breakdown: the music drops well below its usual level between louder parts, which the sheet rides as a
// road), and one mark at each strong entry (a sudden rise of the onset strength, such as a crash at the start
// of a chorus, which the sheet makes a tap). Marks are strictly increasing; entries are at least four beats
// apart and three beats clear of a passage's marks.
std::vector<float> BeatAnalyzer::Segments(const Envelope& envelope, const std::vector<float>& beats, int sampleRate,
                                          float tempo) {
    std::vector<float> segments;
    const std::size_t n = std::min(envelope.loudnessDb.size(), envelope.onsetStrength.size());
    if (n < 8 || sampleRate <= 0 || !(tempo > 0.f) || !std::isfinite(tempo)) return segments;
    const double hopSeconds = static_cast<double>(kHop) / sampleRate;
    const double beat = 60.0 / tempo;
    const long beatHops = std::max(2L, static_cast<long>(std::lround(beat / hopSeconds)));
    const WindowMeans loudness(envelope.loudnessDb, -80.f, -80.0);
    const WindowMeans strength(envelope.onsetStrength, 0.f, 0.0);
    auto hops = [beatHops](double count) { return static_cast<long>(std::lround(count * static_cast<double>(beatHops))); };

    // Intensity at the scale of a bar: loudness and onset strength, both in dB.
    std::vector<double> intensity(n);
    std::vector<double> sounding;
    sounding.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const long at = static_cast<long>(i);
        intensity[i] = loudness(at - hops(2), at + hops(2)) + Db(strength(at - hops(2), at + hops(2)));
        if (envelope.loudnessDb[i] >= kSilentDb) sounding.push_back(intensity[i]);
    }
    if (sounding.empty()) return segments;
    const auto nth = sounding.begin() + static_cast<long>(static_cast<double>(sounding.size() - 1) * kReferenceShare);
    std::nth_element(sounding.begin(), nth, sounding.end());
    const double reference = *nth;

    // Calm runs, [from, to) in hops, with short lifts bridged.
    struct Run {
        std::size_t from, to;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(intensity[i] < reference - kCalmBelowDb) || envelope.loudnessDb[i] < kSilentDb) continue;
        if (!runs.empty() && static_cast<long>(i - runs.back().to) < hops(kCalmMergeBeats)) runs.back().to = i + 1;
        else runs.push_back({i, i + 1});
    }
    // Louder music before and after: a breakdown, not an intro or an outro.
    std::vector<double> loudestBefore(n + 1, -1e9), loudestAfter(n + 1, -1e9);
    for (std::size_t i = 0; i < n; ++i) loudestBefore[i + 1] = std::max(loudestBefore[i], intensity[i]);
    for (std::size_t i = n; i-- > 0;) loudestAfter[i] = std::max(loudestAfter[i + 1], intensity[i]);

    std::vector<std::pair<double, double>> spans;
    std::vector<double> marks;
    for (const Run& run : runs) {
        const double start = static_cast<double>(run.from) * hopSeconds;
        const double end = static_cast<double>(run.to) * hopSeconds;
        if (end - start < kCalmMinBeats * beat) continue;
        if (loudestBefore[run.from] < reference || loudestAfter[run.to] < reference) continue;
        // From the first beat the tracker found in the passage, so the marks sit on the music's beats.
        double first = start;
        if (auto it = std::lower_bound(beats.begin(), beats.end(), static_cast<float>(start));
            it != beats.end() && *it < start + beat)
            first = *it;
        const double last = end - kClearBeats * beat;
        if (last < first + beat) continue;
        const auto count = static_cast<int>(std::floor((last - first) / beat)) + 1;
        for (int k = 0; k < count; ++k) marks.push_back(first + k * beat);
        spans.emplace_back(first, first + (count - 1) * beat);
    }

    // Entries: the onset strength of the two beats ahead against the bar before, far above its usual rise.
    const long ahead = hops(kAccentAheadBeats), behind = hops(kAccentBehindBeats);
    std::vector<double> rise(n, 0.0);
    std::vector<char> audible(n, 0);
    double sum = 0.0, sq = 0.0;
    std::size_t counted = 0;
    for (std::size_t i = static_cast<std::size_t>(behind); i < n; ++i) {
        const long at = static_cast<long>(i);
        if (loudness(at - behind, at) < kAudibleDb || loudness(at, at + ahead) < kAudibleDb) continue;
        audible[i] = 1;
        // Bounded, so that the fall into a last silence does not swamp the spread.
        rise[i] = std::clamp(Db(strength(at, at + ahead)) - Db(strength(at - behind, at)), -kRiseBoundDb, kRiseBoundDb);
        sum += rise[i];
        sq += rise[i] * rise[i];
        ++counted;
    }
    std::vector<double> entries;
    if (counted > 0) {
        const double mean = sum / static_cast<double>(counted);
        const double sd = std::sqrt(std::max(0.0, sq / static_cast<double>(counted) - mean * mean));
        const double threshold = std::max(mean + kAccentSd * sd, kAccentMinDb);
        double lastStrength = 0.0;
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const double v = rise[i];
            if (!audible[i] || v < threshold || v <= rise[i - 1] || v < rise[i + 1]) continue;
            const double t = static_cast<double>(i) * hopSeconds;
            if (!entries.empty() && t - entries.back() < kAccentGapBeats * beat) {
                // Within the gap of the last one: keep the stronger of the two.
                if (v > lastStrength) {
                    entries.back() = t;
                    lastStrength = v;
                }
                continue;
            }
            entries.push_back(t);
            lastStrength = v;
        }
    }
    for (double t : entries) {
        const bool clear = std::none_of(spans.begin(), spans.end(), [&](const auto& span) {
            return t > span.first - kClearBeats * beat && t < span.second + kClearBeats * beat;
        });
        if (clear) marks.push_back(t);
    }

    std::sort(marks.begin(), marks.end());
    segments.reserve(marks.size());
    for (double t : marks) {
        const auto f = static_cast<float>(t);
        if (segments.empty() || f > segments.back()) segments.push_back(f);
    }
    return segments;
}

}  // namespace engine::audio
