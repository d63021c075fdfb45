#pragma once
// A song as the synthesiser makes it: a plan (tempo, key, chords, sections, sounds), the arrangement composed
// from it (every hit and note in beats) and the audio rendered from that arrangement. The game sheets are
// written from the same arrangement, so their notes sit on the sounds.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/songsynth/Synth.h"

namespace songsynth {

enum class Groove { HalfTime, Pop, FourOnFloor, Breakbeat };
enum class Melody { None, Sparse, Medium, Busy, Long };

struct SectionPlan {
    std::string name;
    int bars = 4;
    bool drums = true;
    bool hats = true;
    bool bass = true;
    bool chords = true;
    Melody melody = Melody::None;
    bool crash = false;  // a cymbal on the first beat, where the sheets put a tap note
    bool road = false;   // the sheets lay a path road over it
    bool notes = true;   // whether the sheets put notes in it at all
    int energy = 1;      // 1 to 4: the background step the sheets ask for
};

struct SongPlan {
    std::string id;  // file-name part: letters only
    std::string title;
    std::string author;
    int bpm = 120;
    int keyRoot = 57;  // MIDI note of the tonic
    bool minor = true;
    std::vector<int> progression;  // scale degrees of the chords, one chord per barsPerChord bars
    int barsPerChord = 1;
    Groove groove = Groove::Pop;
    BassTone bassTone = BassTone::Round;
    LeadTone leadTone = LeadTone::Square;
    bool pluckedChords = false;
    bool isHot = false;
    std::uint64_t seed = 1;
    std::vector<SectionPlan> sections;
};

// The four built-in songs.
std::vector<SongPlan> BuiltInSongs();

struct Hit {
    double beat;
};

struct Note {
    double beat;
    double length;  // beats
    int midi;
};

struct ChordSpan {
    double beat;
    double length;
    std::vector<int> notes;
};

struct Section {
    const SectionPlan* plan;
    double startBeat;
    double endBeat;
};

struct Arrangement {
    std::vector<Hit> kicks, snares, hats, openHats, crashes;
    std::vector<Note> bass, lead;
    std::vector<ChordSpan> chords;
    std::vector<Section> sections;
    double totalBeats = 0;
};

Arrangement Compose(const SongPlan& plan);

// Interleaved stereo, 44.1 kHz; the song's beat 0 is frame 0.
std::vector<float> Render(const SongPlan& plan, const Arrangement& arrangement);

double BeatSeconds(const SongPlan& plan);
// Length of the audio: the arrangement plus a tail for the last sounds to ring out.
double SongSeconds(const SongPlan& plan, const Arrangement& arrangement);

}  // namespace songsynth
