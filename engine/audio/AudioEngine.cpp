/*
 * Mixes playing sources and voice streams into the stereo blocks a device pulls. In Render a
 * source goes to its group's buffer or the direct one; groups are filtered, scaled and summed, the
 * listener volume is applied, voices are added, the optional limiter runs and the result enters a
 * ring of recent output. Pass moves playback on without mixing. mutex_ guards this state between
 * the device and the main thread, and the source and voice lists hold plain pointers that own
 * nothing.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Voices.h"

namespace engine::audio {
namespace {

AudioEngine* g_main = nullptr;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Members are initialised in the order the header declares them, so device_ must stay ahead of the
// values read from it, and mutex_ ahead of the mixer that is given it. The device parameter is
// already moved from by then.
AudioEngine::AudioEngine(std::unique_ptr<AudioDevice> device, const MixerSettings& mixer)
    : device_(std::move(device)),
      sampleRate_(device_->sampleRate()),
      bufferFrames_(device_->bufferFrames()),
      realTime_(device_->realTime()),
      mixer_(std::make_unique<AudioMixer>(mixer, mutex_, sampleRate_)),
      history_(static_cast<size_t>(kOutputHistoryFrames) * 2, 0.f),
      pace_(sampleRate_),
      limiter_(sampleRate_),
      limitOutput_(mixer.limitOutput),
      clock_(SteadySeconds) {
    direct_.resize(static_cast<size_t>(bufferFrames_) * 2);
    for (auto& g : mixer_->groups_) g->buffer_.resize(static_cast<size_t>(bufferFrames_) * 2);
}

AudioEngine::~AudioEngine() {
    // The device stops before the lock is taken, since a block still in Render needs mutex_ to
    // finish. Sources and voice streams that outlive the engine then have their pointer to it
    // cleared.
    Stop();
    if (g_main == this) g_main = nullptr;
    std::lock_guard lock(mutex_);
    for (AudioSource* s : sources_) s->engine_ = nullptr;
    for (VoiceStream* v : voiceStreams_) v->engine_ = nullptr;
}

AudioEngine* AudioEngine::Main() { return g_main; }
void AudioEngine::SetMain(AudioEngine* engine) { g_main = engine; }

bool AudioEngine::Start(std::string& error) {
    if (started_) return true;
    started_ = device_->Start(*this, error);
    return started_;
}

void AudioEngine::Stop() {
    if (!started_) return;
    device_->Stop();
    started_ = false;
}

void AudioEngine::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    // clamp would let NaN through, so a volume that isn't finite becomes 1.
    listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

float AudioEngine::listenerVolume() const {
    std::lock_guard lock(mutex_);
    return listenerVolume_;
}

std::shared_ptr<AudioSource> AudioEngine::CreateSource() {
    std::shared_ptr<AudioSource> s(new AudioSource(this));
    // push_back may move the list's storage, so it must not run while Render walks it.
    std::lock_guard lock(mutex_);
    sources_.push_back(s.get());
    return s;
}

std::shared_ptr<VoiceStream> AudioEngine::CreateVoiceStream(int maxPlayers) {
    std::shared_ptr<VoiceStream> v(new VoiceStream(this, maxPlayers));
    std::lock_guard lock(mutex_);
    voiceStreams_.push_back(v.get());
    return v;
}

void AudioEngine::Update(float unscaledDeltaTime) {
    // Called without the lock: Advance may lead to Render, which takes mutex_ itself.
    if (started_) device_->Advance(unscaledDeltaTime);
}

void AudioEngine::Render(float* out, int frames) {
    std::lock_guard lock(mutex_);
    const size_t n = static_cast<size_t>(frames) * 2;
    std::fill(out, out + n, 0.f);
    if (direct_.size() < n) direct_.resize(n);
    std::fill(direct_.begin(), direct_.begin() + static_cast<std::ptrdiff_t>(n), 0.f);
    for (auto& g : mixer_->groups_) {
        if (g->buffer_.size() < n) g->buffer_.resize(n);
        std::fill(g->buffer_.begin(), g->buffer_.begin() + static_cast<std::ptrdiff_t>(n), 0.f);
    }
    renderTime_ = Now();
    // Positions move on between blocks at the pace the device really takes frames, not its nominal one.
    if (realTime_) pace_.Block(renderTime_, renderedFrames_);
    // A device that follows the frame clock may block for streamed data; a real-time one must not.
    const bool wait = !realTime_;
    for (AudioSource* s : sources_) {
        if (s->state_ != AudioSource::State::Playing) continue;
        s->Mix(s->group_ ? s->group_->buffer_.data() : direct_.data(), frames, sampleRate_, wait);
    }
    for (auto& g : mixer_->groups_) {
        float* buf = g->buffer_.data();
        // The filter runs even when the group's gain is 0, so its state keeps following the signal
        // until the volume comes back.
        if (g->hasLowPass_) g->lowPass_.Process(buf, frames);
        const float gain = AudioMixer::DbToGain(g->volumeDb_);
        if (gain <= 0.f) continue;
        for (size_t i = 0; i < n; ++i) out[i] += buf[i] * gain;
    }
    // Voices are mixed in after this line, which is how they bypass the listener volume; the
    // limiter still sees them.
    for (size_t i = 0; i < n; ++i) out[i] = (out[i] + direct_[i]) * listenerVolume_;
    for (VoiceStream* v : voiceStreams_) v->Mix(out, frames);
    if (limitOutput_) limiter_.Process(out, frames);

    for (int i = 0; i < frames; ++i) {
        history_[static_cast<size_t>(historyWrite_) * 2] = out[2 * i];
        history_[static_cast<size_t>(historyWrite_) * 2 + 1] = out[2 * i + 1];
        historyWrite_ = (historyWrite_ + 1) % kOutputHistoryFrames;
    }
    historySilent_ = false;
    renderedFrames_ += frames;
}

void AudioEngine::Pass(int frames) {
    std::lock_guard lock(mutex_);
    renderTime_ = Now();
    if (realTime_) pace_.Block(renderTime_, renderedFrames_);
    const bool wait = !realTime_;
    for (AudioSource* s : sources_)
        if (s->state_ == AudioSource::State::Playing) s->Mix(nullptr, frames, sampleRate_, wait);
    for (VoiceStream* v : voiceStreams_) v->Mix(nullptr, frames);
    if (!historySilent_) {
        std::fill(history_.begin(), history_.end(), 0.f);
        historySilent_ = true;
    }
    // The position moves on even over zeros, so a later Render writes where it would have. 4000
    // plus 1000 frames wraps to 904, and the 64-bit sum leaves room for a large step.
    historyWrite_ = static_cast<int>((historyWrite_ + static_cast<std::int64_t>(frames)) % kOutputHistoryFrames);
    renderedFrames_ += frames;
}

std::int64_t AudioEngine::renderedFrames() const {
    std::lock_guard lock(mutex_);
    return renderedFrames_;
}

double AudioEngine::devicePace() const {
    std::lock_guard lock(mutex_);
    return pace_.pace();
}

void AudioEngine::GetOutputData(float* out, int n, int channel) const {
    std::lock_guard lock(mutex_);
    n = std::clamp(n, 0, kOutputHistoryFrames);
    const int c = channel == 1 ? 1 : 0;
    // Adding the ring's size keeps the index from going negative: with historyWrite_ at 100 and n
    // at 512 it starts at 3684, wraps after 4095 and ends at 99, the newest frame.
    int idx = (historyWrite_ - n + kOutputHistoryFrames) % kOutputHistoryFrames;
    for (int i = 0; i < n; ++i) {
        out[i] = history_[static_cast<size_t>(idx) * 2 + static_cast<size_t>(c)];
        idx = (idx + 1) % kOutputHistoryFrames;
    }
}

void AudioEngine::GetSpectrumData(float* out, int bins, int channel, FFTWindow window) const {
    int b = 64;
    while (b < bins && b < 8192) b <<= 1;
    // Only powers of two from 64 to 2048 pass: 100 fails because b stops at 128, and 4096 would
    // need 8192 frames of history.
    if (b != bins || 2 * bins > kOutputHistoryFrames) {
        std::fill(out, out + std::max(bins, 0), 0.f);
        return;
    }
    {
        // Nothing was mixed (an unheard device): silence has an empty spectrum.
        std::lock_guard lock(mutex_);
        if (historySilent_) {
            std::fill(out, out + bins, 0.f);
            return;
        }
    }
    // The lock is released by now, as GetOutputData takes the same non-recursive mutex.
    std::vector<float> samples(static_cast<size_t>(2 * bins));
    GetOutputData(samples.data(), 2 * bins, channel);
    ComputeSpectrum(samples.data(), bins, window, out);
}

void AudioEngine::SetClockForTesting(std::function<double()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

// Takes no lock because Render and Pass call it with mutex_ held; for the same reason a
// replacement clock must not call engine methods that lock.
double AudioEngine::Now() const { return clock_(); }

}  // namespace engine::audio
