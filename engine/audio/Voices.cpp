/*
 * Resamples clips to one rate as interleaved stereo and mixes the players that sound them. Create
 * does the conversion up front, so Mix only has to scale and add samples. Play and Mix share the
 * player list under the engine's mutex: Play takes it itself, while Mix expects its caller to hold
 * it. A player's playing flag goes only from true to false, and that is what lets both drop
 * finished players from the list.
 */
#include "engine/audio/Voices.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"

namespace engine::audio {

std::shared_ptr<const VoiceClip> VoiceClip::Create(const AudioClip& clip, int sampleRate, std::string& error) {
    std::vector<float> decoded;
    const std::vector<float>* src = &clip.data();
    if (clip.isStreamed()) {
        decoded = clip.DecodeAll(error);
        // An empty decode without an error text isn't a failure; it goes on and gives a clip of
        // zero frames.
        if (decoded.empty() && !error.empty()) return nullptr;
        src = &decoded;
    }
    auto out = std::make_shared<VoiceClip>();
    const int ch = clip.channels();
    const std::int64_t inFrames = static_cast<std::int64_t>(src->size()) / std::max(ch, 1);
    if (inFrames == 0 || clip.frequency() <= 0 || sampleRate <= 0) return out;
    // Input frames passed per output frame: 24000 Hz into 48000 Hz gives 0.5, so 100 input frames
    // become 200.
    const double step = static_cast<double>(clip.frequency()) / sampleRate;
    const auto frames = static_cast<std::int64_t>(static_cast<double>(inFrames) / step);
    out->stereo_.resize(static_cast<size_t>(frames * 2));
    const float* d = src->data();
    for (std::int64_t i = 0; i < frames; ++i) {
        const double p = static_cast<double>(i) * step;
        const auto idx = static_cast<std::int64_t>(p);
        const auto frac = static_cast<float>(p - static_cast<double>(idx));
        // The last input frame has no successor, so it blends with itself. With 100 frames and
        // step 0.5, output frame 199 lies at 99.5, and 100 is clamped to 99.
        const std::int64_t next = std::min(idx + 1, inFrames - 1);
        const float* a = d + idx * ch;
        const float* b = d + next * ch;
        const float l = a[0] + (b[0] - a[0]) * frac;
        // Mono goes to both sides; channels past the second are not used.
        const float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
        out->stereo_[static_cast<size_t>(2 * i)] = l;
        out->stereo_[static_cast<size_t>(2 * i + 1)] = r;
    }
    out->frames_ = frames;
    return out;
}

VoiceStream::VoiceStream(AudioEngine* engine, int maxPlayers) : engine_(engine), maxPlayers_(std::max(1, maxPlayers)) {
    players_.reserve(static_cast<size_t>(maxPlayers_));
}

VoiceStream::~VoiceStream() {
    if (!engine_) return;
    // Leaving the list under the lock keeps the engine from mixing this stream while it goes away.
    std::lock_guard lock(engine_->mutex_);
    std::erase(engine_->voiceStreams_, this);
}

std::shared_ptr<VoicePlayer> VoiceStream::Play(std::shared_ptr<const VoiceClip> clip, float volume) {
    if (!clip) return nullptr;
    auto player = std::make_shared<VoicePlayer>(std::move(clip), volume);
    std::unique_lock<std::mutex> lock;
    if (engine_) lock = std::unique_lock<std::mutex>(engine_->mutex_);
    // Finished players leave at the next block; count only the ones still sounding.
    const auto sounding = std::count_if(players_.begin(), players_.end(), [](auto& p) { return p->isPlaying(); });
    if (sounding >= maxPlayers_) return nullptr;
    // Leaves fewer than maxPlayers_ entries, so the push below stays within the capacity reserved
    // in the constructor and doesn't reallocate.
    std::erase_if(players_, [](auto& p) { return !p->isPlaying(); });
    players_.push_back(player);
    return player;
}

int VoiceStream::activePlayers() const {
    std::unique_lock<std::mutex> lock;
    if (engine_) lock = std::unique_lock<std::mutex>(engine_->mutex_);
    return static_cast<int>(std::count_if(players_.begin(), players_.end(), [](auto& p) { return p->isPlaying(); }));
}

void VoiceStream::Mix(float* stereo, int frames) {
    for (auto& p : players_) {
        if (!p->isPlaying()) continue;
        const float vol = p->volume();
        const float* src = p->clip_->stereo().data();
        // The last block is cut to what is left: 1000 frames in blocks of 384 give 384, 384 and
        // 232.
        const std::int64_t n = std::min<std::int64_t>(frames, p->clip_->frames() - p->pos_);
        const float* s = src + p->pos_ * 2;
        if (stereo)
            for (std::int64_t i = 0; i < 2 * n; ++i) stereo[i] += s[i] * vol;
        p->pos_ += n;
        // A clip of zero frames ends here too, at its first block.
        if (p->pos_ >= p->clip_->frames()) p->playing_.store(false);
    }
    std::erase_if(players_, [](auto& p) { return !p->isPlaying(); });
}

}  // namespace engine::audio
