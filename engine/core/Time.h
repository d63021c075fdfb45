#pragma once
// Frame clock. The application loop calls BeginFrame once per frame with the unscaled step;
// everything else reads. Tests drive it the same way.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame time of the current frame (unscaled × timeScale).
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Scaled and unscaled seconds since start; doubles so they never lose the frame step.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static double realtimeSinceStartup() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    static std::int64_t frameCount() { return frameCount_; }
    // Frames begun since the process started; Reset leaves it alone, so it tells whether a frame began since a
    // given moment even across a test's clock reset.
    static std::int64_t frameSerial() { return frameSerial_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step; }

    // Starts a new frame that advanced the real clock by unscaledStep seconds.
    static void BeginFrame(float unscaledStep);
    // Back to the state at start-up (tests).
    static void Reset();

private:
    static inline float deltaTime_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float timeScale_ = 1.f;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline std::int64_t frameCount_ = 0;
    static inline std::int64_t frameSerial_ = 0;
};

}  // namespace engine
