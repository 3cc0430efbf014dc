#include "platform/audio/Stream.h"

#include "platform/audio/MediaOpener.h"
#include "platform/audio/OutputClock.h"

#include <algorithm>

#include <pthread.h>

namespace quibaudio {

namespace {

constexpr size_t kQueueSlots = 16;
constexpr size_t kChunkFrames = 2048;
// Output frames one chunk is filled with, at most; half the chunk leaves room
// for the resampler's delay.
constexpr size_t kSliceOutFrames = kChunkFrames / 2;
constexpr size_t kHistorySeconds = 1;
// A decoder with a full queue sleeps until the mixer has taken half of it (about 185 ms of
// audio at the output rate), so it wakes a few times a second, not for every chunk; it looks
// again after this long in case the mixer's wake-up was missed.
constexpr std::chrono::milliseconds kRoomPoll{100};

} // namespace

std::unique_ptr<Stream> Stream::Open(const std::string& path, OpenerKind kind, std::string& error) {
    OpenedMedia media = OpenMedia(path, kind, error);
    if (!media.source)
        return nullptr;
    return FromSource(media.facts, std::move(media.source), error);
}

std::unique_ptr<Stream> Stream::FromSource(const MediaFacts& facts,
                                           std::unique_ptr<FrameSource> source,
                                           std::string& error) {
    std::unique_ptr<Stream> stream(new Stream(facts, std::move(source)));
    // Made here, on the opening thread: the resampling back end is loaded
    // by the first stream that needs it.
    if (stream->NeedsResampler()) {
        stream->toOutput_ = MakeResampler(facts.sampleRate, facts.channels, error);
        if (!stream->toOutput_)
            return nullptr;
    }
    return stream;
}

Stream::Stream(const MediaFacts& facts, std::unique_ptr<FrameSource> source)
    : facts_(facts)
    , decoder_(std::move(source))
    , queue_(kQueueSlots, kChunkFrames)
    , history_(facts_.channels, size_t(facts_.sampleRate) * kHistorySeconds) {
    if (facts_.lengthExact) {
        mix.lengthKnown = true;
        mix.exactLength = facts_.lengthFrames;
    }
}

Stream::~Stream() {
    Shutdown();
}

void Stream::EnsureDecoding() {
    std::lock_guard lock(control_);
    if (!thread_.joinable() && !quit_)
        thread_ = std::thread(&Stream::DecodeLoop, this);
}

void Stream::RequestSeek(uint64_t epoch, uint64_t frame) {
    {
        std::lock_guard lock(control_);
        requestEpoch_ = epoch;
        requestFrame_ = frame;
    }
    wake_.notify_all();
    EnsureDecoding();
}

void Stream::Shutdown() {
    {
        std::lock_guard lock(control_);
        quit_ = true;
    }
    decoder_->Abort();
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

bool Stream::Interrupted(uint64_t epoch) {
    std::lock_guard lock(control_);
    return quit_ || requestEpoch_ != epoch;
}

// At the output's own rate, mono or stereo 16-bit frames become floats by a
// plain scaling, the value the resampler computes for them (x / 32768, exact).
bool Stream::NeedsResampler() const {
    return facts_.sampleRate != kOutputRate || facts_.channels > kOutputChannels;
}

void Stream::ConvertPlain(const int16_t* in, size_t frames, float* out) const {
    constexpr float kScale = 1.0f / 32768.0f;
    if (facts_.channels == 1) {
        for (size_t f = 0; f < frames; ++f)
            out[2 * f] = out[2 * f + 1] = float(in[f]) * kScale;
        return;
    }
    for (size_t k = 0; k < frames * 2; ++k)
        out[k] = float(in[k]) * kScale;
}

void Stream::Commit() {
    queue_.CommitWrite();
    if (chunkSignal_)
        chunkSignal_->Committed();
}

Chunk* Stream::WaitForChunk(uint64_t epoch) {
    for (;;) {
        if (Interrupted(epoch))
            return nullptr;
        if (Chunk* c = queue_.BeginWrite())
            return c;
        std::unique_lock lock(control_);
        wantsRoom_ = true;
        wake_.wait_for(lock, kRoomPoll, [&] {
            return quit_ || requestEpoch_ != epoch || queue_.Filled() <= queue_.Slots() / 2;
        });
        wantsRoom_ = false;
    }
}

bool Stream::EmitBlock(const DecodedBlock& block, uint64_t epoch) {
    const size_t channels = size_t(facts_.channels);
    const size_t frames = block.samples.size() / channels;
    const size_t slice =
        std::max<size_t>(1, kSliceOutFrames * size_t(facts_.sampleRate) / kOutputRate);
    for (size_t at = 0; at < frames; at += slice) {
        const size_t n = std::min(slice, frames - at);
        Chunk* c = WaitForChunk(epoch);
        if (!c)
            return false;
        const int16_t* samples = block.samples.data() + at * channels;
        int got = int(n);
        if (toOutput_) {
            got =
                toOutput_->Convert(samples, int(n), c->samples.data(), int(queue_.FrameCapacity()));
        } else {
            ConvertPlain(samples, n, c->samples.data());
        }
        c->epoch = epoch;
        c->nativeStart = block.start + at;
        c->nativeFrames = uint32_t(n);
        c->outFrames = uint32_t(std::max(got, 0));
        c->last = false;
        Commit();
    }
    return true;
}

bool Stream::EmitEnd(uint64_t epoch, uint64_t endFrame) {
    Chunk* c = WaitForChunk(epoch);
    if (!c)
        return false;
    const int got =
        toOutput_ ? toOutput_->Flush(c->samples.data(), int(queue_.FrameCapacity())) : 0;
    c->epoch = epoch;
    c->nativeStart = endFrame;
    c->nativeFrames = 0;
    c->outFrames = uint32_t(std::max(got, 0));
    c->last = true;
    Commit();
    return true;
}

void Stream::DecodeLoop() {
    pthread_setname_np(pthread_self(), "quib-decoder");
    uint64_t epoch = 0;
    uint64_t next = 0;
    bool atEnd = false;
    bool fresh = true; // the decoder still stands at frame 0
    queue_.Allocate();
    history_.Reset(0, 0);
    DecodedBlock block;
    for (;;) {
        {
            std::unique_lock lock(control_);
            if (!quit_ && atEnd && requestEpoch_ == epoch)
                wake_.wait(lock, [&] { return quit_ || requestEpoch_ != epoch; });
            if (quit_)
                return;
            if (requestEpoch_ != epoch) {
                epoch = requestEpoch_;
                next = requestFrame_;
                lock.unlock();
                if (!(fresh && next == 0))
                    decoder_->Seek(next);
                fresh = next == 0 && fresh;
                if (toOutput_)
                    toOutput_->Reset();
                history_.Reset(epoch, next);
                atEnd = false;
                continue;
            }
        }
        if (!decoder_->Next(block)) {
            history_.MarkEnd(epoch);
            atEnd = EmitEnd(epoch, next);
            continue;
        }
        fresh = false;
        const size_t frames = block.samples.size() / size_t(facts_.channels);
        if (block.start != next)
            history_.Reset(epoch, block.start); // a gap left by damaged data
        history_.Append(epoch, block.start, block.samples.data(), frames);
        next = block.start + frames;
        EmitBlock(block, epoch);
    }
}

} // namespace quibaudio
