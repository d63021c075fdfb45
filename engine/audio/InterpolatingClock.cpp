#include "engine/audio/InterpolatingClock.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void InterpolatingClock::Reset() {
    synced_ = false;
    read_ = false;
    reports_ = 0;
}

double InterpolatingClock::Predict(double now) const {
    const double elapsed = std::clamp(now - anchorTime_, 0.0, kStallSeconds);
    return anchorPosition_ + rate_ * elapsed;
}

void InterpolatingClock::Report(double now, double position, double rate) {
    if (!std::isfinite(now) || !std::isfinite(position) || !std::isfinite(rate)) return;
    rate = std::max(rate, 0.0);
    const bool stalled = now - anchorTime_ > kStallSeconds;
    const double predicted = Predict(now);
    const double error = position - predicted;
    if (!synced_ || stalled || std::abs(error) > kSnapSeconds * std::max(rate, rate_)) {
        anchorPosition_ = position;
        reports_ = 1;
        synced_ = true;
    } else {
        // The first reports after a snap are averaged in full (the share falls as 1/n down to kPull): the
        // reports of one burst lie up to a period apart, so no single one is the truth.
        ++reports_;
        const double pull = std::max(kPull, 1.0 / static_cast<double>(reports_));
        anchorPosition_ = predicted + pull * error;
    }
    anchorTime_ = now;
    rate_ = rate;
}

double InterpolatingClock::Read(double now) {
    double position = Predict(now);
    if (read_) position = std::max(position, lastRead_);
    lastRead_ = position;
    read_ = true;
    return position;
}

}  // namespace engine::audio
