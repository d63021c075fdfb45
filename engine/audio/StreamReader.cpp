/*
 * Decodes a clip ahead of its reader on a thread of its own and hands the samples over in blocks.
 * Blocks circulate between two lists under one mutex: the decoder takes one from free_, fills it
 * with the lock released and queues it in ready_, and Read drains it and returns it to free_. Seek
 * and SetLoop don't touch the file; they leave a request that the decoder carries out before its
 * next block. An epoch number, raised by every real seek, marks a block that was being decoded
 * meanwhile as stale.
 */
#include "engine/audio/StreamReader.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundFile.h"

namespace engine::audio {

std::shared_ptr<StreamReader> StreamReader::Open(const AudioClip& clip, std::string& error, bool waitingReader,
                                                 bool primed) {
    auto file = SoundFile::Open(clip.path(), error);
    if (!file) return nullptr;
    const int channels = file->info().channels;
    std::shared_ptr<StreamReader> reader(
        new StreamReader(std::move(file), channels, waitingReader ? kWaitingBlocks : kBlocks,
                         waitingReader && primed ? kPrimedBlocks : 0));
    // The thread gets a plain pointer: a shared one would keep the reader alive from its own
    // thread, and the destructor that ends the thread would not run.
    reader->thread_ = std::thread([r = reader.get()] { r->Run(); });
    return reader;
}

// The depth is at least the block count, so passing 0 means no extra read-ahead.
StreamReader::StreamReader(std::unique_ptr<SoundFile> file, int channels, int blocks, int depth)
    : file_(std::move(file)),
      channels_(channels),
      maxBlocks_(static_cast<std::size_t>(blocks)),
      depth_(static_cast<std::size_t>(std::max(blocks, depth))) {
    free_.reserve(maxBlocks_);
}

StreamReader::~StreamReader() {
    {
        // Setting the flag under the lock keeps the decoder from missing it between testing its
        // condition and falling asleep. The join must come before the members go, as the thread
        // uses them.
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    decoderWake_.notify_all();
    dataReady_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// The decoder's loop. It holds the lock except while it works on the file, so a slow read or seek
// doesn't hold up Read; file_ and decodeFrame_ are used here without the lock for that reason and
// must stay with this thread.
void StreamReader::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        decoderWake_.wait(lock, [&] {
            return quit_ || seekPending_ || rewindPending_ || (!eof_ && ready_.size() < depth_);
        });
        if (quit_) return;
        if (seekPending_ || rewindPending_) {
            const std::uint64_t epoch = epoch_;
            const std::int64_t target = seekPending_ ? seekFrame_ : 0;
            seekPending_ = rewindPending_ = false;
            lock.unlock();
            const bool ok = file_->Seek(target);
            decodeFrame_ = target;
            lock.lock();
            // If another seek arrived during this one, its own end state stands and the next turn
            // carries it out. A failed seek counts as the end of the stream.
            if (epoch == epoch_) eof_ = !ok;
            dataReady_.notify_all();
            continue;
        }
        if (free_.empty()) {
            // Blocks are made only when none is free. Both lists keep pointers to them, so blocks_
            // must not move its elements as it grows.
            blocks_.emplace_back().data.resize(static_cast<size_t>(kBlockFrames * channels_));
            free_.push_back(&blocks_.back());
        }
        Block* block = free_.back();
        free_.pop_back();
        const std::uint64_t epoch = epoch_;
        const bool loop = loop_;
        lock.unlock();
        std::int64_t start = decodeFrame_;
        std::int64_t n = file_->Read(block->data.data(), kBlockFrames);
        // The wrap happens only on an empty read without a decoding error, so a block holds one
        // unbroken stretch of the file and its start frame stays true.
        if (n == 0 && loop && !file_->failed() && file_->Seek(0)) {
            start = 0;
            n = file_->Read(block->data.data(), kBlockFrames);
        }
        decodeFrame_ = start + n;
        lock.lock();
        if (epoch != epoch_) {  // a seek came in meanwhile; it repositions the file next
            free_.push_back(block);
            continue;
        }
        if (n == 0) {
            free_.push_back(block);
            eof_ = true;
            dataReady_.notify_all();
            continue;
        }
        block->start = start;
        block->frames = n;
        block->offset = 0;
        block->epoch = epoch;
        ready_.push_back(block);
        if (ready_.size() >= wanted_) dataReady_.notify_all();
    }
}

// Call with the mutex held. With blocks covering frames 0 to 100 and 100 to 200, a seek to 150
// frees the first and sets the second's offset to 50; frame 200 isn't decoded yet and returns
// false. Blocks are released only once the target is found, so a refusal leaves the queue as it
// was.
bool StreamReader::SkipWithinReadAheadLocked(std::int64_t frame) {
    if (ready_.empty() || seekPending_ || rewindPending_) return false;
    std::int64_t at = ready_.front()->start + ready_.front()->offset;
    if (frame < at) return false;
    std::size_t passed = 0;
    for (const Block* b : ready_) {
        if (b->start + b->offset != at) return false;  // a loop came round: not one stretch of the file
        const std::int64_t end = b->start + b->frames;
        if (frame < end) {
            for (; passed > 0; --passed) {
                free_.push_back(ready_.front());
                ready_.pop_front();
            }
            ready_.front()->offset = frame - ready_.front()->start;
            return true;
        }
        at = end;
        ++passed;
    }
    return false;
}

void StreamReader::Seek(std::int64_t frame) {
    {
        std::lock_guard lock(mutex_);
        // A step forward into what is decoded already (a play starting a few frames in) keeps the read-ahead.
        if (SkipWithinReadAheadLocked(std::max<std::int64_t>(0, frame))) {
            decoderWake_.notify_one();
            return;
        }
        ++epoch_;
        seekPending_ = true;
        rewindPending_ = false;
        seekFrame_ = std::max<std::int64_t>(0, frame);
        eof_ = false;
        for (Block* b : ready_) free_.push_back(b);
        ready_.clear();
    }
    decoderWake_.notify_one();
}

// The decoder reads the flag once per block, so a change affects later blocks; those already
// queued are still played.
void StreamReader::SetLoop(bool loop) {
    {
        std::lock_guard lock(mutex_);
        loop_ = loop;
        // Turning looping on after the end: carry on from the start.
        if (loop && eof_ && !seekPending_) {
            eof_ = false;
            rewindPending_ = true;
        }
    }
    decoderWake_.notify_one();
}

// A null destination skips frames without copying. Without wait the result is short whenever the
// decoder is behind; with wait it is short only at the end of the stream or on shutdown.
std::int64_t StreamReader::Read(float* interleaved, std::int64_t frames, bool wait) {
    std::unique_lock lock(mutex_);
    std::int64_t copied = 0;
    bool freed = false;
    while (copied < frames) {
        if (ready_.empty()) {
            if (!wait || quit_ || (eof_ && !seekPending_ && !rewindPending_)) break;
            freed = false;
            // A reader that waits takes half the read-ahead at a time: every wait costs two thread switches,
            // which a reader faster than the decoder would otherwise pay for every block.
            wanted_ = maxBlocks_ / 2;
            decoderWake_.notify_one();
            dataReady_.wait(lock, [&] {
                // The end of the stream also ends the wait, as fewer blocks than wanted may be all
                // that is left; the loop then drains them and stops. Half of maxBlocks_ is within
                // depth_, so the decoder can always reach the wanted number.
                return quit_ || ready_.size() >= wanted_ || (eof_ && !seekPending_ && !rewindPending_);
            });
            wanted_ = 1;
            continue;
        }
        Block* b = ready_.front();
        const std::int64_t n = std::min(frames - copied, b->frames - b->offset);
        if (interleaved)
            std::memcpy(interleaved + copied * channels_, b->data.data() + b->offset * channels_,
                        static_cast<size_t>(n * channels_) * sizeof(float));
        copied += n;
        b->offset += n;
        if (b->offset == b->frames) {
            ready_.pop_front();
            free_.push_back(b);
            freed = true;
        }
    }
    lock.unlock();
    // One wake after the copy covers all the blocks freed, and with the lock released the decoder
    // can go straight on.
    if (freed) decoderWake_.notify_one();
    return copied;
}

// A pending seek or rewind means more may come, and queued blocks still have to be read, so the
// decoder's end alone isn't enough.
bool StreamReader::Ended() const {
    std::lock_guard lock(mutex_);
    return eof_ && !seekPending_ && !rewindPending_ && ready_.empty();
}

std::int64_t StreamReader::bufferedFrames() const {
    std::lock_guard lock(mutex_);
    std::int64_t frames = 0;
    for (const Block* b : ready_) frames += b->frames - b->offset;
    return frames;
}

}  // namespace engine::audio
