#pragma once
// How fast a real-time device really takes frames, against its nominal rate: the slope of a least-squares
// line through the (time, frames rendered) of its recent blocks. A device whose clock is off its nominal rate
// (an output paced by sleeps, a sound card's own crystal) is then followed at its own pace. Until the slope is
// measured well enough the pace is 1, or the last one measured.
//
// Times are seconds of the steady clock. Not locked: the owner calls it under its own lock.
#include <cstdint>
#include <deque>

namespace engine::audio {

class DevicePace {
public:
    // Blocks older than this are left out of the line.
    static constexpr double kWindowSeconds = 2.0;
    // A gap longer than this between blocks (the device stopped or stalled) starts a new line.
    static constexpr double kGapSeconds = 0.06;
    // The line is taken once the slope's standard error is below this share of it.
    static constexpr double kTrustedError = 0.01;
    // Paces outside this range are taken for a measuring fault and clamped.
    static constexpr double kMinPace = 0.5;
    static constexpr double kMaxPace = 2.0;

    explicit DevicePace(double nominalRate) : nominal_(nominalRate) {}

    // A block begins at time now, after frames frames since the device started.
    void Block(double now, std::int64_t frames);
    // Real frames a second ÷ nominal frames a second.
    double pace() const { return pace_; }

private:
    struct Point {
        double time;
        double frames;
    };
    double nominal_;
    double pace_ = 1.0;
    std::deque<Point> points_;
};

}  // namespace engine::audio
