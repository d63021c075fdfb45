#pragma once
// Streams one clip from its file: a decoder thread keeps a small read-ahead of decoded blocks that the
// mixer takes from. Seeking drops the read-ahead; looping continues from the start of the file.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::audio {

class AudioClip;
class SoundFile;

class StreamReader {
public:
    static constexpr std::int64_t kBlockFrames = 2048;
    static constexpr int kBlocks = 12;  // about half a second of read-ahead at 48 kHz
    // The read-ahead for a reader that waits (a device that follows the frame clock, faster than real time):
    // about 1.4 s at 48 kHz, taken half at a time, so the decoder runs on while the reader works and the two
    // threads meet once per 0.7 s of sound instead of once per quarter. Deeper would decode more of a song
    // that stops early for nothing.
    static constexpr int kWaitingBlocks = 32;
    // A primed stream (a song opened while the play is being set up) may run this far ahead of its waiting
    // reader, about 45 s at 48 kHz (16 MB of stereo): the set-up then costs the song's decode no time, and the
    // decoder never stands still while its reader catches up on that lead.
    static constexpr int kPrimedBlocks = 1024;

    // Opens the clip's file and starts decoding from frame 0. Null with error set when the file can't be read.
    // `waitingReader`: the reader will wait for data (Read with wait), so the deep read-ahead is kept.
    // `primed`: opened ahead of its reader (a waiting one), so it decodes up to kPrimedBlocks ahead.
    static std::shared_ptr<StreamReader> Open(const AudioClip& clip, std::string& error, bool waitingReader = false,
                                              bool primed = false);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    int channels() const { return channels_; }

    // Mixer side. Decodes from frame on: a frame inside the read-ahead keeps what follows it, any other drops
    // the read-ahead.
    void Seek(std::int64_t frame);
    void SetLoop(bool loop);
    // Copies up to frames frames of the stream in order. With wait, blocks until data is there or the stream
    // has ended (the non-real-time device uses this to stay deterministic); without, returns what is ready.
    // A null interleaved passes over the frames in the same way without copying them (nobody hears them).
    std::int64_t Read(float* interleaved, std::int64_t frames, bool wait);
    // The decoder reached the end (not looping) and every decoded frame has been read.
    bool Ended() const;
    // Frames decoded and not yet read.
    std::int64_t bufferedFrames() const;

private:
    struct Block {
        std::vector<float> data;
        std::int64_t start = 0;   // the file's frame of the block's first
        std::int64_t frames = 0;
        std::int64_t offset = 0;  // frames already taken
        std::uint64_t epoch = 0;
    };

    StreamReader(std::unique_ptr<SoundFile> file, int channels, int blocks, int depth);
    void Run();
    // Moves the read position to `frame` when it lies in the ready blocks, one stretch of the file.
    bool SkipWithinReadAheadLocked(std::int64_t frame);

    std::unique_ptr<SoundFile> file_;  // touched only by the decoder thread once it runs
    std::int64_t decodeFrame_ = 0;     // the file's next frame; the decoder thread's
    int channels_;
    std::deque<Block> blocks_;  // made as the read-ahead first needs them; a deque keeps them in place
    std::vector<Block*> free_;
    std::deque<Block*> ready_;  // oldest first
    std::size_t maxBlocks_;     // what a waiting reader's wake-up is measured against
    std::size_t depth_;         // ready blocks the decoder fills up to
    // Ready blocks a waiting reader wants before it is woken; one unless a reader waits.
    std::size_t wanted_ = 1;

    mutable std::mutex mutex_;
    std::condition_variable decoderWake_;
    std::condition_variable dataReady_;
    std::uint64_t epoch_ = 0;
    bool seekPending_ = false;
    std::int64_t seekFrame_ = 0;
    bool rewindPending_ = false;
    bool loop_ = false;
    bool eof_ = false;
    bool quit_ = false;
    std::thread thread_;
};

}  // namespace engine::audio
