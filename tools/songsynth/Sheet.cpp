/*
 * Turns an arrangement into timed rows and the rows into CSV text. Crashes become taps and road
 * sections become nodes first; then melody onsets, snares and kicks are admitted one by one
 * wherever the difficulty's grid, the section and everything placed before leave room. That order
 * is the priority between sounds, so moving a group changes which notes survive. Times stay in
 * beats until a row is written.
 */
#include "tools/songsynth/Sheet.h"

#include <algorithm>
#include <cmath>

namespace songsynth {
namespace {

constexpr double kEps = 1e-6;

struct Rules {
    double grid;        // beats: notes only on this grid
    double minSeconds;  // the shortest gap the player must read
    double roadNode;    // beats between road nodes
};

Rules RulesFor(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return {1.0, 0.7, 2.0};
        case Difficulty::Normal: return {0.5, 0.36, 2.0};
        case Difficulty::Hard:
        default: return {0.25, 0.18, 1.0};
    }
}

}  // namespace

const char* DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Normal: return "Normal";
        case Difficulty::Hard: return "Hard";
    }
    return "?";
}

std::string SheetFileName(const SongPlan& plan, Difficulty difficulty) {
    return "Song_" + plan.id + "_" + DifficultyName(difficulty) + "@" + std::to_string(plan.bpm) + ".csv";
}

std::vector<SheetRow> BuildSheet(const SongPlan& plan, const Arrangement& a, Difficulty difficulty) {
    const Rules rules = RulesFor(difficulty);
    const double spb = BeatSeconds(plan);
    // The shortest readable gap, rounded up to whole grid steps. Hard at 140 bpm: 0.18 s is 0.42
    // beats or 1.68 steps, so 2 steps, 0.5 beats. kEps keeps an exact multiple from being rounded
    // up a step.
    const double gap = std::ceil(rules.minSeconds / spb / rules.grid - kEps) * rules.grid;
    auto ms = [spb](double beat) { return std::llround(beat * spb * 1000.0); };

    std::vector<SheetRow> rows;
    std::vector<double> taps;
    for (const Hit& crash : a.crashes) {
        taps.push_back(crash.beat);
        rows.push_back({ms(crash.beat), 2, -1, -1});
    }

    struct Road {
        double start, end;
    };
    std::vector<Road> roads;
    for (const Section& s : a.sections) {
        if (s.startBeat > 0) rows.push_back({ms(s.startBeat), -1, -1, s.plan->energy});
        if (!s.plan->road) continue;
        const double start = s.startBeat;
        const double end = s.endBeat - 2.0;
        roads.push_back({start, end});
        for (double beat = start; beat <= end + kEps; beat += rules.roadNode) {
            // A section is whole bars of four beats, so the road's length is an even number of
            // beats and both node spacings land on its end. Without that no node would get the end
            // mark 3.
            const int stat = beat < start + kEps ? 1 : (beat > end - kEps ? 3 : 2);
            rows.push_back({ms(beat), 3, stat, -1});
        }
    }

    auto sectionAllowsNotes = [&a](double beat) {
        for (const Section& s : a.sections) {
            if (beat >= s.startBeat - kEps && beat < s.endBeat - kEps) return s.plan->notes;
        }
        return false;
    };
    std::vector<double> notes;
    auto free = [&](double beat) {
        // Adding kEps before fmod lets a beat a hair below a grid line count as on it, instead of
        // leaving a remainder of almost a whole step.
        if (beat <= 0 || std::fmod(beat + kEps, rules.grid) > 2 * kEps || !sectionAllowsNotes(beat)) return false;
        for (double t : taps) {
            if (std::fabs(beat - t) < gap - kEps) return false;
        }
        for (const Road& r : roads) {
            // The road's end keeps one beat more clear than its start.
            if (beat > r.start - gap - kEps && beat < r.end + gap + 1.0 - kEps) return false;
        }
        for (double n : notes) {
            if (std::fabs(beat - n) < gap - kEps) return false;
        }
        return true;
    };
    // The melody first; drums fill the holes it leaves.
    for (const Note& n : a.lead) {
        if (free(n.beat)) notes.push_back(n.beat);
    }
    for (const auto* hits : {&a.snares, &a.kicks}) {
        for (const Hit& h : *hits) {
            if (free(h.beat)) notes.push_back(h.beat);
        }
    }
    for (double beat : notes) rows.push_back({ms(beat), 1, -1, -1});

    // Rows of the same millisecond keep the order they were added in, so a crash's tap stays ahead
    // of the background step of its section.
    std::stable_sort(rows.begin(), rows.end(), [](const SheetRow& x, const SheetRow& y) { return x.timeMs < y.timeMs; });
    return rows;
}

std::string SheetCsv(const std::vector<SheetRow>& rows) {
    auto cell = [](int v) { return v < 0 ? std::string() : std::to_string(v); };
    std::string out = "time,type,path_stat,change\n";
    for (const SheetRow& r : rows) {
        out += std::to_string(r.timeMs) + "," + cell(r.type) + "," + cell(r.pathStat) + "," + cell(r.change) + "\n";
    }
    return out;
}

}  // namespace songsynth
