#pragma once
// A particle emitter as game code sees it: a start colour and play and stop. The renderer simulates and draws
// the particles; counts of plays let headless runs and tests see what was asked.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    Color startColor = Color::White();

    void Play() {
        playing_ = true;
        ++playCount_;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return playCount_; }

private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace engine
