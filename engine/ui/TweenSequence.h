#pragma once
// Tween sequences: eased steps over time laid out on one timeline (appended one after another, joined to the
// step before, or inserted at a time), with callbacks at points of it. Each step hands its eased progress 0..1
// to an apply function that writes the value, so a sequence can drive any property. Playing sequences are
// advanced once per frame by the current world's tween runner, in game time or real time; a killed sequence
// never calls anything again.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui {

// Progress 0..1 to eased progress (which may overshoot, as back curves do). Empty: linear.
using EaseCurve = std::function<float(float)>;

class TweenSequence : public std::enable_shared_from_this<TweenSequence> {
public:
    using Apply = std::function<void(float eased)>;
    using Callback = std::function<void()>;

    static std::shared_ptr<TweenSequence> Create();

    // A step after everything added so far.
    TweenSequence& Append(float duration, Apply apply, EaseCurve ease = {});
    // A step that starts with the step added last.
    TweenSequence& Join(float duration, Apply apply, EaseCurve ease = {});
    // A step at a time of the timeline.
    TweenSequence& Insert(float at, float duration, Apply apply, EaseCurve ease = {});
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(Callback callback);
    TweenSequence& InsertCallback(float at, Callback callback);

    TweenSequence& OnStart(Callback c);
    TweenSequence& OnUpdate(Callback c);
    TweenSequence& OnComplete(Callback c);
    TweenSequence& SetIgnoreTimeScale(bool ignore);
    // On by default: a completed sequence is killed. Off, it stays and can be restarted.
    TweenSequence& SetAutoKill(bool autoKill);

    // Starts (or resumes) advancing; the first call applies the steps that start at 0.
    void Play();
    void Pause();
    // From the start again, as if new (also after it completed, when not killed).
    void Restart();
    // Stops for good; with `complete` the end state and the completion callback come first.
    void Kill(bool complete = false);
    // Jumps to the end: the end state, then the completion callback.
    void Complete();

    bool IsPlaying() const { return playing_; }
    bool IsComplete() const { return complete_; }
    bool IsKilled() const { return killed_; }
    bool IsActive() const { return !killed_; }
    float Duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }

    // Moves the timeline on by dt seconds (the runner calls it).
    void Tick(float dt);

private:
    struct Step {
        float start = 0.f;
        float duration = 0.f;
        Apply apply;
        EaseCurve ease;
        Callback callback;
        bool done = false;
        bool begun = false;
    };
    TweenSequence& Add(float at, float duration, Apply apply, EaseCurve ease, Callback callback);
    void Advance(float to);
    void Finish();

    std::vector<Step> steps_;
    float duration_ = 0.f;
    float lastStart_ = 0.f;
    float elapsed_ = 0.f;
    bool playing_ = false, started_ = false, complete_ = false, killed_ = false;
    bool ignoreTimeScale_ = false, autoKill_ = true;
    Callback onStart_, onUpdate_, onComplete_;
};

// Advances every playing sequence of its world each frame; made on first use in the current world.
class TweenRunner : public Cloneable<TweenRunner> {
public:
    static void Add(std::shared_ptr<TweenSequence> sequence);
    static std::size_t PlayingCount();
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<std::shared_ptr<TweenSequence>> sequences_;
};

}  // namespace engine::ui
