/*
 * Keeps a list of timed steps and plays them against one clock, elapsed_. The builder calls fill
 * steps_ and extend duration_; Play hands the sequence to a runner component, whose Update calls
 * Tick; Tick moves the clock through Advance, which applies the steps, and ends in Finish. The
 * runner's shared pointer keeps a playing sequence alive, and Play uses shared_from_this, so a
 * sequence must be owned by a shared pointer, as Create makes it.
 */
#include "engine/ui/TweenSequence.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::ui {

namespace {
Ref<TweenRunner>& RunnerRef() {
    static Ref<TweenRunner> runner;
    return runner;
}
}  // namespace

std::shared_ptr<TweenSequence> TweenSequence::Create() { return std::make_shared<TweenSequence>(); }

// Negative times count as 0, and the timeline grows only when the step ends past its present end:
// a step at 1 lasting 2 leaves a duration of 5 alone but raises 2 to 3.
TweenSequence& TweenSequence::Add(float at, float duration, Apply apply, EaseCurve ease, Callback callback) {
    Step s;
    s.start = std::max(0.f, at);
    s.duration = std::max(0.f, duration);
    s.apply = std::move(apply);
    s.ease = std::move(ease);
    s.callback = std::move(callback);
    steps_.push_back(std::move(s));
    duration_ = std::max(duration_, steps_.back().start + steps_.back().duration);
    return *this;
}

TweenSequence& TweenSequence::Append(float duration, Apply apply, EaseCurve ease) {
    lastStart_ = duration_;
    return Add(lastStart_, duration, std::move(apply), std::move(ease), nullptr);
}

// lastStart_ is moved by Append and AppendInterval, not by inserts or callbacks. Append(1),
// Join(2), Append(1) start at 0, 0 and 2 and give a duration of 3.
TweenSequence& TweenSequence::Join(float duration, Apply apply, EaseCurve ease) {
    return Add(lastStart_, duration, std::move(apply), std::move(ease), nullptr);
}

TweenSequence& TweenSequence::Insert(float at, float duration, Apply apply, EaseCurve ease) {
    return Add(at, duration, std::move(apply), std::move(ease), nullptr);
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    duration_ += std::max(0.f, seconds);
    lastStart_ = duration_;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(Callback callback) { return Add(duration_, 0.f, nullptr, nullptr, std::move(callback)); }

TweenSequence& TweenSequence::InsertCallback(float at, Callback callback) { return Add(at, 0.f, nullptr, nullptr, std::move(callback)); }

TweenSequence& TweenSequence::OnStart(Callback c) {
    onStart_ = std::move(c);
    return *this;
}
TweenSequence& TweenSequence::OnUpdate(Callback c) {
    onUpdate_ = std::move(c);
    return *this;
}
TweenSequence& TweenSequence::OnComplete(Callback c) {
    onComplete_ = std::move(c);
    return *this;
}
TweenSequence& TweenSequence::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}
TweenSequence& TweenSequence::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

void TweenSequence::Play() {
    if (killed_ || complete_ || playing_) return;
    playing_ = true;
    TweenRunner::Add(shared_from_this());
    if (!started_) {
        started_ = true;
        if (onStart_) onStart_();
        // Applies the steps at time 0 at once instead of a frame later; a resumed sequence skips
        // this because started_ is still set.
        if (!killed_) Advance(elapsed_);
    }
}

void TweenSequence::Pause() { playing_ = false; }

void TweenSequence::Restart() {
    if (killed_) return;
    elapsed_ = 0.f;
    complete_ = false;
    started_ = false;
    playing_ = false;
    for (Step& s : steps_) s.done = s.begun = false;
    Play();
}

void TweenSequence::Kill(bool complete) {
    if (killed_) return;
    if (complete && !complete_) {
        Advance(duration_);
        if (killed_) return;
        // Set before the callback, so a nested Kill(true) from it does not complete a second time.
        complete_ = true;
        if (onComplete_) onComplete_();
    }
    killed_ = true;
    playing_ = false;
}

void TweenSequence::Complete() {
    if (killed_ || complete_) return;
    if (!started_) {
        started_ = true;
        if (onStart_) onStart_();
    }
    Advance(duration_);
    Finish();
}

void TweenSequence::Tick(float dt) {
    if (!playing_ || killed_) return;
    Advance(std::min(duration_, elapsed_ + std::max(0.f, dt)));
    if (killed_) return;
    if (onUpdate_) onUpdate_();
    if (!killed_ && elapsed_ >= duration_) Finish();
}

void TweenSequence::Advance(float to) {
    elapsed_ = to;
    // Steps in the order they were added; a callback may kill the sequence.
    for (std::size_t i = 0; i < steps_.size() && !killed_; ++i) {
        Step& s = steps_[i];
        if (s.done || to < s.start) continue;
        if (s.callback) {
            s.done = true;
            // Runs a copy: a callback that adds steps may reallocate steps_ and with it destroy
            // the stored function.
            auto cb = s.callback;
            cb();
            continue;
        }
        // At 2, a step from 1 lasting 4 gets 0.25; a zero duration would divide by zero, so it
        // goes straight to 1.
        float p = s.duration > 0.f ? std::clamp((to - s.start) / s.duration, 0.f, 1.f) : 1.f;
        s.begun = true;
        if (p >= 1.f) s.done = true;
        if (s.apply) s.apply(s.ease ? s.ease(p) : p);
    }
}

void TweenSequence::Finish() {
    // The state is settled before the callback, so with auto-kill off it can call Restart.
    playing_ = false;
    complete_ = true;
    if (autoKill_) killed_ = true;
    if (onComplete_) {
        auto cb = onComplete_;
        cb();
    }
}

// ---- runner ----

void TweenRunner::Add(std::shared_ptr<TweenSequence> sequence) {
    Ref<TweenRunner>& ref = RunnerRef();
    if (!ref) {
        if (!World::HasCurrent()) return;
        GameObject* go = World::Current().CreateGameObject("TweenRunner");
        World::Current().DontDestroyOnLoad(go);
        ref = Ref<TweenRunner>(go->AddComponent<TweenRunner>());
    }
    auto& list = ref->sequences_;
    // A paused sequence stays listed until the next Update drops it, so one resumed before that
    // must not be listed twice and ticked double.
    if (std::find(list.begin(), list.end(), sequence) == list.end()) list.push_back(std::move(sequence));
}

std::size_t TweenRunner::PlayingCount() {
    Ref<TweenRunner>& ref = RunnerRef();
    if (!ref) return 0;
    return static_cast<std::size_t>(
        std::count_if(ref->sequences_.begin(), ref->sequences_.end(), [](const auto& s) { return s->IsPlaying(); }));
}

void TweenRunner::Update() {
    // Sequences started during this pass wait for the next frame.
    auto live = sequences_;
    for (auto& s : live) s->Tick(s->ignoreTimeScale() ? Time::unscaledDeltaTime() : Time::deltaTime());
    std::erase_if(sequences_, [](const auto& s) { return s->IsKilled() || !s->IsPlaying(); });
}

void TweenRunner::OnDestroy() {
    sequences_.clear();
    if (RunnerRef().raw() == this) RunnerRef() = Ref<TweenRunner>();
}

}  // namespace engine::ui
