#pragma once
// Turns the stepwise position a real-time device gives (one report per block it pulls, in bursts on sound
// servers whose period differs from our block) into a smooth one: between reports the estimate runs on with
// a steady clock at the rate it is given (the source's rate at the device's measured pace, see DevicePace),
// each report pulls it a small share of the way toward the reported
// position, and a reading never goes below an earlier one. The first report after a Reset, a report after a
// long silence of the device, or one far from the estimate snaps it instead.
//
// Positions are in frames of the source, times in seconds of the steady clock. Not locked: the owner calls
// it under its own lock.
#include <cstdint>

namespace engine::audio {

class InterpolatingClock {
public:
    // Share of the error taken from each report once settled; small, so bursts of reports average out.
    static constexpr double kPull = 0.03;
    // An estimate further than this from a report snaps to it.
    static constexpr double kSnapSeconds = 0.05;
    // With no report for this long the device has stalled: the estimate holds, and the next report snaps.
    static constexpr double kStallSeconds = 0.06;

    // Forgets everything (after a seek, pause, resume, stop or play): the next report snaps, and readings may
    // start lower than before.
    void Reset();
    // At least one report since the last Reset.
    bool synced() const { return synced_; }

    // A block begins: at time now the source is at position and moves at rate frames a second.
    void Report(double now, double position, double rate);
    // The smoothed position at time now. Only meaningful once synced.
    double Read(double now);

private:
    double Predict(double now) const;

    bool synced_ = false;
    bool read_ = false;          // a reading since the last Reset: later ones never go below it
    // The estimate: anchorPosition_ + rate_ × (t − anchorTime_), for t up to anchorTime_ + kStallSeconds.
    // Every report moves the anchor to its own time.
    double anchorTime_ = 0.0;
    double anchorPosition_ = 0.0;
    double rate_ = 0.0;
    double lastRead_ = 0.0;
    std::int64_t reports_ = 0;  // since the last snap
};

}  // namespace engine::audio
