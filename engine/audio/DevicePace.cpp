/*
 * Each block adds a point, drops the old ones and refits the line from scratch; every early return
 * leaves pace_ as it was.
 */
#include "engine/audio/DevicePace.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void DevicePace::Block(double now, std::int64_t frames) {
    if (!std::isfinite(now) || nominal_ <= 0.0) return;
    // Clears the points but not pace_; a block at the same time as the last one is still added.
    if (!points_.empty() && (now - points_.back().time > kGapSeconds || now < points_.back().time)) points_.clear();
    points_.push_back({now, static_cast<double>(frames)});
    while (now - points_.front().time > kWindowSeconds) points_.pop_front();
    const std::size_t n = points_.size();
    if (n < 8) return;

    // Least squares about the means (taken relative to the first point, so large times lose no precision).
    const double t0 = points_.front().time, f0 = points_.front().frames;
    double mt = 0.0, mf = 0.0;
    for (const Point& p : points_) {
        mt += p.time - t0;
        mf += p.frames - f0;
    }
    mt /= static_cast<double>(n);
    mf /= static_cast<double>(n);
    double stt = 0.0, stf = 0.0;
    for (const Point& p : points_) {
        const double dt = p.time - t0 - mt;
        stt += dt * dt;
        stf += dt * (p.frames - f0 - mf);
    }
    if (stt <= 0.0) return;
    const double slope = stf / stt;
    // Negated so that a NaN slope is refused too.
    if (!(slope > 0.0)) return;
    double residual = 0.0;
    for (const Point& p : points_) {
        const double r = p.frames - f0 - mf - slope * (p.time - t0 - mt);
        residual += r * r;
    }
    // Divides by n - 2 because the line has two fitted values; the minimum of 8 points keeps that
    // above zero.
    const double slopeError = std::sqrt(residual / static_cast<double>(n - 2) / stt);
    if (slopeError > kTrustedError * slope) return;
    // With a nominal rate of 48000, a slope of 37920 gives 0.79.
    pace_ = std::clamp(slope / nominal_, kMinPace, kMaxPace);
}

}  // namespace engine::audio
