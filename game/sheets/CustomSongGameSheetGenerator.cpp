/*
 * Turns lists of times in seconds into normal notes, tap notes and environment changes, then
 * clears normal notes that lie close to roads and taps. The Get methods build fresh lists from
 * their arguments and the setting and leave the generator unchanged. RemoveOverlayNote edits a
 * sheet in place, so the sheet's path, tap and normal notes must be filled in before it runs. FIR
 * is independent of the generator and carries its samples from one call to the next.
 */
#include "game/sheets/CustomSongGameSheetGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/songs/RuntimeSongData.h"

std::vector<NormalNoteData> CustomSongGameSheetGenerator::GetNormalNoteData(const std::vector<float>& beatTimes,
                                                                            float bpm, int randomSeed,
                                                                            bool indicateNextNote) const {
    std::vector<NormalNoteData> notes;
    notes.reserve(beatTimes.size());
    for (float t : beatTimes) notes.emplace_back(t, NormalNoteTrack::Center);
    const std::vector<NormalNoteTrack> tracks = GetRandomContinuesTrackArray(setting.algorithmPathData(), randomSeed);
    const int n = static_cast<int>(tracks.size());
    // Without a pattern every note stays at the centre.
    if (notes.empty() || n == 0) return notes;

    // Tempos up to and including 80 are doubled: 60 walks as 120 does, while 81 stays 81.
    const float walkBpm = bpm > 80.f ? bpm : 2.f * bpm;
    const float phase = std::fmod(beatTimes.front(), 60.f / walkBpm);
    const float rate = walkBpm * setting.algorithmBPMScale() / 60.f;
    // The second modulo keeps the start index in range for a negative seed: -1 with three tracks
    // gives 2.
    const int d0 = ((randomSeed % n) + n) % n;
    for (NormalNoteData& note : notes) {
        const float t = note.beatTime;
        const float e = rate * t;
        // f is the position in the pattern with its fraction, i the whole step. With three tracks,
        // seed 0, 120 bpm, scale 1 and a first time of 0.6 s, phase is 0.1 and e is 1.2, so that
        // note stands at 1.3: track 1, three tenths of the way to track 2.
        const float f = std::fmod(phase + (e + static_cast<float>(d0)), static_cast<float>(n));
        const auto k = static_cast<long long>(d0) + static_cast<long long>(std::floor(phase + e));
        const int i = static_cast<int>(((k % n) + n) % n);
        const int j = (i + 1) % n;
        const engine::Vector3 p = NormalNoteData::GetDestinationPointByNoteTrack(tracks[static_cast<std::size_t>(i)]);
        const engine::Vector3 q = NormalNoteData::GetDestinationPointByNoteTrack(tracks[static_cast<std::size_t>(j)]);
        if (indicateNextNote) {
            // f and i are rounded separately, so close to a whole step their difference can leave
            // 0 to 1; the clamp keeps the note between p and q.
            const float frac = std::clamp(f - static_cast<float>(i), 0.f, 1.f);
            note.destinationPos = {p.x + frac * (q.x - p.x), p.y + frac * (q.y - p.y), 0.f};
        } else {
            note.destinationPos = {p.x, p.y, 0.f};
        }
    }
    return notes;
}

std::vector<TapNoteData> CustomSongGameSheetGenerator::GetTapNoteData(const std::vector<float>& beatTimes,
                                                                      float bpm) const {
    std::vector<TapNoteData> taps;
    const float window = setting.merge_tap_beat * 60.f / bpm;
    for (float t : beatTimes) {
        // Comparing with the last kept tap, not the previous time, stops a dense run from
        // suppressing itself entirely. The times must ascend, as an earlier one gives a negative
        // gap and is dropped.
        if (taps.empty() || t - taps.back().beatTime >= window) taps.push_back({t});
    }
    return taps;
}

std::vector<EnviromentChange> CustomSongGameSheetGenerator::GetEnvironmentData(const std::vector<float>& beatTimes) const {
    std::vector<EnviromentChange> changes;
    changes.reserve(beatTimes.size());
    for (std::size_t i = 0; i < beatTimes.size(); ++i) changes.push_back({beatTimes[i], static_cast<int>((i + 1) % 4)});
    engine::Log::Info("ETS LENGTH: " + std::to_string(changes.size()));
    return changes;
}

RuntimeSongData& CustomSongGameSheetGenerator::RemoveOverlayNote(RuntimeSongData& songData) const {
    if (songData.sheet) RemoveOverlayNote(*songData.sheet, songData.bpm());
    return songData;
}

void CustomSongGameSheetGenerator::RemoveOverlayNote(GameSheet& sheet, float bpm) const {
    std::vector<NormalNoteData> notes = sheet.normalNoteDatas;
    const float beat = 60.f / bpm;
    if (isPathAvailable) {
        float start = 0.f, end = 0.f;
        // Clearing happens at the End node, back to the latest Start, so nodes must be in time
        // order. Middle nodes change nothing.
        for (const PathNoteData& node : sheet.pathNoteDatas) {
            if (node.notePathStat == PathStat::Start) {
                start = node.beatTime - setting.removeNormalSpread_Path * beat;
            } else if (node.notePathStat == PathStat::End) {
                end = node.beatTime + setting.removeNormalSpread_Path * beat;
                std::erase_if(notes, [&](const NormalNoteData& n) { return start < n.beatTime && n.beatTime <= end; });
            }
        }
    } else {
        sheet.pathNoteDatas.clear();
    }
    if (isTapAvailable) {
        const float spread = setting.removeNormalSpread_Tap * beat;
        for (const TapNoteData& tap : sheet.tapNoteDatas)
            std::erase_if(notes, [&](const NormalNoteData& n) { return std::abs(n.beatTime - tap.beatTime) < spread; });
    } else {
        sheet.tapNoteDatas.clear();
    }
    sheet.normalNoteDatas = std::move(notes);
}

double FIR::Next(double x) {
    const auto n = static_cast<int>(h.size());
    if (n == 0) return 0.0;
    history[static_cast<std::size_t>(ptr)] = x;
    double sum = 0.0;
    // After the write, ptr holds the newest sample and ptr + 1 the oldest, so k runs from oldest
    // to newest. history must stay as long as h.
    for (int k = 0; k < n; ++k) sum += h[static_cast<std::size_t>(k)] * history[static_cast<std::size_t>((ptr + 1 + k) % n)];
    ptr = (ptr + 1) % n;
    return sum;
}
