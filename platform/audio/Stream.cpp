#include "platform/audio/Stream.h"

#include "platform/audio/MediaOpener.h"
#include "platform/audio/OutputClock.h"

#include <algorithm>

#include <pthread.h>

namespace quibaudio {

namespace {

// The queue reaches about 740 ms ahead of the mixer once its chunks are full.
constexpr size_t kQueueSlots = 16;
constexpr size_t kChunkFrames = 2048;
// A chunk is handed to the mixer once fewer output frames than this would still fit (at
// once for a live stream, whose next block may be a while coming): full chunks mean fewer
// hand-overs, and fewer wake-ups of an output that waits for them. It also leaves the
// resampler room for the frames it held back from earlier input.
constexpr size_t kChunkSlack = 256;
// The history holds what the queue holds ahead of the mixer (up to kQueueSlots x kChunkFrames
// output frames) and a second more, for the output's lag and the reads from the heard frame.
constexpr size_t kHistorySeconds = 1;

size_t HistoryFrames(int sampleRate) {
    const size_t rate = size_t(sampleRate);
    return rate * kHistorySeconds + kQueueSlots * kChunkFrames * rate / kOutputRate + 1;
}

// At the output's own rate, mono or stereo 16-bit frames go to the mixer as they are: it
// scales them as it mixes (x / 32768, the value the resampler computes for them, exact).
// The channels of those frames, or 0 for a stream that needs the resampler.
int MixerPcmChannels(const MediaFacts& facts) {
    const bool plain = facts.sampleRate == kOutputRate && facts.channels <= kOutputChannels;
    return plain ? facts.channels : 0;
}

// A decoder with a full queue sleeps until the mixer has taken half of it (about 370 ms of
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

std::unique_ptr<Stream> Stream::Open(std::unique_ptr<ByteInput> input, OpenerKind kind,
                                     std::string& error) {
    OpenedMedia media = OpenMedia(std::move(input), kind, error);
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
    , queue_(kQueueSlots, kChunkFrames, MixerPcmChannels(facts_))
    , history_(facts_.channels, HistoryFrames(facts_.sampleRate)) {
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

bool Stream::NeedsResampler() const {
    return queue_.PcmChannels() == 0;
}

size_t Stream::InputThatFits(size_t room) const {
    if (!toOutput_)
        return room;
    const size_t space = room > kChunkSlack / 2 ? room - kChunkSlack / 2 : 0;
    return space * size_t(facts_.sampleRate) / kOutputRate;
}

void Stream::CommitFilling() {
    const bool last = filling_->last;
    filling_ = nullptr;
    queue_.CommitWrite();
    if (chunkSignal_)
        chunkSignal_->Committed(last);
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

int Stream::Convert(const int16_t* samples, size_t frames, Chunk& c, size_t room) {
    const size_t channels = size_t(facts_.channels);
    if (queue_.PcmChannels() > 0) {
        std::copy(samples, samples + frames * channels, c.pcm.begin() + c.outFrames * channels);
        return int(frames);
    }
    float* out = c.samples.data() + size_t(c.outFrames) * 2;
    return frames == 0 ? 0 : toOutput_->Convert(samples, int(frames), out, int(room));
}

Chunk* Stream::ChunkToFill(uint64_t epoch, uint64_t start) {
    if (filling_ && filling_->nativeStart + filling_->nativeFrames != start)
        CommitFilling(); // a gap left by damaged data starts a chunk of its own
    if (filling_)
        return filling_;
    Chunk* c = WaitForChunk(epoch);
    if (!c)
        return nullptr;
    c->epoch = epoch;
    c->nativeStart = start;
    c->nativeFrames = 0;
    c->outFrames = 0;
    c->last = false;
    filling_ = c;
    return c;
}

bool Stream::EmitBlock(const DecodedBlock& block, uint64_t epoch) {
    const size_t channels = size_t(facts_.channels);
    const size_t frames = block.samples.size() / channels;
    const bool live = facts_.info.flags & QUIB_INFO_LIVE;
    for (size_t at = 0; at < frames;) {
        Chunk* c = ChunkToFill(epoch, block.start + at);
        if (!c)
            return false;
        const size_t room = queue_.FrameCapacity() - c->outFrames;
        const size_t n = std::min(InputThatFits(room), frames - at);
        const int got = Convert(block.samples.data() + at * channels, n, *c, room);
        c->nativeFrames += uint32_t(n);
        c->outFrames += uint32_t(std::max(got, 0));
        at += n;
        // A resampler that failed gives nothing: its chunk goes as it is, so the stream
        // still moves on (silent) instead of holding one chunk open.
        if (live || n == 0 || got < 0 || queue_.FrameCapacity() - c->outFrames < kChunkSlack)
            CommitFilling();
    }
    return true;
}

bool Stream::EmitEnd(uint64_t epoch, uint64_t endFrame) {
    if (filling_)
        CommitFilling();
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
    filling_ = c;
    CommitFilling();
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
                filling_ = nullptr; // never committed: the next chunk reuses its slot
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
