/*
 * Turns a sound file or a vector of samples into a clip that holds its samples, decodes them at
 * the first data() call, or keeps only a path for StreamReader. Load decodes a file whole, or at
 * least its end, before it returns a clip, so a cut file gives an error instead. PrimeStream parks
 * one reader in the clip until TakePrimedStream moves it out.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/audio/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/audio/StreamReader.h"

namespace engine::audio {
namespace {

// Reads every frame of an open file; a short read means the data was cut or damaged.
bool ReadWhole(SoundFile& file, const std::string& path, std::vector<float>& out, std::int64_t& frames,
               std::string& error) {
    const int ch = file.info().channels;
    constexpr std::int64_t kChunk = 8192;
    out.clear();
    // The header's length is only a hint: a damaged one may claim anything, so reserve at most a minute.
    constexpr std::int64_t kMaxReserveFrames = 60 * 48000;
    if (file.info().frames > 0) out.reserve(static_cast<size_t>(std::min(file.info().frames, kMaxReserveFrames) * ch));
    frames = 0;
    for (;;) {
        // Room for a full chunk is made before the read and trimmed after the loop. 20000 frames
        // arrive as 8192, 8192 and 3616; 16384 frames need a third read that returns 0.
        out.resize(static_cast<size_t>((frames + kChunk) * ch));
        const std::int64_t n = file.Read(out.data() + frames * ch, kChunk);
        frames += n;
        if (n < kChunk) break;
    }
    out.resize(static_cast<size_t>(frames * ch));
    out.shrink_to_fit();
    if (file.failed() || file.IsShort(frames)) {
        error = SoundFile::CutShortMessage(path);
        out.clear();
        return false;
    }
    return true;
}

// A streamed file is checked up front by decoding its last stretch, so a cut file fails at load time
// rather than partway through the song.
bool TailIsWhole(SoundFile& file) {
    const SoundInfo& info = file.info();
    // An estimate can miss the real end, so the window widens with the length: 1000000 estimated
    // frames give 54096 and a start at 945904. A file shorter than its window is read from frame
    // 0.
    const std::int64_t tail = info.estimatedLength ? info.frames / 20 + 4096 : 4096;
    const std::int64_t start = info.frames > tail ? info.frames - tail : 0;
    if (!file.Seek(start)) return false;
    std::vector<float> buf(static_cast<size_t>(4096 * info.channels));
    // Counting from the seek position makes the total comparable with the whole file's length.
    std::int64_t got = start;
    for (;;) {
        const std::int64_t n = file.Read(buf.data(), 4096);
        got += n;
        if (n == 0) break;
    }
    return !file.failed() && !file.IsShort(got);
}

}  // namespace

namespace {
std::atomic<bool> decodeOnFirstUse{false};
}

void AudioClip::SetDecodeOnFirstUse(bool on) { decodeOnFirstUse.store(on); }

int AudioClip::NextInstanceId() {
    static std::atomic<int> next{1};
    return next.fetch_add(1);
}

ClipLoadResult AudioClip::Load(const std::string& path) {
    std::string error;
    auto file = SoundFile::Open(path, error);
    if (!file) return {nullptr, error};
    const double seconds = static_cast<double>(file->info().frames) / file->info().sampleRate;
    file.reset();
    // The comparison is strict: 882000 frames at 44100 Hz are exactly 20 seconds and still decode.
    return Load(path, seconds > kStreamAboveSeconds ? AudioClipLoadType::Streaming
                                                    : AudioClipLoadType::DecompressOnLoad);
}

ClipLoadResult AudioClip::Load(const std::string& path, AudioClipLoadType type) {
    ClipLoadResult result;
    auto file = SoundFile::Open(path, result.error);
    if (!file) return result;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::filesystem::path(path).stem().string();
    clip->path_ = path;
    clip->instanceId_ = NextInstanceId();
    clip->channels_ = file->info().channels;
    clip->frequency_ = file->info().sampleRate;
    clip->loadType_ = type;
    // Deferring needs an exact, positive length, because samples() reports it before the decode
    // and DecodeDeferred sizes the data by it. Other files are decoded now and their frames
    // counted.
    if (type == AudioClipLoadType::DecompressOnLoad && decodeOnFirstUse.load() && !file->info().estimatedLength &&
        file->info().frames > 0) {
        // A cut file fails here all the same.
        if (!TailIsWhole(*file)) {
            result.error = SoundFile::CutShortMessage(path);
            return result;
        }
        clip->frames_ = file->info().frames;
        clip->deferred_ = true;
    } else if (type == AudioClipLoadType::DecompressOnLoad) {
        if (!ReadWhole(*file, path, clip->data_, clip->frames_, result.error)) return result;
    } else {
        if (!TailIsWhole(*file)) {
            result.error = SoundFile::CutShortMessage(path);
            return result;
        }
        clip->frames_ = file->info().frames;
    }
    result.clip = std::move(clip);
    return result;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                                  int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->instanceId_ = NextInstanceId();
    // At least one channel, as the count divides below. Five samples in two channels make 2
    // frames, and the fifth is dropped.
    clip->channels_ = channels < 1 ? 1 : channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<std::int64_t>(interleaved.size()) / clip->channels_;
    interleaved.resize(static_cast<size_t>(clip->frames_ * clip->channels_));
    clip->data_ = std::move(interleaved);
    return clip;
}

// Runs inside data()'s call_once, so it must fill data_ directly and not call data(). A failed
// decode is logged and leaves data_ empty, which the resize turns into silence of the promised
// length.
void AudioClip::DecodeDeferred() const {
    std::string error;
    std::int64_t frames = 0;
    auto file = SoundFile::Open(path_, error);
    if (!file || !ReadWhole(*file, path_, data_, frames, error)) engine::Log::Error("The sound " + path_ + " can't be decoded: " + error);
    // Sized as the length checked at load, which sources step through.
    data_.resize(static_cast<std::size_t>(frames_ * channels_), 0.f);
}

std::vector<float> AudioClip::DecodeAll(std::string& error) const {
    if (!isStreamed()) return data();
    auto file = SoundFile::Open(path_, error);
    if (!file) return {};
    std::vector<float> out;
    std::int64_t frames = 0;
    if (!ReadWhole(*file, path_, out, frames, error)) return {};
    return out;
}

void AudioClip::PrimeStream(bool waitingReader) {
    if (!isStreamed()) return;
    std::string error;
    // A failed open leaves primed_ null, so the taker just gets null. Priming again replaces the
    // earlier reader.
    primed_ = StreamReader::Open(*this, error, waitingReader, /*primed=*/true);
    primedForWaiting_ = waitingReader;
}

std::shared_ptr<StreamReader> AudioClip::TakePrimedStream(bool waitingReader) {
    // A reader of the other kind stays parked. Moving it out empties primed_, so a second call
    // returns null.
    if (!primed_ || primedForWaiting_ != waitingReader) return nullptr;
    return std::move(primed_);
}

}  // namespace engine::audio
