#pragma once
// Measures the average frame rate over a number of seconds of game time.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "framework/Utility/SceneSingleton.h"

namespace ZelkorGames {

class Benchmarker : public SceneSingleton<Benchmarker> {
public:
    engine::Ref<engine::GameObject> benchmarkObject;

    // Counts frames for `sampleTime` seconds of scaled game time, logs the average and hands it to
    // `OnComplete`. Null when this object is inactive.
    std::shared_ptr<engine::RoutineHandle> StarBenchmark(int sampleTime, std::function<void(float)> OnComplete);

private:
    static engine::Routine Run(int sampleTime, std::function<void(float)> onComplete);
};

}  // namespace ZelkorGames
