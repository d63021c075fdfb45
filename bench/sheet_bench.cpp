// Reading a 10,000-row sheet (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "game/sheets/CSVGameSheetGenerator.h"

namespace {

std::string TenThousandRows() {
    std::string csv = "time,type,path_stat,change\n";
    for (int i = 0; i < 10000; ++i) {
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
    const std::string csv = TenThousandRows();
    const CSVGameSheetGenerator generator;
    for (auto _ : state) {
        GameSheet sheet;
        generator.ParseCsv(sheet, pattern, csv, "Song_bench_hard@128.csv", true);
        benchmark::DoNotOptimize(sheet.normalNoteDatas.data());
    }
}
BENCHMARK(BM_ParseCsv10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
