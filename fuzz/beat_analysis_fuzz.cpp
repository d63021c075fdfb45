// Any samples (a damaged float file decodes to anything, NaN and infinities included) give an analysis whose
// onsets are ascending and whose segments rise strictly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/BeatAnalyzer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::audio::BeatAnalyzer;
    std::vector<float> mono(size / sizeof(float));
    if (!mono.empty()) std::memcpy(mono.data(), data, mono.size() * sizeof(float));
    const auto analysis = BeatAnalyzer::Analyse(mono, 8000, nullptr, nullptr);
    for (std::size_t i = 1; i < analysis.onsets.size(); ++i)
        if (!(analysis.onsets[i].time > analysis.onsets[i - 1].time)) std::abort();
    for (std::size_t i = 1; i < analysis.segments.size(); ++i)
        if (!(analysis.segments[i] > analysis.segments[i - 1])) std::abort();
    return 0;
}
