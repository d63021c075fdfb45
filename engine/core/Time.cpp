/*
 * Advances the static frame clock by one step per call; Reset restores the start-up values of all
 * but frameSerial_.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledStep) {
    // A negative step counts as zero, so neither clock runs backwards.
    if (unscaledStep < 0.f) unscaledStep = 0.f;
    unscaledDeltaTime_ = unscaledStep;
    deltaTime_ = unscaledStep * timeScale_;
    unscaledTime_ += unscaledStep;
    time_ += deltaTime_;
    ++frameCount_;
    ++frameSerial_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.f;
    time_ = unscaledTime_ = 0.0;
    timeScale_ = 1.f;
    fixedDeltaTime_ = 0.02f;
    frameCount_ = 0;
}

}  // namespace engine
