/*
 * Steps a small world by hand so that the benchmark sees an exact frame rate, then checks the
 * reported average and the log.
 */
#include "framework/Utility/Benchmarker.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ZelkorGames {
namespace {

TEST(BenchmarkerTest, AverageFramesPerSecondOfGameTime) {
    engine::Time::Reset();
    engine::World world;
    engine::LogCapture log;
    float result = -1.f;
    auto handle = Benchmarker::Instance()->StarBenchmark(2, [&](float average) { result = average; });
    ASSERT_NE(handle, nullptr);
    // Two seconds at 0.02 a frame take about 100 frames; the limit of 200 ends the loop if the
    // routine never finishes.
    for (int i = 0; i < 200 && handle->IsRunning(); ++i) {
        engine::Time::BeginFrame(0.02f);  // 50 frames a second
        world.Tick();
    }
    EXPECT_FALSE(handle->IsRunning());
    EXPECT_NEAR(result, 50.f, 0.5f);
    const auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "BenchMark Start");
    EXPECT_EQ(errors[1], "BenchMark Done");
    EXPECT_EQ(errors[2].rfind("平均FPS :", 0), 0u);

    float none = -1.f;
    Benchmarker::Instance()->StarBenchmark(0, [&](float average) { none = average; });
    // No frame is ticked in between, so a sample time of 0 must report before the call returns.
    EXPECT_EQ(none, 0.f);
    engine::Time::Reset();
}

}  // namespace
}  // namespace ZelkorGames
