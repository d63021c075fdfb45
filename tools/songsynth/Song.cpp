/*
 * Holds the built-in song plans and turns a plan into music in two stages. Compose walks the
 * sections bar by bar and writes down drum hits, bass, chords and melody with times in beats;
 * Render converts those beats to sample frames, plays them into separate mixes and joins these
 * into interleaved stereo. The arrangement points into the plan's sections, so the plan must
 * outlive it and its section list must not change in between. Random choices are drawn from
 * generators seeded by the plan.
 */
#include "tools/songsynth/Song.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>

namespace songsynth {
namespace {

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

// Degrees count from 0 and may run past the scale either way. The negative branch rounds down, not
// towards zero, so that index stays within 0 to 6: degree -1 gives octave -1 and index 6, which in
// minor is base - 2. Degree 9 gives octave 1 and index 2.
int ScaleNote(const SongPlan& plan, int degree, int base) {
    const auto& scale = plan.minor ? kMinor : kMajor;
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int index = degree - octave * 7;
    return base + 12 * octave + scale[index];
}

// A phrase of two bars: start step (sixteenths) and length in steps of each note.
using Rhythm = std::vector<std::pair<int, int>>;

// The tables are static, so the returned reference stays valid. A melody without an entry gets an
// empty list, which Compose takes as no melody. Within a rhythm the start steps must rise, because
// Compose stops at the first note that falls outside the section.
const std::vector<Rhythm>& Rhythms(Melody melody) {
    static const std::map<Melody, std::vector<Rhythm>> rhythms{
        {Melody::Sparse,
         {{{0, 4}, {6, 2}, {8, 6}, {16, 4}, {20, 2}, {24, 8}},
          {{0, 6}, {8, 2}, {10, 2}, {12, 4}, {16, 8}, {26, 4}},
          {{2, 2}, {4, 4}, {10, 2}, {12, 4}, {16, 6}, {24, 6}}}},
        {Melody::Medium,
         {{{0, 2}, {2, 2}, {4, 3}, {8, 2}, {10, 2}, {12, 4}, {16, 2}, {18, 2}, {20, 2}, {22, 2}, {24, 6}},
          {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 2}, {14, 2}, {16, 3}, {19, 3}, {22, 2}, {24, 4}, {28, 2}},
          {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 4}, {16, 4}, {20, 2}, {22, 2}, {24, 8}}}},
        {Melody::Busy,
         {{{0, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {8, 1}, {10, 1}, {11, 1}, {12, 2}, {14, 2},
           {16, 1}, {18, 1}, {19, 1}, {20, 2}, {22, 2}, {24, 2}, {26, 2}, {28, 4}},
          {{0, 2}, {2, 1}, {3, 1}, {4, 2}, {6, 1}, {7, 1}, {8, 2}, {10, 2}, {12, 1}, {13, 1},
           {14, 2}, {16, 2}, {18, 2}, {20, 1}, {21, 1}, {22, 2}, {24, 4}, {28, 2}, {30, 2}}}},
        {Melody::Long, {{{0, 8}, {8, 8}, {16, 8}, {24, 8}}}},
    };
    static const std::vector<Rhythm> none;
    auto it = rhythms.find(melody);
    return it == rhythms.end() ? none : it->second;
}

// Scale-degree offsets above the chord root for each note of a rhythm: chord tones on the beats, steps between.
std::vector<int> Contour(const Rhythm& rhythm, Rng& rng) {
    static constexpr std::array<int, 5> kChordTones{0, 2, 4, 7, 9};
    std::vector<int> out;
    // Only a starting point for the first note, not a note itself. The index draws here and below
    // rely on Range leaving out its upper bound.
    int prev = kChordTones[rng.Range(0, 3)] + (rng.Uniform() < 0.3 ? 7 : 0);
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
        int next;
        if (i + 1 == rhythm.size()) {
            // The phrase comes to rest on the nearest of 0, 4 and 7: a previous offset of 6 or
            // more ends on 7, 3 to 5 on 4, and 2 or less on 0.
            next = std::abs(prev - 7) < std::abs(prev - 4) ? 7 : (std::abs(prev - 4) < std::abs(prev) ? 4 : 0);
        } else if (rhythm[i].first % 4 == 0) {
            int best = kChordTones[0];
            // The line moves towards a point near the previous note, then snaps to the closest
            // chord tone. The tones rise and the comparison is strict, so a tie takes the lower
            // one: target 3 becomes 2.
            const int target = prev + rng.Range(-3, 4);
            for (int tone : kChordTones) {
                if (std::abs(tone - target) < std::abs(best - target)) best = tone;
            }
            next = best;
        } else {
            // Single steps are listed twice, so they come up more often than leaps of two, and 0
            // is absent, so the pitch moves unless the clamp below holds it.
            static constexpr std::array<int, 6> kSteps{-2, -1, -1, 1, 1, 2};
            next = prev + kSteps[rng.Range(0, 6)];
        }
        // Bounds the walk, which could otherwise drift ever further from the chord. The changed
        // ending in Compose uses the same limits.
        next = std::clamp(next, -3, 9);
        out.push_back(next);
        prev = next;
    }
    return out;
}

// One bar of a groove, in sixteenth steps from 0 to 15; Compose repeats it for each bar in which
// the part plays.
struct Pattern {
    std::vector<int> kick, snare, hat, openHat;
    std::vector<std::pair<int, int>> bass;  // step, length; a negative length plays the fifth
};

Pattern GroovePattern(Groove groove) {
    switch (groove) {
        case Groove::HalfTime:
            return {{0, 7, 10}, {4, 12}, {0, 2, 4, 6, 8, 10, 12, 14, 15}, {}, {{0, 6}, {7, 3}, {10, 6}}};
        case Groove::Pop:
            return {{0, 8, 10},
                    {4, 12},
                    {0, 2, 4, 6, 8, 10, 12, 14},
                    {},
                    {{0, 2}, {2, 2}, {4, 2}, {6, -2}, {8, 2}, {10, 2}, {12, 2}, {14, -2}}};
        case Groove::FourOnFloor:
            // The bass and the open hats share steps 2, 6, 10 and 14, halfway between the kicks.
            return {{0, 4, 8, 12}, {4, 12}, {0, 4, 8, 12}, {2, 6, 10, 14}, {{2, 2}, {6, 2}, {10, 2}, {14, 2}}};
        case Groove::Breakbeat:
        default:
            return {{0, 6, 10},
                    {4, 12},
                    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                    {},
                    {{0, 3}, {3, 3}, {6, -2}, {8, 3}, {11, 3}, {14, -2}}};
    }
}

}  // namespace

// Section rows fill SectionPlan by position, and several neighbouring values are bools, so
// reordering its fields would change the songs without a compile error.
std::vector<SongPlan> BuiltInSongs() {
    std::vector<SongPlan> songs;

    SongPlan night;
    night.id = "NightDrive";
    night.title = "Night Drive";
    night.author = "Tuneway Studio";
    night.bpm = 76;
    night.keyRoot = 57;  // A minor
    night.minor = true;
    // Scale degrees counted from 0, as ScaleNote takes them: in A minor these are the chords on A,
    // F, C and G.
    night.progression = {0, 5, 2, 6};
    night.groove = Groove::HalfTime;
    night.bassTone = BassTone::Round;
    night.leadTone = LeadTone::Soft;
    // The seed picks the melodies as well as the noise, so changing it also changes the sheets
    // built from the song and its cover.
    night.seed = 76;
    night.sections = {
        {"intro", 2, false, true, true, true, Melody::None, false, false, false, 1},
        {"verse", 8, true, true, true, true, Melody::Sparse, false, false, true, 2},
        {"chorus", 8, true, true, true, true, Melody::Medium, true, false, true, 4},
        {"break", 4, false, true, true, true, Melody::Long, false, true, true, 3},
        {"chorus", 8, true, true, true, true, Melody::Medium, true, false, true, 4},
        {"outro", 2, false, true, false, true, Melody::None, false, false, false, 1},
    };
    songs.push_back(night);

    SongPlan paper;
    paper.id = "PaperLanterns";
    paper.title = "Paper Lanterns";
    paper.author = "Tuneway Studio";
    paper.bpm = 100;
    paper.keyRoot = 53;  // F major
    paper.minor = false;
    paper.progression = {0, 4, 5, 3};
    paper.groove = Groove::Pop;
    paper.bassTone = BassTone::Round;
    paper.leadTone = LeadTone::Square;
    paper.pluckedChords = true;
    paper.seed = 100;
    paper.sections = {
        {"intro", 4, false, true, true, true, Melody::None, false, false, false, 1},
        {"verse", 8, true, true, true, true, Melody::Sparse, false, false, true, 2},
        {"chorus", 8, true, true, true, true, Melody::Medium, true, false, true, 4},
        {"verse", 8, true, true, true, true, Melody::Sparse, false, false, true, 2},
        {"break", 4, false, false, true, true, Melody::Long, false, true, true, 3},
        {"chorus", 8, true, true, true, true, Melody::Medium, true, false, true, 4},
        {"outro", 4, false, true, false, true, Melody::None, false, false, false, 1},
    };
    songs.push_back(paper);

    SongPlan signal;
    signal.id = "SignalBloom";
    signal.title = "Signal Bloom";
    signal.author = "Tuneway Studio";
    signal.bpm = 120;
    signal.keyRoot = 50;  // D minor
    signal.minor = true;
    signal.progression = {0, 5, 2, 6};
    signal.groove = Groove::FourOnFloor;
    signal.bassTone = BassTone::Saw;
    signal.leadTone = LeadTone::Saw;
    signal.pluckedChords = true;
    signal.isHot = true;
    signal.seed = 120;
    signal.sections = {
        {"intro", 8, true, false, false, true, Melody::None, false, false, false, 1},
        {"verse", 8, true, true, true, true, Melody::Sparse, false, false, true, 2},
        {"chorus", 8, true, true, true, true, Melody::Busy, true, false, true, 4},
        {"break", 4, false, true, false, true, Melody::Long, false, true, true, 3},
        {"verse", 8, true, true, true, true, Melody::Medium, false, false, true, 2},
        {"chorus", 8, true, true, true, true, Melody::Busy, true, false, true, 4},
        {"outro", 4, true, false, false, true, Melody::None, false, false, false, 1},
    };
    songs.push_back(signal);

    SongPlan neon;
    neon.id = "NeonRush";
    neon.title = "Neon Rush";
    neon.author = "Tuneway Studio";
    neon.bpm = 140;
    neon.keyRoot = 52;  // E minor
    neon.minor = true;
    neon.progression = {0, 5, 2, 6};
    neon.groove = Groove::Breakbeat;
    neon.bassTone = BassTone::Saw;
    neon.leadTone = LeadTone::Square;
    neon.isHot = true;
    neon.seed = 140;
    neon.sections = {
        {"intro", 8, false, true, true, true, Melody::None, false, false, false, 1},
        {"verse", 8, true, true, true, true, Melody::Medium, false, false, true, 2},
        {"chorus", 16, true, true, true, true, Melody::Busy, true, false, true, 4},
        {"break", 8, false, true, true, true, Melody::Long, false, true, true, 3},
        {"chorus", 16, true, true, true, true, Melody::Busy, true, false, true, 4},
        {"outro", 8, false, true, false, true, Melody::None, false, false, false, 1},
    };
    songs.push_back(neon);

    return songs;
}

double BeatSeconds(const SongPlan& plan) { return 60.0 / plan.bpm; }

// The two extra seconds leave room for echo and reverb after the last beat. Night Drive has 32
// bars, 128 beats at 76 bpm, so about 101.05 s of music and 103.05 s in total.
double SongSeconds(const SongPlan& plan, const Arrangement& arrangement) {
    return arrangement.totalBeats * BeatSeconds(plan) + 2.0;
}

// One generator serves the whole song, so an added or removed random draw changes the melodies
// that follow it. The bar counter runs on across sections, so the chord progression does not
// restart with each one.
Arrangement Compose(const SongPlan& plan) {
    Arrangement a;
    Rng rng(plan.seed);
    const Pattern pattern = GroovePattern(plan.groove);
    // The bass sits two octaves under the key unless that falls below MIDI note 36, then one: key
    // 57 would give 33, so 45 is used, while key 60 gives 36.
    const int bassBase = plan.keyRoot - 24 < 36 ? plan.keyRoot - 12 : plan.keyRoot - 24;
    const int leadBase = plan.keyRoot + 12;

    auto chordDegreeAt = [&plan](int bar) {
        // Needs a nonzero barsPerChord and at least one chord in the progression, as both are
        // divisors here.
        return plan.progression[(bar / plan.barsPerChord) % plan.progression.size()];
    };

    double beat = 0;
    int bar = 0;
    for (std::size_t s = 0; s < plan.sections.size(); ++s) {
        const SectionPlan& section = plan.sections[s];
        a.sections.push_back({&section, beat, beat + section.bars * 4.0});
        // A drum fill leads into a section that opens with a crash; the last section has nothing
        // to lead into.
        const bool fillAtEnd = s + 1 < plan.sections.size() && plan.sections[s + 1].crash && section.drums;
        if (section.crash) a.crashes.push_back({beat});

        // Two melodies per section, alternating by phrase, the fourth phrase with a new ending.
        const auto& rhythms = Rhythms(section.melody);
        Rhythm rhythmA, rhythmB;
        std::vector<int> contourA, contourB;
        if (!rhythms.empty()) {
            rhythmA = rhythms[rng.Range(0, static_cast<int>(rhythms.size()))];
            rhythmB = rhythms[rng.Range(0, static_cast<int>(rhythms.size()))];
            // A contour has one offset per note of its rhythm, so the two must stay paired: the
            // note loop indexes both with the same i.
            contourA = Contour(rhythmA, rng);
            contourB = Contour(rhythmB, rng);
        }

        for (int b = 0; b < section.bars; ++b, ++bar) {
            const double barBeat = beat + b * 4.0;
            const int degree = chordDegreeAt(bar);
            auto at = [barBeat](int step) { return barBeat + step * 0.25; };

            if (section.drums) {
                const bool fillBar = fillAtEnd && b == section.bars - 1;
                for (int step : pattern.kick) a.kicks.push_back({at(step)});
                for (int step : pattern.snare) {
                    // In a fill bar the last beat belongs to the four-step roll below; keeping the
                    // pattern's snare on step 12 would strike it twice.
                    if (!(fillBar && step >= 12)) a.snares.push_back({at(step)});
                }
                if (fillBar) {
                    for (int step : {12, 13, 14, 15}) a.snares.push_back({at(step)});
                }
            } else if (section.road) {
                a.kicks.push_back({at(0)});  // keeps the pulse under the road
            }
            if (section.hats) {
                for (int step : pattern.hat) a.hats.push_back({at(step)});
                for (int step : pattern.openHat) a.openHats.push_back({at(step)});
            }
            if (section.bass) {
                const int root = ScaleNote(plan, degree, bassBase);
                for (auto [step, len] : pattern.bass) {
                    // The sign of the length only selects the fifth, seven semitones up. The entry
                    // {6, -2} plays on step 6 for 2 * 0.25 * 0.9 = 0.45 beats, the 0.9 leaving a
                    // small gap before the next note.
                    const int midi = len < 0 ? root + 7 : root;
                    a.bass.push_back({at(step), std::abs(len) * 0.25 * 0.9, midi});
                }
            }
            // The b == 0 case gives a section its chord from the first bar even when it begins
            // between two chord changes.
            if (section.chords && (bar % plan.barsPerChord == 0 || b == 0)) {
                std::vector<int> notes;
                // Stacks every second scale degree into a triad, with a seventh added in minor,
                // then folds high notes down by octaves so that chords stay close together. In A
                // minor, degree 5 gives 65, 69, 72 and 76; the limit is 69, so the last two become
                // 60 and 64.
                for (int k : {0, 2, 4}) notes.push_back(ScaleNote(plan, degree + k, plan.keyRoot));
                if (plan.minor) notes.push_back(ScaleNote(plan, degree + 6, plan.keyRoot));
                for (int& n : notes) {
                    while (n > plan.keyRoot + 12) n -= 12;
                }
                a.chords.push_back({barBeat, plan.barsPerChord * 4.0, notes});
            }
            // Rhythms span two bars, so a phrase starts on every second bar of the section.
            if (!rhythms.empty() && b % 2 == 0) {
                const int phrase = b / 2;
                const bool useA = phrase % 2 == 0;
                const Rhythm& rhythm = useA ? rhythmA : rhythmB;
                // A copy, because the new ending below must not carry over into later phrases.
                std::vector<int> contour = useA ? contourA : contourB;
                if (phrase % 4 == 3 && contour.size() > 2) {
                    // The fourth phrase keeps its rhythm but moves its second-last note to within
                    // two degrees of the one before, then closes on the chord root. The size check
                    // above keeps the index of the third-last note valid.
                    contour[contour.size() - 2] = std::clamp(contour[contour.size() - 3] + rng.Range(-2, 3), -3, 9);
                    contour.back() = 0;
                }
                for (std::size_t i = 0; i < rhythm.size(); ++i) {
                    const auto [step, len] = rhythm[i];
                    const int noteBar = bar + step / 16;
                    // In a section with an odd number of bars the last phrase loses its second
                    // half here, instead of running into the next section.
                    if (noteBar - bar + b >= section.bars) break;
                    int chordDeg = chordDegreeAt(noteBar);
                    // Chords on degrees 4 to 6 are taken from the octave below, so the melody does
                    // not leap up with them: 5 becomes -2.
                    if (chordDeg > 3) chordDeg -= 7;
                    // The chord is that of the bar the note falls in. With key 57 and minor, chord
                    // -2 and offset 4 make degree 2, MIDI note 72. The loops below then keep the
                    // melody between leadBase - 7 and leadBase + 19.
                    int midi = ScaleNote(plan, chordDeg + contour[i], leadBase);
                    while (midi > leadBase + 19) midi -= 12;
                    while (midi < leadBase - 7) midi += 12;
                    // Long melodies hold their full length; the others stop at 85% so that
                    // neighbouring notes stay apart.
                    const double length = section.melody == Melody::Long ? len * 0.25 : len * 0.25 * 0.85;
                    a.lead.push_back({at(step), length, midi});
                }
            }
        }
        beat += section.bars * 4.0;
    }
    a.totalBeats = beat;

    auto byBeat = [](const auto& x, const auto& y) { return x.beat < y.beat; };
    // BuildSheet admits hits and notes in list order, so time order lets the earlier of two close
    // ones win.
    for (auto* hits : {&a.kicks, &a.snares, &a.hats, &a.openHats, &a.crashes}) std::stable_sort(hits->begin(), hits->end(), byBeat);
    std::stable_sort(a.lead.begin(), a.lead.end(), byBeat);
    std::stable_sort(a.bass.begin(), a.bass.end(), byBeat);
    return a;
}

// Each part gets its own mix, because ducking, echo and reverb apply to some parts and not to
// others. Every beat is converted to a frame on its own, so rounding errors do not add up over the
// song.
std::vector<float> Render(const SongPlan& plan, const Arrangement& a) {
    const double spb = BeatSeconds(plan);
    const std::size_t total = static_cast<std::size_t>(SongSeconds(plan, a) * kSampleRate);
    auto frame = [spb](double beat) { return static_cast<std::size_t>(std::llround(beat * spb * kSampleRate)); };

    // Separate from Compose's generator, so a change to the drum noise leaves the melodies alone.
    // Snares, hats and crashes draw from it in turn.
    Rng rng(plan.seed * 31 + 7);
    Mix drums(total), bass(total), chords(total), lead(total);

    std::vector<std::size_t> kickFrames;
    for (const Hit& h : a.kicks) {
        Kick(drums, frame(h.beat), 0.9);
        kickFrames.push_back(frame(h.beat));
    }
    for (const Hit& h : a.snares) {
        if (plan.groove == Groove::FourOnFloor) {
            Clap(drums, frame(h.beat), 0.55, rng);
        } else {
            Snare(drums, frame(h.beat), 0.5, rng);
        }
    }
    for (const Hit& h : a.hats) {
        // Hits on quarters and eighths leave a remainder of 0 and are louder; the sixteenths
        // between them leave 0.25.
        const bool offbeat = std::fmod(h.beat, 0.5) > 0.1;
        HiHat(drums, frame(h.beat), offbeat ? 0.07 : 0.12, false, 0.3, rng);
    }
    for (const Hit& h : a.openHats) HiHat(drums, frame(h.beat), 0.1, true, -0.25, rng);
    for (const Hit& h : a.crashes) Crash(drums, frame(h.beat), 0.22, rng);

    for (const Note& n : a.bass) Bass(bass, frame(n.beat), n.length * spb, n.midi, 0.42, plan.bassTone);

    for (const ChordSpan& c : a.chords) {
        Pad(chords, frame(c.beat), c.length * spb, c.notes, plan.pluckedChords ? 0.16 : 0.3, plan.minor ? 1400 : 1900);
    }
    if (plan.pluckedChords) {
        // Stabs on the chord of each bar inside the sections that have drums.
        for (const Section& s : a.sections) {
            if (!s.plan->drums || !s.plan->chords) continue;
            for (const ChordSpan& c : a.chords) {
                if (c.beat < s.startBeat || c.beat >= s.endBeat) continue;
                // A chord can last longer than its section, so the stabs stop at whichever ends
                // first.
                for (double bar = c.beat; bar < std::min(c.beat + c.length, s.endBeat); bar += 4.0) {
                    for (int step : {0, 3, 6, 10, 12}) {
                        std::vector<int> up = c.notes;
                        for (int& n : up) n += 12;
                        Pluck(chords, frame(bar + step * 0.25), 0.4 * spb, up, 0.2);
                    }
                }
            }
        }
    }

    const double leadGain = plan.leadTone == LeadTone::Soft ? 0.34 : 0.22;
    for (const Note& n : a.lead) Lead(lead, frame(n.beat), n.length * spb, n.midi, leadGain, plan.leadTone);
    // Three sixteenths of delay, 0.375 s at 120 bpm. It runs before the lead is added to the
    // reverb send, so the echoes get reverb too.
    PingPongEcho(lead, 0.75 * spb, 0.35, 0.28);

    if (plan.groove == Groove::FourOnFloor || plan.groove == Groove::Breakbeat) {
        // Must come after the chords and bass have been played into their mixes and before these
        // are added to the master. The chords are given the stronger and longer setting.
        Duck(chords, kickFrames, 0.55, 0.3 * spb);
        Duck(bass, kickFrames, 0.35, 0.2 * spb);
    }

    Mix master(total);
    master.AddMix(drums, 1.0);
    master.AddMix(bass, 1.0);
    master.AddMix(chords, 1.0);
    master.AddMix(lead, 1.0);
    // Only chords and lead go to the reverb; drums and bass stay dry.
    Mix send(total);
    send.AddMix(chords, 1.0);
    send.AddMix(lead, 0.7);
    Reverb(send, master, 0.3);

    // The outro fades towards the end, and the tail fades out fully.
    const Section& last = a.sections.back();
    const std::size_t fadeFrom = frame(last.startBeat);
    for (std::size_t i = fadeFrom; i < total; ++i) {
        // x runs from 0 towards 1 and the gain is squared, so halfway through the fade the level
        // is already a quarter. The reverb is in the master by now and fades along with the rest.
        const double x = static_cast<double>(i - fadeFrom) / static_cast<double>(total - fadeFrom);
        const float g = static_cast<float>((1.0 - x) * (1.0 - x));
        master.left[i] *= g;
        master.right[i] *= g;
    }
    Master(master, 0.85);

    // Two floats per frame, left then right, so the result holds twice as many values as there are
    // frames.
    std::vector<float> interleaved(total * 2);
    for (std::size_t i = 0; i < total; ++i) {
        interleaved[2 * i] = master.left[i];
        interleaved[2 * i + 1] = master.right[i];
    }
    return interleaved;
}

}  // namespace songsynth
