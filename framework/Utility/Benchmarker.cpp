#include "framework/Utility/Benchmarker.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Value.h"

namespace ZelkorGames {

std::shared_ptr<engine::RoutineHandle> Benchmarker::StarBenchmark(int sampleTime, std::function<void(float)> OnComplete) {
    return StartRoutine(Run(sampleTime, std::move(OnComplete)));
}

engine::Routine Benchmarker::Run(int sampleTime, std::function<void(float)> onComplete) {
    engine::Log::Error("BenchMark Start");
    const double start = engine::Time::time();
    int frames = 0;
    while (engine::Time::time() - start < sampleTime) {
        ++frames;
        co_await engine::NextFrame{};
    }
    // No time to sample: no frames either, and a rate of 0 rather than a division by zero.
    const float average = sampleTime > 0 ? static_cast<float>(frames) / static_cast<float>(sampleTime) : 0.f;
    engine::Log::Error("BenchMark Done");
    engine::Log::Error("平均FPS :" + engine::reflect::FormatFloat(average));
    if (onComplete) onComplete(average);
}

}  // namespace ZelkorGames
