#pragma once
// A small time-line player: tracks that each see the time line's progress (0 to 1) while it plays, so an
// opening sequence can move the camera, fade the scenery and grow the grid together. Its time advances with
// the global frame time in Update.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class LevelEffectTimeLine : public engine::Cloneable<LevelEffectTimeLine> {
public:
    struct Track {
        std::string name;
        std::function<void(float progress)> evaluate;
    };

    float duration = 1.f;
    std::vector<Track> tracks;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Moves the time by dt seconds while playing and evaluates every track.
    void Advance(float dt);
    void Evaluate();

    void Update() override;

private:
    bool playing_ = false;
    float time_ = 0.f;
};
