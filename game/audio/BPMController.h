#pragma once
// The beat clock: turns the game clock into a phase inside the current beat for everything that pulses with the
// music, and keeps a 64-value spectrum of the audio being heard for the spectrum widgets.
#include <functional>
#include <vector>

#include "engine/audio/Spectrum.h"
#include "engine/core/Injector.h"
#include "framework/GameSystem/LifeCycles.h"

class AudioController;
namespace engine::audio {
class AudioSourceComponent;
}

class BPMController : public ZelkorGames::GameSystem::SceneLifeCycle {
public:
    static constexpr int kSpectrumSize = 64;

    static inline float BPM = 0.f;
    static inline float BPMFreshHold = 128.f;
    static inline float BPMProgress = 0.f;
    int lastIndex = 0;
    AudioController* audioController = nullptr;
    // The play's game clock (seconds; negative during the count-in). The beat runs once it is set.
    std::function<float()> gameClock;
    engine::audio::FFTWindow FFTWindow = engine::audio::FFTWindow::Blackman;
    std::vector<float> spectrum = std::vector<float>(kSpectrumSize, 0.f);

    // Halves the tempo until it is at most BPMFreshHold.
    static void SetBPM(float bpm);
    const std::vector<float>& GetSpectrum() const { return spectrum; }
    engine::audio::AudioSourceComponent* musicAudioSource();

    void Init() override {}
    void OnBeat() {}
    void Update() override;
    void VisitInjections(engine::Injector& injector) override { injector.Field(audioController); }

private:
    engine::audio::AudioSourceComponent* _musicAudioSource = nullptr;
};
