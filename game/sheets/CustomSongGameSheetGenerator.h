#pragma once
// The notes of a sheet generated from the player's own audio: normal notes on the onsets walking the same seeded
// track pattern as the CSV reader, tap notes and environment changes on the times the road left over, and a
// clean-up that clears normal notes from around roads and taps. One generator per preparation.
#include <utility>
#include <vector>

#include "game/sheets/CustomSongSetting.h"
#include "game/sheets/GameSheet.h"

class RuntimeSongData;

class CustomSongGameSheetGenerator {
public:
    explicit CustomSongGameSheetGenerator(CustomSongSetting setting) : setting(std::move(setting)) {}

    CustomSongSetting setting;
    bool isPathAvailable = true;
    bool isTapAvailable = true;

    // One note per time, in the given order. An empty list gives none. indicateNextNote places a note between
    // two grid steps when the walk is between them.
    std::vector<NormalNoteData> GetNormalNoteData(const std::vector<float>& beatTimes, float bpm, int randomSeed,
                                                  bool indicateNextNote = true) const;
    // The first time, and each later one at least merge_tap_beat after the last kept.
    std::vector<TapNoteData> GetTapNoteData(const std::vector<float>& beatTimes, float bpm) const;
    // One change per time, the states running 1, 2, 3, 0, 1, ...
    std::vector<EnviromentChange> GetEnvironmentData(const std::vector<float>& beatTimes) const;
    // Removes the normal notes around the sheet's roads and taps (with the song's bpm), or drops the roads or
    // taps that are not available; returns the same record.
    RuntimeSongData& RemoveOverlayNote(RuntimeSongData& songData) const;
    void RemoveOverlayNote(GameSheet& sheet, float bpm) const;
};

// A finite impulse response filter: h[n - 1] weights the newest sample, h[0] the oldest.
class FIR {
public:
    explicit FIR(std::vector<double> h) : h(std::move(h)), history(this->h.size(), 0.0) {}

    double Next(double x);

    std::vector<double> h;
    std::vector<double> history;
    int ptr = 0;
};
