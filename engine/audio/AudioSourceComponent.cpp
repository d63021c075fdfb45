/*
 * Forwards each call to one AudioSource obtained at construction, adding a null check throughout
 * and an enabled() check on the two calls that can set it playing.
 */
#include "engine/audio/AudioSourceComponent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

namespace engine::audio {

// The engine is looked up only here, so a component built before the engine exists stays silent
// for life.
AudioSourceComponent::AudioSourceComponent() {
    if (AudioEngine* e = AudioEngine::Main()) source_ = e->CreateSource();
}

void AudioSourceComponent::SetClip(std::shared_ptr<AudioClip> clip) {
    if (source_) source_->SetClip(std::move(clip));
}
// Returned by value, since the null case has no stored pointer to refer to.
std::shared_ptr<AudioClip> AudioSourceComponent::clip() const { return source_ ? source_->clip() : nullptr; }
// A call while disabled is dropped, not remembered: enabling later does not start it.
void AudioSourceComponent::Play() {
    if (source_ && enabled()) source_->Play();
}
void AudioSourceComponent::Stop() {
    if (source_) source_->Stop();
}
void AudioSourceComponent::Pause() {
    if (source_) source_->Pause();
}
void AudioSourceComponent::UnPause() {
    if (source_ && enabled()) source_->UnPause();
}
bool AudioSourceComponent::isPlaying() const { return source_ && source_->isPlaying(); }
std::int64_t AudioSourceComponent::timeSamples() const { return source_ ? source_->timeSamples() : 0; }
float AudioSourceComponent::time() const { return source_ ? source_->time() : 0.f; }
// Call after SetClip, which moves back to the start; SetTime(2) and then Play on a stopped source
// begins at 2 s.
void AudioSourceComponent::SetTime(float seconds) {
    if (source_) source_->SetTime(seconds);
}
// Without a source, SetVolume(0.5) is lost and this still gives 1, a new source's default.
float AudioSourceComponent::volume() const { return source_ ? source_->volume() : 1.f; }
void AudioSourceComponent::SetVolume(float volume) {
    if (source_) source_->SetVolume(volume);
}
float AudioSourceComponent::pitch() const { return source_ ? source_->pitch() : 1.f; }
void AudioSourceComponent::SetPitch(float pitch) {
    if (source_) source_->SetPitch(pitch);
}
bool AudioSourceComponent::loop() const { return source_ && source_->loop(); }
void AudioSourceComponent::SetLoop(bool loop) {
    if (source_) source_->SetLoop(loop);
}
AudioMixerGroup* AudioSourceComponent::outputAudioMixerGroup() const {
    return source_ ? source_->outputAudioMixerGroup() : nullptr;
}
void AudioSourceComponent::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    if (source_) source_->SetOutputAudioMixerGroup(group);
}

// Stop also rewinds, so UnPause after re-enabling has no paused position to resume.
void AudioSourceComponent::OnDisable() { Stop(); }

}  // namespace engine::audio
