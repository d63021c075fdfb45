#pragma once
// The beat clock: turns the game clock into a phase inside the current beat for everything that pulses with the
// music, and keeps a 64-value spectrum of the audio being heard for the spectrum widgets.
#include <functional>
#include <vector>

#include "engine/audio/Spectrum.h"
#include "engine/core/Injector.h"
#include "framework/GameSystem/LifeCycles.h"

class AudioController;
class MainGamePlayData;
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
    MainGamePlayData* mainGamePlayData = nullptr;
    // The clock the beat follows (seconds; negative during the count-in): the play's game clock unless set.
    // The beat runs once either is there.
    std::function<float()> gameClock;
    engine::audio::FFTWindow FFTWindow = engine::audio::FFTWindow::Blackman;
    std::vector<float> spectrum = std::vector<float>(kSpectrumSize, 0.f);

    // Halves the tempo until it is at most BPMFreshHold.
    static void SetBPM(float bpm);
    const std::vector<float>& GetSpectrum() const { return spectrum; }
    engine::audio::AudioSourceComponent* musicAudioSource();

    // The beat clock of the scene (the last one created), for widgets that are not handed one.
    static BPMController* Main() { return main_.get(); }

    void Awake() override { main_ = engine::Ref<BPMController>(this); }
    void Init() override {}
    void OnBeat() {}
    // After the frame's routines have moved the play clock; the camera, created after it, reads this frame's beat.
    void LateUpdate() override;
    void VisitInjections(engine::Injector& injector) override;

private:
    static inline engine::Ref<BPMController> main_;
    engine::audio::AudioSourceComponent* _musicAudioSource = nullptr;
};
