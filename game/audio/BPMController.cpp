/*
 * Once a clock is there, each late update refreshes the spectrum, then folds the time by the beat
 * length into a phase and a beat index.
 */
#include "game/audio/BPMController.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "game/audio/AudioController.h"
#include "game/play/MainGamePlayData.h"

void BPMController::SetBPM(float bpm) {
    BPM = bpm;
    // An infinite tempo from a damaged sheet name would never come down.
    if (!std::isfinite(BPM)) return;
    while (BPM > BPMFreshHold) BPM /= 2.f;
}

engine::audio::AudioSourceComponent* BPMController::musicAudioSource() {
    if (!_musicAudioSource && audioController) _musicAudioSource = audioController->GetMusicAudioSource();
    return _musicAudioSource;
}

void BPMController::VisitInjections(engine::Injector& injector) {
    injector.Field(audioController);
    injector.Field(mainGamePlayData);
}

void BPMController::LateUpdate() {
    if (!gameClock && !mainGamePlayData) return;
    if (auto* engine = engine::audio::AudioEngine::Main())
        engine->GetSpectrumData(spectrum.data(), kSpectrumSize, 0, FFTWindow);
    // The negated test also turns away NaN; the last phase and index then stand.
    if (!(BPM > 0.f) || !std::isfinite(BPM)) return;
    const float clock = gameClock ? gameClock() : mainGamePlayData->gameTimeCounter;
    const float beat = 60.f / BPM;
    // fmod keeps the clock's sign: at 120 bpm, -0.25 s gives phase -0.5, while floor gives index
    // -1.
    BPMProgress = std::fmod(clock, beat) / beat;
    lastIndex = static_cast<int>(std::floor(clock / beat));
}
