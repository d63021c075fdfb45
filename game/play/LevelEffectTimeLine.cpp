/*
 * Drives a list of callbacks from one clock: Play rewinds and evaluates at once, Advance moves the
 * clock up to the duration but leaves playback on, and Stop ends it.
 */
#include "game/play/LevelEffectTimeLine.h"

#include <algorithm>

#include "framework/Utility/GlobalTimer.h"

void LevelEffectTimeLine::Play() {
    playing_ = true;
    time_ = 0.f;
    Evaluate();
}

void LevelEffectTimeLine::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = std::min(time_, duration);
    // The tracks rest at their end.
    const float saved = time_;
    time_ = duration;
    Evaluate();
    // time() keeps telling when the line was stopped.
    time_ = saved;
}

void LevelEffectTimeLine::Advance(float dt) {
    if (!playing_) return;
    time_ = std::min(duration, time_ + std::max(dt, 0.f));
    Evaluate();
}

void LevelEffectTimeLine::Evaluate() {
    // A duration of zero or less counts as finished.
    const float progress = duration > 0.f ? std::clamp(time_ / duration, 0.f, 1.f) : 1.f;
    for (auto& track : tracks)
        if (track.evaluate) track.evaluate(progress);
}

void LevelEffectTimeLine::Update() { Advance(ZelkorGames::GlobalTimer::deltaTime()); }
