#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/StreamReader.h"
#include "engine/audio/testing/ToneFiles.h"

namespace engine::audio {
namespace {

using testing::AllToneFormats;
using testing::TempDir;
using testing::WriteTone;

double Rms(const std::vector<float>& s, int channels, int channel) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = static_cast<size_t>(channel); i < s.size(); i += static_cast<size_t>(channels), ++n) sum += s[i] * s[i];
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

void Truncate(const std::string& path, double keep) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size() * keep));
}

// Clips decoded on first use (as for a device nobody hears) for the guard's life.
struct DecodedOnFirstUse {
    DecodedOnFirstUse() { AudioClip::SetDecodeOnFirstUse(true); }
    ~DecodedOnFirstUse() { AudioClip::SetDecodeOnFirstUse(false); }
};

class DecodeEachFormat : public ::testing::TestWithParam<testing::ToneFormat> {};

TEST_P(DecodeEachFormat, DecodesWholeAndStreamedAlike) {
    const auto fmt = GetParam();
    TempDir dir;
    const std::string path = dir.File(std::string("tone") + fmt.extension);
    ASSERT_TRUE(WriteTone(path, fmt.format, 0.5)) << "libsndfile cannot write " << fmt.name;

    auto whole = AudioClip::Load(path, AudioClipLoadType::DecompressOnLoad);
    ASSERT_TRUE(whole) << whole.error;
    const AudioClip& clip = *whole.clip;
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frequency(), 44100);
    EXPECT_EQ(clip.name(), "tone");
    EXPECT_FALSE(clip.isStreamed());
    // Lossy coders pad the start; the length stays within a few coder frames.
    EXPECT_NEAR(static_cast<double>(clip.samples()), 22050.0, fmt.format & SF_FORMAT_MPEG ? 3000.0 : 1.0);
    EXPECT_NEAR(clip.length(), 0.5f, 0.07f);
    // The tone is 0.5 (left) and 0.25 (right) full scale: RMS a/√2.
    EXPECT_NEAR(Rms(clip.data(), 2, 0), 0.5 / std::sqrt(2.0), 0.04);
    EXPECT_NEAR(Rms(clip.data(), 2, 1), 0.25 / std::sqrt(2.0), 0.03);

    auto streamed = AudioClip::Load(path, AudioClipLoadType::Streaming);
    ASSERT_TRUE(streamed) << streamed.error;
    EXPECT_TRUE(streamed.clip->isStreamed());
    EXPECT_TRUE(streamed.clip->data().empty());
    std::string error;
    auto reader = StreamReader::Open(*streamed.clip, error);
    ASSERT_TRUE(reader) << error;
    std::vector<float> read(static_cast<size_t>(clip.samples() + 1000) * 2);
    const auto got = reader->Read(read.data(), clip.samples() + 1000, /*wait=*/true);
    EXPECT_EQ(got, clip.samples());
    read.resize(static_cast<size_t>(got) * 2);
    EXPECT_EQ(read, clip.data());
    EXPECT_TRUE(reader->Ended());

    // Decoded when first asked for: the same length from the start, the same samples then.
    DecodedOnFirstUse later;
    auto deferred = AudioClip::Load(path, AudioClipLoadType::DecompressOnLoad);
    ASSERT_TRUE(deferred) << deferred.error;
    EXPECT_FALSE(deferred.clip->isStreamed());
    EXPECT_EQ(deferred.clip->samples(), clip.samples());
    EXPECT_EQ(deferred.clip->data(), clip.data());
}

// A primed stream for a reader that waits (the frame-clocked device) lets the decoder run far ahead of it, past
// the depth of a stream its reader opens itself, and the reader still gets every frame in order when it takes
// them in small steps across many wake-ups.
TEST(StreamReaderTest, AWaitingReaderIsDecodedFarAheadAndGetsEveryFrame) {
    TempDir dir;
    const std::string path = dir.File("long.flac");
    constexpr int kRate = 8000;
    ASSERT_TRUE(WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 12.0, 1, kRate));
    auto whole = AudioClip::Load(path, AudioClipLoadType::DecompressOnLoad);
    auto streamed = AudioClip::Load(path, AudioClipLoadType::Streaming);
    ASSERT_TRUE(whole && streamed);
    const std::int64_t frames = whole.clip->samples();
    ASSERT_GT(frames, StreamReader::kWaitingBlocks * StreamReader::kBlockFrames);
    ASSERT_LT(frames, StreamReader::kPrimedBlocks * StreamReader::kBlockFrames);

    std::string error;
    constexpr std::int64_t kDepth = StreamReader::kWaitingBlocks * StreamReader::kBlockFrames;
    auto unprimed = StreamReader::Open(*streamed.clip, error, /*waitingReader=*/true);
    ASSERT_TRUE(unprimed) << error;
    for (int i = 0; i < 10000 && unprimed->bufferedFrames() < kDepth; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(unprimed->bufferedFrames(), kDepth);
    unprimed.reset();

    auto reader = StreamReader::Open(*streamed.clip, error, /*waitingReader=*/true, /*primed=*/true);
    ASSERT_TRUE(reader) << error;
    // Nothing is read yet: the decoder fills the deep read-ahead with the whole file.
    for (int i = 0; i < 10000 && reader->bufferedFrames() < frames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(reader->bufferedFrames(), frames);
    // A step forward into the read-ahead (a play starting a few frames in) keeps the rest of it.
    constexpr std::int64_t kSkipped = StreamReader::kBlockFrames + 100;
    reader->Seek(kSkipped);
    EXPECT_EQ(reader->bufferedFrames(), frames - kSkipped);

    std::vector<float> read(static_cast<size_t>(frames - kSkipped));
    std::int64_t got = 0;
    while (got < frames - kSkipped) {
        const auto n =
            reader->Read(read.data() + got, std::min<std::int64_t>(800, frames - kSkipped - got), /*wait=*/true);
        ASSERT_GT(n, 0) << "at frame " << got;
        got += n;
    }
    EXPECT_TRUE(std::equal(read.begin(), read.end(), whole.clip->data().begin() + kSkipped));
    float past = 0.f;
    EXPECT_EQ(reader->Read(&past, 1, true), 0);
    EXPECT_TRUE(reader->Ended());

    // Seeking back drops the read-ahead and decodes again from there.
    reader->Seek(frames - 100);
    std::vector<float> tail(200);
    EXPECT_EQ(reader->Read(tail.data(), 200, true), 100);
    EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 100, whole.clip->data().end() - 100));
}

// A song about to be played starts decoding before its source exists; the first source on the frame clock
// takes that reader (and its read-ahead) instead of opening the file again, and gets the song from frame 0.
TEST(StreamReaderTest, APrimedClipHandsItsReaderToTheFirstSourceOfItsKind) {
    TempDir dir;
    const std::string path = dir.File("song.flac");
    ASSERT_TRUE(WriteTone(path, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2.0, 1, 8000));
    auto whole = AudioClip::Load(path, AudioClipLoadType::DecompressOnLoad);
    auto streamed = AudioClip::Load(path, AudioClipLoadType::Streaming);
    ASSERT_TRUE(whole && streamed);
    AudioClip& clip = *streamed.clip;

    clip.PrimeStream(/*waitingReader=*/true);
    EXPECT_FALSE(clip.TakePrimedStream(/*waitingReader=*/false));  // a real-time source opens its own
    auto reader = clip.TakePrimedStream(true);
    ASSERT_TRUE(reader);
    EXPECT_FALSE(clip.TakePrimedStream(true));  // once
    std::vector<float> read(static_cast<size_t>(whole.clip->samples()));
    EXPECT_EQ(reader->Read(read.data(), whole.clip->samples(), true), whole.clip->samples());
    EXPECT_EQ(read, whole.clip->data());

    AudioEngine engine(std::make_unique<NullAudioDevice>());
    std::string error;
    ASSERT_TRUE(engine.Start(error)) << error;
    streamed.clip->PrimeStream(true);
    auto source = engine.CreateSource();
    source->SetClip(streamed.clip);
    EXPECT_FALSE(streamed.clip->TakePrimedStream(true));  // the source took it

    auto decoded = whole.clip;  // a decoded clip has nothing to prime
    decoded->PrimeStream(true);
    EXPECT_FALSE(decoded->TakePrimedStream(true));
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeEachFormat, ::testing::ValuesIn(AllToneFormats()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipLoad, RejectsFilesThatAreNotAudio) {
    TempDir dir;
    const std::string text = dir.File("notes.wav");
    std::ofstream(text) << "time,type\n1000,0\n";
    auto r = AudioClip::Load(text);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("Not an audio file: " + text), std::string::npos) << r.error;

    auto missing = AudioClip::Load(dir.File("missing.ogg"));
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Not an audio file"), std::string::npos);
}

class TruncatedFormat : public ::testing::TestWithParam<testing::ToneFormat> {};

TEST_P(TruncatedFormat, CutShortFileGivesAnError) {
    const auto fmt = GetParam();
    TempDir dir;
    const std::string path = dir.File(std::string("cut") + fmt.extension);
    ASSERT_TRUE(WriteTone(path, fmt.format, 2.0));
    Truncate(path, 0.6);
    for (auto type : {AudioClipLoadType::DecompressOnLoad, AudioClipLoadType::Streaming}) {
        auto r = AudioClip::Load(path, type);
        EXPECT_FALSE(r) << fmt.name << " load type " << static_cast<int>(type);
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    }
    // Refused at load also when the decode waits for first use.
    DecodedOnFirstUse later;
    auto r = AudioClip::Load(path, AudioClipLoadType::DecompressOnLoad);
    EXPECT_FALSE(r) << fmt.name;
    EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Formats, TruncatedFormat, ::testing::ValuesIn(AllToneFormats()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipLoad, LongClipsAreStreamedShortOnesDecoded) {
    TempDir dir;
    const std::string shortPath = dir.File("short.flac");
    const std::string longPath = dir.File("long.flac");
    ASSERT_TRUE(WriteTone(shortPath, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0, 1, 8000));
    ASSERT_TRUE(WriteTone(longPath, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, AudioClip::kStreamAboveSeconds + 1.0, 1, 8000));
    EXPECT_FALSE(AudioClip::Load(shortPath).clip->isStreamed());
    auto longClip = AudioClip::Load(longPath);
    ASSERT_TRUE(longClip);
    EXPECT_TRUE(longClip.clip->isStreamed());
    EXPECT_EQ(longClip.clip->samples(), static_cast<std::int64_t>((AudioClip::kStreamAboveSeconds + 1.0) * 8000));
}

TEST(AudioClipIds, EachClipHasItsOwnInstanceId) {
    auto a = AudioClip::FromSamples("a", {0.f, 0.f}, 1, 48000);
    auto b = AudioClip::FromSamples("b", {0.f, 0.f}, 1, 48000);
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_EQ(a->samples(), 2);
}

}  // namespace
}  // namespace engine::audio
