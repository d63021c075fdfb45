#pragma once
// The game's sound effects, each made from oscillators, noise and envelopes and shaped for its job: hits that
// peak within a few milliseconds and stop short so fast runs of notes stay apart, a soft dull miss, explosions
// with a low body, bright stings for the full combo and the continue, short quiet interface clicks.
#include <string>
#include <vector>

namespace sfxsynth {

// Effects are mono at this rate: enough for what they hold, and small on disk.
constexpr int kEffectRate = 22050;

struct Effect {
    std::string name;           // file name without extension, as the game loads it
    std::vector<float> samples; // mono, peak at most 1
};

std::vector<Effect> BuiltInEffects();

// The lobby music: a few bars that loop without a seam, mono at the song synthesiser's rate.
std::vector<float> LobbyLoop();

}  // namespace sfxsynth
