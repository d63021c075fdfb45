#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/StreamReader.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace {

// Decoded frames a streaming source keeps ahead of its read position.
constexpr std::int64_t kStreamWindowFrames = 4096;

}  // namespace

AudioSource::AudioSource(AudioEngine* engine) : engine_(engine) {}

AudioSource::~AudioSource() {
    std::shared_ptr<StreamReader> stream;
    {
        auto lock = Lock();
        if (engine_) std::erase(engine_->sources_, this);
        stream = std::move(stream_);
    }
}

std::unique_lock<std::mutex> AudioSource::Lock() const {
    return engine_ ? std::unique_lock<std::mutex>(engine_->mutex_) : std::unique_lock<std::mutex>();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Open the new stream before taking the lock, so the mixing thread never waits on the file.
    std::shared_ptr<StreamReader> stream;
    if (clip && clip->isStreamed()) {
        std::string error;
        // A device that follows the frame clock waits for the stream (see Mix), so it reads far ahead.
        const bool waiting = engine_ && !engine_->realTime_;
        stream = clip->TakePrimedStream(waiting);
        if (!stream) stream = StreamReader::Open(*clip, error, waiting);
        if (!stream) Log::Error(error);
        else stream->SetLoop(loop_);
    }
    std::shared_ptr<StreamReader> old;
    std::shared_ptr<AudioClip> oldClip;
    {
        auto lock = Lock();
        oldClip = std::move(clip_);
        old = std::move(stream_);
        clip_ = std::move(clip);
        stream_ = std::move(stream);
        state_ = State::Stopped;
        pos_ = 0.0;
        ResyncLocked();
        streamStart_ = 0;
        streamFrames_ = 0;
        streamEnded_ = false;
        streamHollow_ = false;
    }
    // The old decoder thread is joined here, outside the lock.
}

void AudioSource::Play() {
    auto lock = Lock();
    if (!clip_ || (clip_->isStreamed() && !stream_)) return;
    if (state_ == State::Playing) SeekLocked(0.0);
    state_ = State::Playing;
    ResyncLocked();
}

void AudioSource::Pause() {
    auto lock = Lock();
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    ResyncLocked();  // hold at the read position
}

void AudioSource::UnPause() {
    auto lock = Lock();
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    ResyncLocked();
}

void AudioSource::Stop() {
    auto lock = Lock();
    state_ = State::Stopped;
    SeekLocked(0.0);
}

bool AudioSource::isPlaying() const {
    auto lock = Lock();
    return state_ == State::Playing;
}

bool AudioSource::isPaused() const {
    auto lock = Lock();
    return state_ == State::Paused;
}

std::int64_t AudioSource::ReportedLocked() const {
    double p = pos_;
    const double total = clip_ ? static_cast<double>(clip_->samples()) : 0.0;
    // Until the first block after a change the position is where the next block will start.
    if (state_ == State::Playing && engine_ && engine_->realTime_ && clock_.synced()) {
        // The nudge keeps rounding of the steady clock from costing a whole frame when truncated.
        p = clock_.Read(engine_->Now()) - loopBase_ + 1e-6;
        // Near the end the estimate may get there a little before the mixer does.
        if (!loop_ && total > 0.0) p = std::min(p, total - 1.0);
    }
    if (total > 0.0 && (p >= total || p < 0.0)) {
        p = std::fmod(p, total);
        if (p < 0.0) p += total;
    }
    return static_cast<std::int64_t>(p);
}

std::int64_t AudioSource::timeSamples() const {
    auto lock = Lock();
    return ReportedLocked();
}

float AudioSource::time() const {
    auto lock = Lock();
    if (!clip_ || clip_->frequency() <= 0) return 0.f;
    return static_cast<float>(static_cast<double>(ReportedLocked()) / clip_->frequency());
}

void AudioSource::SetTimeSamples(std::int64_t frame) {
    auto lock = Lock();
    if (!clip_) return;
    const std::int64_t last = std::max<std::int64_t>(0, clip_->samples() - 1);
    SeekLocked(static_cast<double>(std::clamp<std::int64_t>(frame, 0, last)));
}

void AudioSource::SetTime(float seconds) {
    auto lock = Lock();
    if (!clip_ || clip_->frequency() <= 0 || !std::isfinite(seconds)) return;
    const double last = static_cast<double>(std::max<std::int64_t>(0, clip_->samples() - 1));
    SeekLocked(std::clamp(static_cast<double>(seconds) * clip_->frequency(), 0.0, last));
}

void AudioSource::ResyncLocked() {
    clock_.Reset();
    loopBase_ = 0.0;
}

void AudioSource::SeekLocked(double frame) {
    pos_ = frame;
    ResyncLocked();
    if (stream_) {
        const auto start = static_cast<std::int64_t>(frame);
        // Nothing taken from the decoder since it was at this frame: keep its read-ahead.
        if (start == streamStart_ && streamFrames_ == 0 && !streamEnded_) return;
        stream_->Seek(start);
        streamStart_ = start;
        streamFrames_ = 0;
        streamEnded_ = false;
        streamHollow_ = false;
    }
}

void AudioSource::SetVolume(float volume) {
    auto lock = Lock();
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void AudioSource::SetPitch(float pitch) {
    auto lock = Lock();
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.f, 3.f) : 1.f;
}

void AudioSource::SetLoop(bool loop) {
    auto lock = Lock();
    loop_ = loop;
    if (stream_) stream_->SetLoop(loop);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    auto lock = Lock();
    group_ = group;
}

void AudioSource::FinishLocked() {
    state_ = State::Stopped;
    SeekLocked(0.0);
}

bool AudioSource::FetchStream(std::int64_t needUpTo, bool wait, bool hollow) {
    const int ch = stream_->channels();
    if (hollow) streamHollow_ = true;
    // Drop what lies behind the read position.
    const std::int64_t keepFrom = std::max(streamStart_, static_cast<std::int64_t>(pos_));
    const std::int64_t drop = std::min(keepFrom - streamStart_, streamFrames_);
    if (drop > 0) {
        if (!streamHollow_)
            std::memmove(streamBuf_.data(), streamBuf_.data() + drop * ch,
                         static_cast<size_t>((streamFrames_ - drop) * ch) * sizeof(float));
        streamStart_ += drop;
        streamFrames_ -= drop;
    }
    const std::int64_t capacity = std::max(kStreamWindowFrames, needUpTo - streamStart_);
    if (static_cast<std::int64_t>(streamBuf_.size()) < capacity * ch) streamBuf_.resize(static_cast<size_t>(capacity * ch));
    while (streamStart_ + streamFrames_ < needUpTo) {
        const std::int64_t want = capacity - streamFrames_;
        const std::int64_t got = stream_->Read(hollow ? nullptr : streamBuf_.data() + streamFrames_ * ch, want, wait);
        streamFrames_ += got;
        if (got == 0) {
            if (stream_->Ended()) streamEnded_ = true;
            break;
        }
        if (!wait) break;
    }
    return streamStart_ + streamFrames_ >= needUpTo;
}

int AudioSource::PassOver(int i, int frames, double step, double until) {
    // A whole-frame position moving one frame a step lands on whole frames: the steps add up exactly.
    if (step == 1.0 && pos_ == std::floor(pos_) && pos_ < until && pos_ < 0x1p52) {
        const double left = std::ceil(until - pos_);
        const int n = left < static_cast<double>(frames - i) ? static_cast<int>(left) : frames - i;
        pos_ += n;
        return i + n;
    }
    while (i < frames && pos_ < until) {
        pos_ += step;
        ++i;
    }
    return i;
}

void AudioSource::Mix(float* stereo, int frames, int deviceRate, bool wait) {
    if (!clip_ || clip_->frequency() <= 0) return;
    const int ch = clip_->channels();
    const std::int64_t total = clip_->samples();
    const double step = static_cast<double>(pitch_) * clip_->frequency() / deviceRate;
    const float vol = volume_;
    if (engine_->realTime_) clock_.Report(engine_->renderTime_, pos_ + loopBase_, step * deviceRate * engine_->pace_.pace());
    bool finished = false;

    if (!stream_) {
        // Unheard, no sample is read (a clip decoded on first use stays undecoded).
        const float* data = stereo ? clip_->data().data() : nullptr;
        if (total <= 0) {
            FinishLocked();
            return;
        }
        for (int i = 0; i < frames; ++i) {
            if (!stereo) {
                // Unheard: run on to the clip's end, in the same steps.
                const auto end = static_cast<double>(total);
                i = PassOver(i, frames, step, end);
                if (i == frames) break;
            }
            if (pos_ >= static_cast<double>(total)) {
                if (!loop_) {
                    finished = true;
                    break;
                }
                pos_ -= static_cast<double>(total);
                loopBase_ += static_cast<double>(total);
            }
            const auto idx = static_cast<std::int64_t>(pos_);
            const auto frac = static_cast<float>(pos_ - static_cast<double>(idx));
            std::int64_t next = idx + 1;
            if (next >= total) next = loop_ ? 0 : idx;
            if (stereo) {
                const float* a = data + idx * ch;
                const float* b = data + next * ch;
                const float l = a[0] + (b[0] - a[0]) * frac;
                const float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
                stereo[2 * i] += l * vol;
                stereo[2 * i + 1] += r * vol;
            }
            pos_ += step;
        }
    } else {
        if (stereo && streamHollow_) {
            // Heard again after frames passed unheard: decode again from the read position.
            const auto at = static_cast<std::int64_t>(pos_);
            stream_->Seek(total > 0 ? at % total : at);
            streamStart_ = at;
            streamFrames_ = 0;
            streamEnded_ = false;
            streamHollow_ = false;
        }
        for (int i = 0; i < frames; ++i) {
            if (!stereo) {
                // Unheard: run on to where the next frame needs more decoded data, in the same steps.
                const auto ready = static_cast<double>(streamStart_ + streamFrames_ - 1);
                i = PassOver(i, frames, step, ready);
                if (i == frames) break;
            }
            const auto idx = static_cast<std::int64_t>(pos_);
            if (idx + 1 >= streamStart_ + streamFrames_ && !streamEnded_) FetchStream(idx + 2, wait, !stereo);
            const std::int64_t avail = streamStart_ + streamFrames_;
            if (idx >= avail) {
                if (streamEnded_) finished = true;
                break;  // at the end, or the decoder has not caught up: the rest of the block stays silent
            }
            if (stereo) {
                const auto frac = static_cast<float>(pos_ - static_cast<double>(idx));
                const float* a = streamBuf_.data() + (idx - streamStart_) * ch;
                const float* b = idx + 1 < avail ? a + ch : a;
                const float l = a[0] + (b[0] - a[0]) * frac;
                const float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
                stereo[2 * i] += l * vol;
                stereo[2 * i + 1] += r * vol;
            }
            pos_ += step;
        }
    }
    if (finished) FinishLocked();
}

}  // namespace engine::audio
