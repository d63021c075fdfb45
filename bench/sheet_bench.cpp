// Reading a 10,000-row sheet (goal: under 5 ms). And the frames of a play of sheets of 1,000, 10,000 and
// 100,000 rows: the 99th percentile of a frame over the first twenty seconds ("frame_p99_us") stays within 1.5 ×
// from the shortest sheet to the longest (far roads and notes cost a frame nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/play/PlayScene.h"
#include "game/sheets/CSVGameSheetGenerator.h"
#include "game/testing/PlayNotesScene.h"

namespace {

std::string Rows(int rows) {
    std::string csv = "time,type,path_stat,change\n";
    for (int i = 0; i < rows; ++i) {
        const int ms = 1000 + i * 120;
        switch (i % 10) {
            case 3: csv += std::to_string(ms) + ",2,,\r\n"; break;
            case 5: csv += std::to_string(ms) + ",3,1,\r\n"; break;
            case 6: csv += std::to_string(ms) + ",3,2,\r\n"; break;
            case 7: csv += std::to_string(ms) + ",3,3,\r\n"; break;
            case 9: csv += std::to_string(ms) + ",1,," + std::to_string(i % 5) + "\r\n"; break;
            default: csv += std::to_string(ms) + ",1,,\r\n"; break;
        }
    }
    return csv;
}

void BM_ParseCsv10000Rows(benchmark::State& state) {
    using T = NormalNoteTrack;
    const AlgorithmPathData pattern{{T::LeftTop, T::Top, T::RightTop, T::Right, T::RightButtom, T::Buttom,
                                     T::LeftButtom, T::Left, T::Center}};
    const std::string csv = Rows(10000);
    const CSVGameSheetGenerator generator;
    for (auto _ : state) {
        GameSheet sheet;
        generator.ParseCsv(sheet, pattern, csv, "Song_bench_hard@128.csv", true);
        benchmark::DoNotOptimize(sheet.normalNoteDatas.data());
    }
}
BENCHMARK(BM_ParseCsv10000Rows)->Unit(benchmark::kMillisecond);

// The notes, taps and roads of the sheet spawned as the play's spawning does, the clock stepping a 60th of a
// second a frame from the start.
void BM_PlayFramesBySheetLength(benchmark::State& state) {
    using T = NormalNoteTrack;
    const AlgorithmPathData pattern{{T::LeftTop, T::Top, T::RightTop, T::Right, T::RightButtom, T::Buttom,
                                     T::LeftButtom, T::Left, T::Center}};
    GameSheet sheet;
    CSVGameSheetGenerator().ParseCsv(sheet, pattern, Rows(static_cast<int>(state.range(0))), "Song_bench_hard@128.csv",
                                     true);
    std::vector<double> frames;
    for (auto _ : state) {
        testing_support::PlayNotesScene scene;
        std::vector<std::shared_ptr<NoteAgent>> agents;
        scene.play.gameTimeCounter = -1.f;
        PlayScene::BuildNoteAgents(scene.play, sheet, 128.f, agents);
        std::stable_sort(agents.begin(), agents.end(),
                         [](const auto& a, const auto& b) { return a->beatTime < b->beatTime; });
        std::size_t next = 0;
        frames.clear();
        for (int f = 0; f < 21 * 60; ++f) {
            const float clock = static_cast<float>(f) / 60.f;
            const auto start = std::chrono::steady_clock::now();
            scene.play.gameTimeCounter = clock;
            PlayScene::ShowRoadsDue(scene.play);
            while (next < agents.size() && agents[next]->beatTime <= clock + scene.play.note_minShowTime)
                PlayScene::Spawn(scene.play, *agents[next++]);
            scene.Frame(clock);
            if (f >= 60) frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        PlayScene::RecoverAllNotesAndRoads(scene.play);
    }
    std::sort(frames.begin(), frames.end());
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["frame_p50_us"] = frames[frames.size() / 2] * 1e6;
    state.counters["frame_p99_us"] = frames[frames.size() * 99 / 100] * 1e6;
}
BENCHMARK(BM_PlayFramesBySheetLength)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
